// One folder of the batch actions as a list of media files and subfolders.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DateTime.h"
#include "platform/Folder.h"

namespace HromadneAkce {

// A folder of a run, opened once (platform/Folder.h): its files are renamed,
// moved and dated through it alone, by their names, so that nothing below
// it is reached through a link. Shared by the files of the folder.
using TFolderHandle = std::shared_ptr<const platform::Folder>;

// Opens the folder the user chose, which may be a link; nullptr when it
// cannot be opened.
TFolderHandle OpenChosenFolder(const std::string& path);
// Opens the subfolder name of parent, never through a link; nullptr when it
// cannot be opened (a link there among the reasons).
TFolderHandle OpenSubfolder(const TFolderHandle& parent, const std::string& name);

// The folders of the file arguments, each opened once as the user named it.
class TChosenFolders {
 public:
  TFolderHandle Of(const std::string& path);

 private:
  std::map<std::string, TFolderHandle> opened_;
};

// A media file met by a scan.
struct TMediaFile {
  std::string path;       // where the file is now
  std::string standing;   // the path it stands for: path without a temporary suffix
  TDateTime fileDate = 0; // last write, local time, whole seconds
  TFolderHandle folder{}; // its folder
  std::string name{};     // its name there now

  bool IsTemporary() const { return path != standing; }
  // Its folder, opened from path when the file came without one.
  TFolderHandle Folder() const;
  // Its name there.
  std::string Name() const;
  // Gives the file a new name in its folder.
  void Renamed(const std::string& newName);
};

struct TFolderScan {
  std::vector<TMediaFile> files;        // name order
  std::vector<std::string> subfolders;  // full paths, name order
  bool readable = true;                 // false: the folder could not be listed
  TFolderHandle handle{};               // the folder scanned
};

struct TScanRule {
  bool subfolders = false;  // list the subfolders too
  // Leave out the thumbnail folder "THUMBS".
  bool skipThumbs = true;
  // Leave out the output folders of the stored gallery projects
  // (OwnFiles::IsGalleryFolder): their resized copies are no photos.
  bool skipGalleries = true;
};

// The media files of a folder (regular files, by extension, temporary names
// included; names beginning with "THUMB_" left out) and, by the rule, its
// subfolders. Symbolic links are never taken: a link is neither walked into
// nor renamed; nor are pipes, devices and sockets, whatever their names. An
// unreadable folder gives an empty scan that says so. The folder is listed
// through handle, which the scan keeps; path names it in the scan's paths.
TFolderScan ScanFolder(const TFolderHandle& handle, const std::string& path, const TScanRule& rule);
// The same for the folder the user chose (OpenChosenFolder).
TFolderScan ScanFolder(const std::string& folder, const TScanRule& rule);

// A file given by path, as a scan would take it; false when it is no media
// file, is missing, a folder, a link or no regular file. Its folder is
// opened through folders.
bool MediaFileOf(const std::string& path, TMediaFile& file, TChosenFolders& folders);
bool MediaFileOf(const std::string& path, TMediaFile& file);

// True for the name of a file the batch actions rename (its standing name
// when it carries temporary suffixes): one plain name with a media
// extension, no work mark (foundation/WorkNames.h), not beginning with
// "THUMB_".
bool IsMediaName(const std::string& name);

}  // namespace HromadneAkce
