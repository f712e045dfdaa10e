// Opening a folder the program is to work in that may not be there yet (a
// gallery's output folder): the levels missing at the end of its path are
// made one by one, each through the handle of the level above it, so that
// nothing below the deepest level that was there is ever reached through a
// link.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileError.h"
#include "platform/Folder.h"

namespace platform {

// Opens the folder at path into folder as Folder::OpenFollowingLink does
// (the folders the user named may be links), first making each missing
// level at the end of path (mode less the umask) from the level above it,
// which it opens the same way. A level that is a link made meanwhile is
// refused (kLink); a failure leaves the levels made so far.
FileResult OpenOrMakeFolder(Folder& folder, const std::string& path, uint32_t mode = 0777);

}  // namespace platform
