#include "platform/TextFile.h"

#include "platform/FileSystem.h"
#include "platform/Folder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  // Without O_NONBLOCK, opening a named pipe would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kFailed;
  const bool ok = ReadAll(fd, maxBytes, bytes);
  close(fd);
  return ok ? ReadResult::kOk : ReadResult::kFailed;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  Folder folder;
  return folder.OpenFollowingLink(dir.string()) &&
         folder.Replace(target.filename().string(), bytes);
}

bool HoldsBytes(const std::string& path, std::string_view bytes) {
  FileStatus status;
  std::string old;
  return LinkStatPath(path, status) && status.isRegular && !status.isLink &&
         ReadWholeFile(path, bytes.size(), old) == ReadResult::kOk && old == bytes;
}

}  // namespace platform
