// Folders the photo tools work in, seen through their open handles
// (platform/Folder.h): a listing in the order the tools take names, the
// dates they keep, and names looked up the way the program compares them
// (without regard to case), so that a file is never given a name another
// file holds in another letter case.
#pragma once

#include <string>
#include <vector>

#include "foundation/DateTime.h"
#include "platform/FileSystem.h"
#include "platform/Folder.h"

namespace FolderListing {

// The entries of folder (each with its own status: a link is a link),
// sorted by name upper-cased, then byte by byte. False when it cannot be
// listed (entries empty).
bool ListSorted(const platform::Folder& folder, std::vector<platform::DirEntry>& entries);

// The last-write time as the tools keep it: local time, whole seconds.
TDateTime FileDateOf(const platform::FileStatus& status);
// The last-write time of the entry at path below folder; 0 when it has none.
TDateTime FileDate(const platform::Folder& folder, const std::string& path);
// Sets the last-write time of the entry at path below folder (never through
// a link) to the local time value.
platform::FileResult SetFileDate(const platform::Folder& folder, const std::string& path,
                                 TDateTime value);

// The name of the entry of the folder at dir below folder ("" for folder
// itself) whose name equals name compared without regard to case, as it is
// written on disk; "" when there is none (or dir cannot be listed).
std::string NameOnDisk(const platform::Folder& folder, const std::string& dir,
                       const std::string& name);

// dir + "/" + name, or name alone for an empty dir.
std::string Below(const std::string& dir, const std::string& name);

}  // namespace FolderListing
