// A gallery's output folder and its six subfolders (GalleryLayout.h) as a
// run works in them. The output folder is opened once by the path the
// project names (the user's choice: it may be a link, and so may the
// folders above it); each subfolder is opened once from its handle, never
// through a link. What was opened stays what the run reads and writes,
// wherever a folder is moved meanwhile: a subfolder swapped for a link is
// never followed.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileError.h"
#include "platform/Folder.h"

class TGalleryFolder {
 public:
  // Opens the output folder htmlDir and those of its subfolders that are
  // there; makes nothing. kMissing when the output folder is not there. A
  // subfolder that is a link, or no folder, stays closed and is told by
  // Refused.
  platform::FileResult Open(const std::string& htmlDir);
  // Each subfolder that could not be opened but is there, with why: kLink
  // for a link, kNotFolder for a file.
  const std::vector<std::pair<std::string, platform::FileResult>>& Refused() const { return refused_; }

  // Makes the output folder (with the missing levels above it,
  // platform/FolderMake.h) and the missing subfolders, and opens them. On
  // failure, folder receives the folder that failed ("" for the output
  // folder itself).
  platform::FileResult Make(const std::string& htmlDir, std::string& folder);

  bool IsOpen() const { return root_.IsOpen(); }
  const platform::Folder& Root() const { return root_; }
  // The subfolder opened under the name sub; nullptr when it is not open.
  const platform::Folder* Sub(const std::string& sub) const;

  // The open subfolders whose names no longer lead to them: moved away or
  // swapped for a link or another folder since they were opened.
  std::vector<std::string> Moved() const;

 private:
  platform::FileResult OpenSub(const char* sub);

  platform::Folder root_;
  std::map<std::string, platform::Folder> subs_;
  std::vector<std::pair<std::string, platform::FileResult>> refused_;
};
