// The file object: a descriptor with byte positions.
#include <algorithm>
#include <new>
#include <string>

#include "foundation/DosFunc.h"
#include "foundation/DosFuncPath.h"
#include "foundation/StrFunc.h"
#include "foundation/logger.h"
#include "platform/FileSystem.h"
#include "platform/TextLines.h"
#include "platform/TextFile.h"

// The destructor closes the descriptor only while the object still owns one, and it ignores the
// result of the close.
TFile::~TFile() {
  if (opened_) platform::CloseFile(fd_);
}

// This records the platform's last error and always returns false, so a call ends with `|| Fail()`
// to give false while keeping the error code in lastError_.
bool TFile::Fail() {
  lastError_ = platform::LastError();
  return false;
}

// This takes ownership of fd and clears lastError_. It always returns true, so it serves as the
// success branch after a descriptor check (fd >= 0).
bool TFile::Adopt(int fd, std::string_view name, int32_t mode) {
  fd_ = fd;
  opened_ = true;
  fileName_ = std::string(name);
  openMode_ = mode;
  lastError_ = 0;
  return true;
}

std::unique_ptr<TFile> TFile::CreateNew() const { return std::make_unique<TFile>(); }

// Bit value 2 of mode selects read-write access, and any other mode opens read-only: mode 0 reads,
// while 2 or 3 read and write. The name is stored as given, and only the opened path goes through
// SystemPath.
bool TFile::OpenFile(std::string_view name, int32_t mode) {
  if (opened_) Close();
  const auto access =
      (mode & 2) != 0 ? platform::OpenAccess::ReadWrite : platform::OpenAccess::Read;
  const int fd = platform::OpenFile(DosFunc::SystemPath(name), access);
  return fd >= 0 ? Adopt(fd, name, mode) : Fail();
}

// This opens through the folder's handle rather than a path, always for reading, and records mode
// 0.
bool TFile::OpenIn(const platform::Folder& folder, std::string_view name) {
  if (opened_) Close();
  int fd = -1;
  return folder.OpenForReading(std::string(name), fd) ? Adopt(fd, name, 0) : Fail();
}

// The parent folders are created first. The result of that step is ignored, so a missing folder
// shows up only as a failed create.
bool TFile::CreateFile(std::string_view name) {
  if (opened_) Close();
  const std::string dir = StrFunc::ExtractDir(name);
  if (!dir.empty()) DosFunc::ForceDirectoriesLong(dir);
  const int fd = platform::CreateFile(DosFunc::SystemPath(name));
  return fd >= 0 ? Adopt(fd, name, 2) : Fail();
}

// Unlike CreateFile, this creates no parent folders.
bool TFile::CreateNewFile(std::string_view name) {
  if (opened_) Close();
  const int fd = platform::CreateNewFile(DosFunc::SystemPath(name));
  return fd >= 0 ? Adopt(fd, name, 2) : Fail();
}

// The descriptor is reset even when the platform close fails, so the destructor never closes it a
// second time.
bool TFile::Close() {
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    return false;
  }
  const bool ok = platform::CloseFile(fd_);
  fd_ = -1;
  opened_ = false;
  lastError_ = ok ? 0 : platform::LastError();
  return ok;
}

// The delete runs whatever Close returned, even on an object that was never open. It uses the name
// from the last successful open or create.
bool TFile::CloseAndDelete() {
  Close();
  return DosFunc::DeleteFileLong(fileName_);
}

bool TFile::Flush() {
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    return false;
  }
  return platform::SyncFile(fd_) || Fail();
}

// The position is read by seeking 0 bytes from the current position.
int64_t TFile::GetPosition() {
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    return -1;
  }
  const int64_t pos = platform::SeekFile(fd_, 0, platform::SeekFrom::Current);
  if (pos < 0) Fail();
  return pos;
}

int64_t TFile::GetSize() {
  platform::FileStatus st;
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    return -1;
  }
  if (!platform::StatFile(fd_, st)) {
    Fail();
    return -1;
  }
  return st.size;
}

int64_t TFile::Seek(int64_t position) {
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    return -1;
  }
  const int64_t pos = platform::SeekFile(fd_, position, platform::SeekFrom::Begin);
  if (pos < 0) Fail();
  return pos;
}

int64_t TFile::SeekRelative(int64_t delta) {
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    return -1;
  }
  const int64_t pos = platform::SeekFile(fd_, delta, platform::SeekFrom::Current);
  if (pos < 0) Fail();
  return pos;
}

// The file is cut at the current position: at position 100 in a 500-byte file, it keeps 100 bytes.
// When GetPosition fails, its error is already stored and truncation is skipped.
bool TFile::Truncate() {
  const int64_t pos = GetPosition();
  return pos >= 0 && (platform::TruncateFile(fd_, pos) || Fail());
}

// A count of zero or less returns 0 without touching lastError_. A read may return fewer bytes
// than requested, and returns 0 at end of file.
int64_t TFile::Read(void* buffer, int64_t count) {
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    return -1;
  }
  if (count <= 0) return 0;
  const int64_t n = platform::ReadFile(fd_, buffer, count);
  if (n < 0) Fail();
  return n;
}

