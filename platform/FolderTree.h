// Moving, copying and making folders below the folders the program works in
// (platform/Folder.h), for the tools that sort photos into subfolders or into
// another folder: every path is relative to an open folder and reached
// without following a link, and no call ever replaces an entry that stands
// at the name it writes.
#pragma once

#include <string>

#include "platform/FileError.h"
#include "platform/Folder.h"

namespace platform {

// Makes every missing folder of path (plain names joined by "/") below
// folder, one level at a time. A level that is a link is refused (kLink),
// one that is a file kNotFolder; the levels that exist already are kept.
FileResult MakeFolders(const Folder& folder, const std::string& path);

// Copies the regular file from below source into a new file to below target,
// which must not exist yet (kExists, also for a link there). The copy gets
// from's last-write time and permission bits and is flushed to the disk; a
// copy that cannot be made whole is removed again, so to either stands
// complete or not at all.
FileResult CopyNew(const Folder& source, const std::string& from, const Folder& target,
                   const std::string& to);

// Moves the regular file from below source to to below target, never
// replacing an entry there: a rename, or across file systems a CopyNew
// followed by the removal of from once the copy stands complete. A link or
// folder at from is refused (kLink, kIsFolder).
FileResult MoveNoReplace(const Folder& source, const std::string& from, const Folder& target,
                         const std::string& to);

}  // namespace platform
