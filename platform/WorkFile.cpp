#include "platform/WorkFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/FileSystem.h"

namespace platform {

namespace {

// FNV-1a: short, stable names whatever the length of the target's name.
uint32_t NameHash(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string Hex8(uint32_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 15];
  return out;
}

// True when name in the folder is still the file open on fd.
bool StillNamed(const Folder& folder, const std::string& name, int fd) {
  FileStatus named, open;
  return folder.Stat(name, named) && StatFile(fd, open) && named.device == open.device &&
         named.inode == open.inode;
}

// Locks a freshly created work file. Fails when a writer clearing leftovers
// seized it between its creation and the lock; that writer removes it.
bool Claim(const Folder& folder, const std::string& name, int fd) {
  return flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(folder, name, fd);
}

void ClearMark(int fd) {
  FileStatus status;
  if (StatFile(fd, status) && (status.mode & kWorkMark) != 0)
    fchmod(fd, static_cast<mode_t>(status.mode & ~kWorkMark));
}

}  // namespace

std::string WorkFileName(const std::string& targetName, int slot) {
  return ".~qm" + Hex8(NameHash(targetName)) + "-" + std::to_string(slot) + ".tmp";
}

bool IsWorkFileName(std::string_view name) {
  constexpr std::string_view kHead = ".~qm", kTail = ".tmp";
  if (!name.starts_with(kHead) || !name.ends_with(kTail)) return false;
  name = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  if (name.size() < 10 || name[8] != '-') return false;
  for (const char c : name.substr(0, 8))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  const std::string_view slot = name.substr(9);
  for (int n = 0; n < kWorkFileSlots; ++n)
    if (slot == std::to_string(n)) return true;
  return false;
}

bool CarriesWorkMark(const FileStatus& status) {
  return !status.isLink && (status.isRegular || status.isDirectory) &&
         (status.mode & kWorkMark) != 0;
}

FileResult RemoveOwnLeftover(const Folder& folder, const std::string& name) {
  if (const FileError error = NameError(name); error != FileError::kNone) return Refused(error);
  FileStatus status;
  if (const FileResult seen = folder.Stat(name, status); !seen) return seen;
  if (status.isLink) return Failed(ELOOP);
  if (!status.isRegular || !CarriesWorkMark(status)) return Refused(FileError::kNotOwn);
  int fd = -1;
  if (const FileResult opened = folder.OpenForReading(name, fd); !opened) return opened;
  // The lock is held while the name is removed, so a writer can never lose a
  // file it has just claimed under the same name; the file locked must be
  // the one looked at, and still carry the mark.
  FileResult result;
  FileStatus locked;
  if (!StatFile(fd, locked) || locked.inode != status.inode || !CarriesWorkMark(locked))
    result = Refused(FileError::kNotOwn);
  else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    result = Failed(errno);
  else if (!StillNamed(folder, name, fd))
    result = Failed(ENOENT);
  else
    result = folder.RemoveFile(name);
  close(fd);
  return result;
}

void RemoveLeftovers(const Folder& folder, bool (*ownName)(std::string_view)) {
  std::vector<std::string> names;
  if (!folder.ListNames(names)) return;
  for (const std::string& name : names)
    if (IsWorkFileName(name) || (ownName != nullptr && ownName(name)))
      RemoveOwnLeftover(folder, name);
}

void RemoveLeftovers(const std::string& path, bool (*ownName)(std::string_view)) {
  Folder folder;
  if (folder.OpenFollowingLink(path)) RemoveLeftovers(folder, ownName);
}

FileResult MakeWorkFolder(const Folder& folder, const std::string& name) {
  if (const FileError error = NameError(name); error != FileError::kNone) return Refused(error);
  if (const FileResult made = folder.MakeFolder(name, 0700); !made) return made;
  // Set through the folder made, whatever the umask took away.
  Folder made;
  if (const FileResult opened = made.OpenChild(folder, name); !opened) return opened;
  return fchmod(made.Descriptor(), 0700 | kWorkMark) == 0 ? FileResult{} : Failed(errno);
}

WorkFile::~WorkFile() { Discard(); }

FileResult WorkFile::Create(const std::string& target) {
  const size_t slash = target.rfind('/');
  Folder folder;
  const std::string dir = slash == std::string::npos ? "" : slash == 0 ? "/" : target.substr(0, slash);
  if (const FileResult opened = folder.OpenFollowingLink(dir); !opened) return opened;
  return CreateIn(folder, slash == std::string::npos ? target : target.substr(slash + 1));
}

FileResult WorkFile::CreateIn(const Folder& folder, const std::string& path) {
  Discard();
  if (const FileError error = PathError(path); error != FileError::kNone) return Refused(error);
  const size_t slash = path.rfind('/');
  const FileResult opened = slash == std::string::npos
                                ? folder_.Duplicate(folder)
                                : folder_.OpenChild(folder, path.substr(0, slash));
  if (!opened) return opened;
  target_ = path.substr(slash + 1);
  // The first free slot is taken; a leftover met on the way is removed and
  // its slot tried again. The count of tries bounds the loop even against a
  // folder that keeps refilling.
  int slot = 0;
  FileResult last = Failed(EEXIST);
  for (int tries = 0; slot < kWorkFileSlots && tries < 2 * kWorkFileSlots; ++tries) {
    const std::string work = WorkFileName(target_, slot);
    // Born with the mark: a leftover of a killed write is known as one.
    const int fd = openat(folder_.Descriptor(), work.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666 | kWorkMark);
    if (fd >= 0 && Claim(folder_, work, fd)) {
      fd_ = fd;
      name_ = work;
      flushed_ = false;
      return {};
    }
    if (fd >= 0) {
      close(fd);
      ++slot;
      continue;
    }
    last = Failed(errno);
    if (last.error != FileError::kExists) return last;
    if (!RemoveOwnLeftover(folder_, work)) ++slot;
  }
  return last;
}

FileResult WorkFile::SetMode(uint32_t mode) {
  if (fd_ < 0) return Failed(EBADF);
  // The mark stays until the commit.
  return fchmod(fd_, static_cast<mode_t>((mode & 07777) | kWorkMark)) == 0 ? FileResult{}
                                                                          : Failed(errno);
}

FileResult WorkFile::KeepTargetMode(bool readOnly) {
  if (fd_ < 0) return Failed(EBADF);
  FileStatus old, made;
  uint32_t mode = 0666;
  if (folder_.Stat(target_, old) && old.isRegular)
    mode = old.mode;
  else if (StatFile(fd_, made))
    mode = made.mode;
  if (readOnly) mode &= ~uint32_t{0222};
  return SetMode(mode);
}

FileResult WorkFile::Flush() {
  if (fd_ < 0) return Failed(EBADF);
  if (!SyncFile(fd_)) return Failed(errno);
  flushed_ = true;
  return {};
}

FileResult WorkFile::PutInPlace(bool syncFile, bool syncFolder) {
  if (fd_ < 0) return Failed(EBADF);
  // Renamed while still open and locked: once closed, another writer could
  // take the file for a leftover.
  FileResult result = syncFile && !flushed_ && !SyncFile(fd_) ? Failed(errno) : FileResult{};
  if (result) result = folder_.RenameReplace(name_, target_);
  if (!result) {
    Discard();
    errno = result.code;
    return result;
  }
  // The mark goes once the file holds the target's name: a process killed
  // before the rename leaves a marked leftover, which the next write takes
  // away, never an unmarked one that would stay for good.
  ClearMark(fd_);
  // The data is on the disk (fsync succeeded), so closing can lose nothing.
  close(fd_);
  fd_ = -1;
  name_.clear();
  if (syncFolder) folder_.Sync();
  return {};
}

FileResult WorkFile::Commit(FolderFlush folder) { return PutInPlace(true, folder == FolderFlush::kNow); }

FileResult WorkFile::CommitUnsynced() { return PutInPlace(false, false); }

void WorkFile::Discard() {
  if (fd_ < 0) return;
  folder_.RemoveFile(name_);
  close(fd_);
  fd_ = -1;
  name_.clear();
}

}  // namespace platform
