#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "platform/ListingCount.h"

namespace platform {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::atomic<bool> forceWalk{false};
// Set once the kernel has said it has no openat2.
std::atomic<bool> kernelLacksOpenat2{false};

// A descriptor this code opened, closed when it goes.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() {
    if (fd_ >= 0) close(fd_);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

bool IsLinkAt(int dirFd, const std::string& name) {
  struct stat st {};
  return fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// A failure at the entry name of dirFd: a link standing there is named as
// such, whatever the system called it (ENOTDIR for a link opened as a
// folder without being followed).
FileResult FailedAt(int dirFd, const std::string& name, int code) {
  if ((code == ENOTDIR || code == ELOOP) && IsLinkAt(dirFd, name)) return Failed(ELOOP);
  return Failed(code);
}

// openat2 beneath dirFd, following no link; -1 with errno ENOSYS where the
// kernel lacks it.
int OpenByKernel(int dirFd, const std::string& path, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<__u64>(static_cast<unsigned>(flags));
  how.mode = (flags & O_CREAT) != 0 ? __u64{mode} : __u64{0};
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  return static_cast<int>(syscall(SYS_openat2, dirFd, path.c_str(), &how, sizeof how));
}

// The same by hand: each folder on the way opened from the one before
// without following a link, the last part with O_NOFOLLOW.
FileResult OpenByWalk(int dirFd, const std::string& path, int flags, mode_t mode, int& fd) {
  OwnedFd held;
  int at = dirFd;
  size_t start = 0;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
    const std::string part = path.substr(start, slash - start);
    const int next = openat(at, part.c_str(), kFolderFlags | O_NOFOLLOW);
    if (next < 0) return FailedAt(at, part, errno);
    held.Reset(next);
    at = next;
    start = slash + 1;
  }
  const std::string last = path.substr(start);
  fd = openat(at, last.c_str(), flags | O_NOFOLLOW, mode);
  if (fd < 0) return FailedAt(at, last, errno);
  return {};
}

// Opens path (a checked relative path) below dirFd into fd.
FileResult OpenBelow(int dirFd, const std::string& path, int flags, mode_t mode, int& fd) {
  fd = -1;
  flags |= O_CLOEXEC;
  if (!forceWalk.load() && !kernelLacksOpenat2.load()) {
    fd = OpenByKernel(dirFd, path, flags, mode);
    if (fd >= 0) return {};
    const int code = errno;
    if (code == ENOSYS) {
      kernelLacksOpenat2.store(true);
    } else if (code != EPERM) {
      // A filter that forbids the call says EPERM; the walk then answers.
      return Failed(code);
    }
  }
  return OpenByWalk(dirFd, path, flags, mode, fd);
}

// The folder holding the entry a path names, and the entry's name in it.
class Parent {
 public:
  FileResult Open(int dirFd, const std::string& path) {
    if (const FileError error = PathError(path); error != FileError::kNone) return Refused(error);
    if (dirFd < 0) return Failed(EBADF);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      fd_ = dirFd;
      name_ = path;
      return {};
    }
    int fd = -1;
    const FileResult opened = OpenBelow(dirFd, path.substr(0, slash), kFolderFlags, 0, fd);
    owned_.Reset(fd);
    fd_ = fd;
    name_ = path.substr(slash + 1);
    return opened;
  }
  int Fd() const { return fd_; }
  const char* Name() const { return name_.c_str(); }
  // The outcome of a call on the entry: errno when it failed.
  FileResult Outcome(int result) const {
    return result == 0 ? FileResult{} : FailedAt(fd_, name_, errno);
  }

 private:
  OwnedFd owned_;
  int fd_ = -1;
  std::string name_;
};

FileResult CheckedPath(const Folder& folder, const std::string& path) {
  if (const FileError error = PathError(path); error != FileError::kNone) return Refused(error);
  if (!folder.IsOpen()) return Failed(EBADF);
  return {};
}

