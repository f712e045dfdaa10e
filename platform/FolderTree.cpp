#include "platform/FolderTree.h"

#include <cerrno>
#include <vector>

#include "platform/FileSystem.h"

namespace platform {

namespace {

constexpr int64_t kCopyChunk = int64_t{1} << 20;

// Copies what is left of in into out.
FileResult CopyBytes(int in, int out) {
  std::vector<char> buffer(static_cast<size_t>(kCopyChunk));
  for (;;) {
    const int64_t read = ReadFile(in, buffer.data(), kCopyChunk);
    if (read < 0) return Failed(errno);
    if (read == 0) return {};
    int error = 0;
    if (WriteFile(out, buffer.data(), read, error) != read) return Failed(error != 0 ? error : EIO);
  }
}

// The regular file itself at path: a link or folder there is refused.
FileResult RegularFile(const Folder& folder, const std::string& path, FileStatus& status) {
  if (const FileResult found = folder.Stat(path, status); !found) return found;
  if (status.isLink) return Refused(FileError::kLink);
  if (status.isDirectory) return Failed(EISDIR);
  if (!status.isRegular) return Failed(EINVAL);
  return {};
}

// A folder itself at level, made when missing.
FileResult FolderLevel(const Folder& folder, const std::string& level) {
  FileStatus status;
  if (!folder.Stat(level, status)) {
    const FileResult made = folder.MakeFolder(level);
    // Made meanwhile by another: what stands there now decides.
    if (made || made.error != FileError::kExists) return made;
    if (const FileResult found = folder.Stat(level, status); !found) return found;
  }
  if (status.isLink) return Refused(FileError::kLink);
  return status.isDirectory ? FileResult{} : Failed(ENOTDIR);
}

}  // namespace

FileResult MakeFolders(const Folder& folder, const std::string& path) {
  if (PathError(path) != FileError::kNone) return Refused(FileError::kBadName);
  for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
    if (const FileResult level = FolderLevel(folder, path.substr(0, end)); !level) return level;
    if (end == std::string::npos) return {};
  }
}

FileResult CopyNew(const Folder& source, const std::string& from, const Folder& target,
                   const std::string& to) {
  FileStatus status;
  if (const FileResult regular = RegularFile(source, from, status); !regular) return regular;
  int in = -1, out = -1;
  if (const FileResult opened = source.OpenForReading(from, in); !opened) return opened;
  if (const FileResult created = target.CreateNew(to, out); !created) {
    CloseFile(in);
    return created;
  }
  FileResult result = CopyBytes(in, out);
  if (result && !SetTimeAndMode(out, status)) result = Failed(errno);
  if (result && !SyncFile(out)) result = Failed(errno);
  CloseFile(in);
  if (!CloseFile(out) && result) result = Failed(errno);
  if (!result) {
    const int code = errno;
    target.RemoveFile(to);
    errno = code;
  }
  return result;
}

FileResult MoveNoReplace(const Folder& source, const std::string& from, const Folder& target,
                         const std::string& to) {
  FileStatus status;
  if (const FileResult regular = RegularFile(source, from, status); !regular) return regular;
  const FileResult renamed = source.RenameNoReplace(from, target, to);
  if (renamed || renamed.code != EXDEV) return renamed;
  if (const FileResult copied = CopyNew(source, from, target, to); !copied) return copied;
  if (const FileResult removed = source.RemoveFile(from); !removed) {
    // Never the photo twice, nor once half: the copy goes again.
    target.RemoveFile(to);
    return removed;
  }
  return {};
}

}  // namespace platform
