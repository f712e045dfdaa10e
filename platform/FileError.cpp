#include "platform/FileError.h"

#include <cerrno>

namespace platform {

FileError ErrorOf(int code) {
  switch (code) {
    case 0: return FileError::kNone;
    case ENOENT: return FileError::kMissing;
    case EEXIST: return FileError::kExists;
    case ENOTDIR: return FileError::kNotFolder;
    case EISDIR: return FileError::kIsFolder;
    case ENOTEMPTY: return FileError::kNotEmpty;
    case ENOSPC:
    case EDQUOT: return FileError::kNoRoom;
    case EROFS:
    case EACCES:
    case EPERM: return FileError::kReadOnly;
    case ENAMETOOLONG: return FileError::kNameTooLong;
    // Nothing below a worked folder is followed through a link, so the
    // system's "too many links" means a link stood in the way.
    case ELOOP: return FileError::kLink;
    // Only a lock taken without waiting fails so.
    case EWOULDBLOCK: return FileError::kHeld;
    default: return FileError::kOther;
  }
}

FileResult Failed(int code) {
  errno = code;
  const FileError error = ErrorOf(code);
  return {error == FileError::kNone ? FileError::kOther : error, code};
}

FileResult Refused(FileError error) { return {error, 0}; }

FileError NameError(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return FileError::kBadName;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c < 0x20 || c == 0x7F) return FileError::kBadName;
  }
  return FileError::kNone;
}

FileError PathError(std::string_view path) {
  // An empty path, a leading or trailing "/" and "//" all make an empty part.
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash - start);
    if (NameError(part) != FileError::kNone) return FileError::kBadName;
    if (slash == std::string_view::npos) return FileError::kNone;
    start = slash + 1;
  }
}

}  // namespace platform