// Opens the folder itself for a listing of its own, so the handle's
// position is never shared.
template <typename Take>
FileResult ListWith(int folderFd, Take take) {
  const int listFd = openat(folderFd, ".", kFolderFlags);
  if (listFd < 0) return Failed(errno);
  DIR* dir = fdopendir(listFd);
  if (dir == nullptr) {
    const int code = errno;
    close(listFd);
    return Failed(code);
  }
  CountListing();
  errno = 0;
  while (const dirent* e = readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") take(std::string(name));
    errno = 0;
  }
  const int code = errno;
  closedir(dir);
  return code == 0 ? FileResult{} : Failed(code);
}

}  // namespace

void ForceOpenWalkForTesting(bool walk) { forceWalk.store(walk); }

Folder::~Folder() { Reset(-1); }

Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) Reset(std::exchange(other.fd_, -1));
  return *this;
}

void Folder::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

FileResult Folder::OpenFollowingLink(const std::string& path) {
  Reset(open(path.empty() ? "." : path.c_str(), kFolderFlags));
  return IsOpen() ? FileResult{} : Failed(errno);
}

FileResult Folder::Open(const std::string& path) {
  Reset(open(path.c_str(), kFolderFlags | O_NOFOLLOW));
  if (IsOpen()) return {};
  const int code = errno;
  FileStatus status;
  return Failed(code == ENOTDIR && LinkStatPath(path, status) && status.isLink ? ELOOP : code);
}

FileResult Folder::OpenChild(const Folder& parent, const std::string& path) {
  Reset(-1);
  if (const FileResult checked = CheckedPath(parent, path); !checked) return checked;
  int fd = -1;
  const FileResult opened = OpenBelow(parent.fd_, path, kFolderFlags, 0, fd);
  Reset(fd);
  return opened;
}

FileResult Folder::Duplicate(const Folder& other) {
  Reset(other.IsOpen() ? fcntl(other.fd_, F_DUPFD_CLOEXEC, 0) : -1);
  return IsOpen() ? FileResult{} : Failed(other.IsOpen() ? errno : EBADF);
}

FileResult Folder::List(std::vector<DirEntry>& entries) const {
  entries.clear();
  return ListWith(fd_, [&](std::string name) {
    FileStatus status;
    // An entry gone meanwhile is left out.
    if (LinkStatAt(fd_, name, status)) entries.push_back(DirEntry{std::move(name), status});
  });
}

FileResult Folder::ListNames(std::vector<std::string>& names) const {
  names.clear();
  return ListWith(fd_, [&](std::string name) { names.push_back(std::move(name)); });
}

FileResult Folder::Stat(const std::string& path, FileStatus& status) const {
  Parent parent;
  if (const FileResult opened = parent.Open(fd_, path); !opened) return opened;
  return LinkStatAt(parent.Fd(), parent.Name(), status) ? FileResult{} : Failed(errno);
}

FileResult Folder::ReadWhole(const std::string& path, size_t maxBytes, std::string& bytes) const {
  bytes.clear();
  int fd = -1;
  if (const FileResult opened = OpenForReading(path, fd); !opened) return opened;
  const bool read = ReadAll(fd, maxBytes, bytes);
  const int code = errno;
  close(fd);
  // A file larger than allowed reads as no file of the program's.
  return read ? FileResult{} : Failed(code == 0 ? EFBIG : code);
}

bool Folder::Holds(const std::string& path, std::string_view bytes) const {
  std::string old;
  return ReadWhole(path, bytes.size(), old) && old == bytes;
}

bool Folder::IsWritable() const { return faccessat(fd_, ".", W_OK | X_OK, 0) == 0; }

FileResult Folder::OpenForReading(const std::string& path, int& fd) const {
  fd = -1;
  if (const FileResult checked = CheckedPath(*this, path); !checked) return checked;
  // Without waiting: a pipe without a writer cannot stall the call.
  OwnedFd opened;
  int raw = -1;
  if (const FileResult result = OpenBelow(fd_, path, O_RDONLY | O_NONBLOCK, 0, raw); !result)
    return result;
  opened.Reset(raw);
  FileStatus status;
  if (!StatFile(raw, status)) return Failed(errno);
  if (status.isDirectory) return Failed(EISDIR);
  // A device named like a file would never end when read whole.
  if (!status.isRegular) return Failed(EINVAL);
  fd = opened.Release();
  return {};
}

