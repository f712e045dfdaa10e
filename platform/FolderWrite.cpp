// The whole-file writes of Folder: a new file, and a file replaced through a
// work file beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/Folder.h"
#include "platform/WorkFile.h"

namespace platform {

namespace {

// Writes bytes whole at the file's position; the errno of a short write.
FileResult WriteAllOf(int fd, std::string_view bytes) {
  int error = 0;
  const int64_t size = static_cast<int64_t>(bytes.size());
  if (WriteFile(fd, bytes.data(), size, error) == size) return {};
  return Failed(error != 0 ? error : EIO);
}

}  // namespace

FileResult Folder::WriteNew(const std::string& path, std::string_view bytes) const {
  int fd = -1;
  if (const FileResult created = CreateNew(path, fd); !created) return created;
  FileResult result = WriteAllOf(fd, bytes);
  if (!CloseFile(fd) && result) result = Failed(errno);
  if (!result) {
    const int code = errno;
    RemoveFile(path);
    errno = code;
  }
  return result;
}

FileResult Folder::Replace(const std::string& path, std::string_view bytes, bool readOnly) const {
  WorkFile work;
  if (const FileResult created = work.CreateIn(*this, path); !created) return created;
  if (const FileResult kept = work.KeepTargetMode(readOnly); !kept) return kept;
  if (const FileResult written = WriteAllOf(work.Descriptor(), bytes); !written) return written;
  return work.Commit();
}

}  // namespace platform
