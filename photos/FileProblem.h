// Why a change of a file failed, so that every list of files a tool could
// not handle says for each one what stood in the way: told by the failed
// call itself (a folder's file layer, platform/Folder.h), or after the fact
// from what the file and its folder are like now.
#pragma once

#include <string>

#include "platform/FileError.h"

namespace FileProblem {

enum class TProblem {
  kNone,            // nothing to tell
  kGone,            // the file is no longer there
  kReadOnly,        // the file is read-only
  kFolderReadOnly,  // its folder (or the one it was to go to) takes no changes
  kNotJpeg,         // the file is no JPEG picture, whatever its name
  kDamaged,         // the JPEG picture is damaged: it does not decode
  kNoExifRoom,      // its EXIF segment has no room left for the tags
  kOther,           // none of these: the system refused the change
  // What a folder's file layer tells (platform/FileError.h).
  kBadName,         // the name is no plain file name
  kThroughLink,     // the path leads through a symbolic link
  kNoRoom,          // the disk is full
  kNameTooLong,     // the name is longer than the system takes
  kExists,          // a file of the name exists already
  kNotFolder,       // a part of the path is not a folder
  kIsFolder,        // a folder stands where a file is meant
  kNotEmpty,        // the folder still holds entries
  kHeld,            // another running program holds the file
  kNotOwn,          // not a work file of the program's own
};

// Why writing a photo's EXIF (a position, dates) failed.
TProblem OfPhotoWrite(const std::string& path);
// Why renaming, moving or dating the file at path failed; target is where it
// was to go ("" when it stays in its folder).
TProblem OfChange(const std::string& path, const std::string& target = {});
// Why making a file or folder at path failed.
TProblem OfNewEntry(const std::string& path);

// The problem a failed call of a folder's file layer tells.
TProblem Of(platform::FileError error);

// The problem as the window tells it; "" for kNone.
std::string Text(TProblem problem);
// The file and what stood in the way, as the lists of failed files show
// them: "path  (why)", or the path alone for kNone.
std::string Line(const std::string& path, TProblem problem);

}  // namespace FileProblem
