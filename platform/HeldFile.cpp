#include "platform/HeldFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/WorkFile.h"

namespace platform {

namespace {

// A sweep holds a leftover's lock only while it removes the name; one that
// is still held after this many rounds belongs to a running process.
constexpr int kClaimRounds = 20;
constexpr auto kClaimPause = std::chrono::milliseconds(1);

}  // namespace

HeldFile::~HeldFile() { Close(); }

// True when the name still names the open file: a sweep may have removed
// the name between the open and the lock.
bool HeldFile::StillNamed() const {
  FileStatus named, open;
  return folder_.Stat(name_, named) && StatFile(fd_, open) && named.device == open.device &&
         named.inode == open.inode;
}

bool HeldFile::Open(const std::string& path, int& error) {
  Close();
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string dir = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
  if (NameError(name) != FileError::kNone) {
    error = EINVAL;
    return false;
  }
  if (!folder_.OpenFollowingLink(dir)) {
    error = errno;
    return false;
  }
  name_ = name;
  error = EWOULDBLOCK;
  for (int round = 0; round < kClaimRounds; ++round) {
    fd_ = openat(folder_.Descriptor(), name_.c_str(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600 | kWorkMark);
    if (fd_ < 0) {
      error = errno;
      return false;
    }
    FileStatus status;
    if (!StatFile(fd_, status) || !CarriesWorkMark(status)) {
      close(fd_);
      fd_ = -1;
      error = EEXIST;
      return false;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0 && StillNamed() && TruncateFile(fd_, 0)) {
      path_ = path;
      return true;
    }
    close(fd_);
    fd_ = -1;
    std::this_thread::sleep_for(kClaimPause);
  }
  return false;
}

bool HeldFile::Rewrite(std::string_view bytes) {
  if (fd_ < 0) return false;
  const int64_t size = static_cast<int64_t>(bytes.size());
  int error = 0;
  return TruncateFile(fd_, 0) && SeekFile(fd_, 0, SeekFrom::Begin) == 0 &&
         WriteFile(fd_, bytes.data(), size, error) == size;
}

void HeldFile::Close() {
  if (fd_ < 0) return;
  // Removed while still locked: a file of the name that another process
  // holds now is not this one, and stays.
  if (StillNamed()) folder_.RemoveFile(name_);
  close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace platform
