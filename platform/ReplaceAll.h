// Replacing several files together, all or none as far as the disk allows:
// the new bytes of every file are written whole into a work file beside it
// (WorkFile.h) and flushed first, and only when every one is written are
// they renamed over their files, in order. A write that fails (a full disk,
// a folder that takes no changes) leaves every file as it was; only a
// rename failing half-way, which needs no room on the disk, can leave some
// replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileError.h"
#include "platform/Folder.h"
#include "platform/WorkFile.h"

namespace platform {

// One file to replace: the path below an open folder and its new bytes. A
// new file gets mode 0666 less the umask; a replaced one keeps its
// permission bits, as Folder::Replace.
struct TReplacement {
  const Folder* In = nullptr;
  std::string Path;
  std::string_view Bytes;
};

// Replaces files as above. replaced receives how many of them, from the
// first, were replaced: all of them on success, none when a write failed.
// On failure failed receives the index of the file that failed and the
// result tells why. Each folder is flushed after each rename in it, or left
// for the caller to flush once (FolderFlush, WorkFile.h).
FileResult ReplaceAll(const std::vector<TReplacement>& files, size_t& replaced, size_t& failed,
                      FolderFlush folders = FolderFlush::kNow);

}  // namespace platform