// A count of zero or less succeeds without writing. A partial write counts as a failure and is
// logged with the requested and written byte counts. lastError_ always takes the error the
// platform call reports.
bool TFile::Write(const void* buffer, int64_t count) {
  if (!opened_) {
    lastError_ = kErrorNotOpen;
    logger::LogMessage(logger::LOG_ERROR, "Cannot write to closed file; " + fileName_);
    return false;
  }
  if (count <= 0) return true;
  int error = 0;
  const int64_t written = platform::WriteFile(fd_, buffer, count, error);
  lastError_ = error;
  if (written == count) return true;
  logger::LogMessage(logger::LOG_ERROR, "Cannot write to file; request=" + std::to_string(count) +
                                            ", written=" + std::to_string(written) + ", status=" +
                                            std::to_string(error) + ", fname=" + fileName_);
  return false;
}

// A closed file or a failed stat gives 0 rather than an error.
TDateTime TFile::GetDateTime() {
  platform::FileStatus st;
  if (!opened_ || !platform::StatFile(fd_, st)) return 0;
  return DateTime::FromUnixTime(st.modifiedSeconds);
}

int32_t TFile::GetAttributes() {
  platform::FileStatus st;
  if (!opened_ || !platform::StatFile(fd_, st)) return -1;
  return DosFunc::AttributesOf(st);
}

// The modification time and permission bits of source are copied onto this file. The result is
// false unless both files are open and the source can be stat'ed.
bool TFile::TakeTimeAndMode(TFile& source) {
  platform::FileStatus st;
  return opened_ && source.opened_ && platform::StatFile(source.fd_, st) &&
         (platform::SetTimeAndMode(fd_, st) || Fail());
}

// --- Name-based helpers -----------------------------------------------------

bool TFile::DeleteFileAt(std::string_view name) { return DosFunc::DeleteFileOrDir(name); }

bool TFile::DeleteDirContentsAt(std::string_view dir, bool recursive) {
  return DosFunc::DeleteDirContents(dir, recursive);
}

bool TFile::DirectoryExists(std::string_view name) { return DosFunc::DirectoryExistsLong(name); }

bool TFile::ForceDirectories(std::string_view path) { return DosFunc::ForceDirectoriesLong(path); }

bool TFile::FileExists(std::string_view name) { return DosFunc::FileExistsLong(name); }

TDateTime TFile::GetFileDateTime(std::string_view name) { return DosFunc::GetFileDateTime(name); }

void TFile::SetFileDateTime(std::string_view name, TDateTime value) {
  DosFunc::SetFileDateTime(name, value);
}

int32_t TFile::GetFileAttr(std::string_view name) { return DosFunc::GetFileAttr(name); }

bool TFile::SetFileAttr(std::string_view name, int32_t attr) {
  return DosFunc::SetFileAttr(name, attr);
}

// Both paths are expanded before the checks, and a move across volumes is refused. An existing
// target folder is refused, checked without following links, so a link to a folder is replaced.
// Any other target is replaced by the rename.
bool TFile::MoveWithinDrive(std::string_view source, std::string_view target) {
  const std::string from = DosFunc::SystemPath(StrFunc::ExpandPath(source));
  const std::string to = DosFunc::SystemPath(StrFunc::ExpandPath(target));
  if (!DosFunc::SameVolume(from, to)) return false;
  if (DosFunc::SameFile(from, to)) return true;
  platform::FileStatus st;
  if (platform::LinkStatPath(to, st) && st.isDirectory) return false;
  return platform::RenameReplace(from, to);
}

std::string TFile::ExpandPath(std::string_view path) { return StrFunc::ExpandPath(path); }

bool TFile::IsDirectoryEmpty(std::string_view dir, bool recursive) {
  return DosFunc::IsDirectoryEmpty(dir, recursive);
}

void TFile::RemoveEmptyParents(std::string_view path, std::string_view stopFolder) {
  DosFunc::RemoveEmptyParents(path, stopFolder);
}

std::vector<std::string> TFile::FindFilesEx(std::string_view dir, std::string_view mask,
                                            bool recursive, bool withDirs, bool withDate,
                                            std::string_view extra) {
  return DosFunc::FindFilesEx(dir, mask, recursive, withDirs, withDate, extra);
}

std::vector<std::string> TFile::FindFilesByMask(std::string_view dir, std::string_view mask,
                                                bool recursive) {
  // This lists files only, without dates or extra filtering.
  return DosFunc::FindFilesEx(dir, mask, recursive, false, false, "");
}

std::string TFile::ListDrives(std::vector<std::string>* list) { return DosFunc::ListDrives(list); }

bool TFile::CopyFile(std::string_view source, std::string_view target) {
  return DosFunc::CopyFileEx(source, target);
}

// The result is empty when the file cannot be opened, is empty, or cannot be buffered. A short
// read trims the text to the bytes actually read, and a failed read (-1) gives no lines. The file
// is closed when `in` is destroyed.
std::vector<std::string> TFile::LoadLines(std::string_view name) {
  std::vector<std::string> lines;
  TFile in;
  if (!in.OpenFile(name, 0)) return lines;
  const int64_t size = in.GetSize();
  if (size <= 0) return lines;
  std::string text;
  try {
    text.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return lines;
  }
  text.resize(static_cast<size_t>(std::max<int64_t>(0, in.Read(text.data(), size))));
  return platform::SplitLines(text);
}

// The lines are joined before any folder is made. A folder that cannot be created fails the call,
// and ReplaceFile then writes the whole text.
bool TFile::SaveLines(std::string_view name, const std::vector<std::string>& lines) {
  const std::string text = platform::JoinLines(lines);
  const std::string dir = StrFunc::ExtractDir(name);
  if (!dir.empty() && !DosFunc::ForceDirectoriesLong(dir)) return false;
  return platform::ReplaceFile(DosFunc::SystemPath(name), text);
}

TDateTime TFile::Now() { return DateTime::Now(); }
