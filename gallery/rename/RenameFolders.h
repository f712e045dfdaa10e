// The folders a rename works in, each opened once and reached through its
// handle only: the photo folder (as the user named it, which may be a link),
// its "exif" and "thumbs" subfolders, each gallery's output folder (as its
// project names it) and the gallery's subfolders (GalleryLayout.h). A
// subfolder is opened from the handle of the folder above it, never through
// a link: a subfolder that is a link is not opened, and what it leads to
// keeps its names. What was opened stays what the run works in, wherever a
// folder is moved meanwhile.
//
// A gallery's file is the gallery's own while its record proves it
// (GalleryRecord.h): only such a file is moved, rewritten, replaced or
// removed by a rename.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gallery/generate/GalleryRecord.h"
#include "platform/FileError.h"
#include "platform/Folder.h"

class TRenameFolders {
 public:
  TRenameFolders(const std::string& folder, const std::vector<std::string>& galleries);

  // The open folder of dir, one of the folders above named by its path
  // (the photo folder or a gallery as given, a subfolder below it with
  // "/"); nullptr for any other path and for one that could not be opened.
  const platform::Folder* At(const std::string& dir);
  // The open folder of the file at path, and the file's name in it.
  const platform::Folder* Of(const std::string& path, std::string& name);
  // True when an entry (a link too) stands at path.
  bool Exists(const std::string& path);

  // True when the gallery's record names the file at path, a file of one of
  // the galleries' subfolders.
  bool Recorded(const std::string& path);
  // True when that file is there and holds what its record proves the
  // program wrote.
  bool Proved(const std::string& path);
  // The proof of what the file at path holds, with what its record says an
  // image was made from; false when it cannot be read.
  bool ProofOf(const std::string& path, GalleryRecord::TProof& proof);
  // Adds proofs (by the paths of the files they prove) to the records of the
  // galleries, each written once, keeping the proofs they have. A gallery
  // without a readable record takes none. False when a record that needed
  // them could not be written; it is then as it was.
  [[nodiscard]] bool AddProofs(const std::map<std::string, GalleryRecord::TProof>& proofs);

 private:
  // The gallery and the subfolder of a gallery's subfolder dir; false when
  // dir is none.
  bool GalleryOf(const std::string& dir, std::string& gallery, std::string& sub) const;
  const GalleryRecord::TEntry* Entry(const std::string& path);
  GalleryRecord::TRecord* Record(const std::string& gallery);

  std::string folder_;
  std::vector<std::string> galleries_;
  std::map<std::string, platform::Folder> opened_;
  // Per gallery its record; a gallery whose record cannot be read has none.
  std::map<std::string, GalleryRecord::TRecord> records_;
  std::map<std::string, bool> readable_;
};