FileResult Folder::CreateNew(const std::string& path, int& fd) const {
  fd = -1;
  if (const FileResult checked = CheckedPath(*this, path); !checked) return checked;
  return OpenBelow(fd_, path, O_RDWR | O_CREAT | O_EXCL, 0666, fd);
}

FileResult Folder::RenameNoReplace(const std::string& from, const Folder& target,
                                   const std::string& to) const {
  Parent source, destination;
  if (const FileResult opened = source.Open(fd_, from); !opened) return opened;
  if (const FileResult opened = destination.Open(target.fd_, to); !opened) return opened;
  if (renameat2(source.Fd(), source.Name(), destination.Fd(), destination.Name(),
                RENAME_NOREPLACE) == 0)
    return {};
  if (errno != EINVAL && errno != ENOSYS) return source.Outcome(-1);
  // The file system cannot rename without replacing: a hard link fails on
  // an existing name, and the old name goes only once the new one stands.
  if (linkat(source.Fd(), source.Name(), destination.Fd(), destination.Name(), 0) != 0)
    return source.Outcome(-1);
  if (unlinkat(source.Fd(), source.Name(), 0) == 0) return {};
  const int code = errno;
  unlinkat(destination.Fd(), destination.Name(), 0);
  return Failed(code);
}

FileResult Folder::RenameNoReplace(const std::string& from, const std::string& to) const {
  return RenameNoReplace(from, *this, to);
}

FileResult Folder::RenameReplace(const std::string& from, const Folder& target,
                                 const std::string& to) const {
  Parent source, destination;
  if (const FileResult opened = source.Open(fd_, from); !opened) return opened;
  if (const FileResult opened = destination.Open(target.fd_, to); !opened) return opened;
  return source.Outcome(renameat(source.Fd(), source.Name(), destination.Fd(), destination.Name()));
}

FileResult Folder::RenameReplace(const std::string& from, const std::string& to) const {
  return RenameReplace(from, *this, to);
}

FileResult Folder::RemoveFile(const std::string& path) const {
  Parent parent;
  if (const FileResult opened = parent.Open(fd_, path); !opened) return opened;
  return parent.Outcome(unlinkat(parent.Fd(), parent.Name(), 0));
}

FileResult Folder::RemoveFolder(const std::string& path) const {
  Parent parent;
  if (const FileResult opened = parent.Open(fd_, path); !opened) return opened;
  return parent.Outcome(unlinkat(parent.Fd(), parent.Name(), AT_REMOVEDIR));
}

FileResult Folder::MakeFolder(const std::string& path, uint32_t mode) const {
  Parent parent;
  if (const FileResult opened = parent.Open(fd_, path); !opened) return opened;
  return parent.Outcome(mkdirat(parent.Fd(), parent.Name(), static_cast<mode_t>(mode & 07777)));
}

FileResult Folder::SetModifiedTime(const std::string& path, int64_t seconds,
                                   int64_t nanoseconds) const {
  Parent parent;
  if (const FileResult opened = parent.Open(fd_, path); !opened) return opened;
  struct timespec times[2]{};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = static_cast<long>(nanoseconds);
  return parent.Outcome(utimensat(parent.Fd(), parent.Name(), times, AT_SYMLINK_NOFOLLOW));
}

FileResult Folder::MakeWritable() const {
  struct stat st {};
  if (fstat(fd_, &st) != 0 || fchmod(fd_, (st.st_mode & 07777) | S_IWUSR | S_IXUSR) != 0)
    return Failed(errno);
  return {};
}

FileResult Folder::Sync() const { return fsync(fd_) == 0 ? FileResult{} : Failed(errno); }

}  // namespace platform
