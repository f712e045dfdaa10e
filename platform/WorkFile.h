// Work files: the new contents of a file are written whole into a hidden file
// beside it, flushed to the disk and renamed over it, so the file always holds
// its old or its new contents, and a symbolic link standing at its name is
// replaced as a link, never written through.
//
// A work file is named ".~qm", eight hexadecimal digits made from the target's
// name, "-", a slot number and ".tmp", and is locked (flock) for as long as it
// is open. A write takes the first slot that is free, or that holds a
// leftover nobody holds, which it removes: a process killed half-way leaves
// one behind, while a running copy of the program keeps its own. So
// leftovers never use up the names and are found without listing the
// folder; those at slots no write comes to again stay until their slot is
// wanted or a sweep of the folder (RemoveLeftovers) takes them.
//
// Only the program's own leftovers are ever removed. A work file is created
// carrying the sticky bit (S_ISVTX), the program's mark, and loses it as soon
// as it has taken the target's name; no file of the user's carries the bit
// (Linux gives it no meaning on a file), and a rename keeps a file's bits. So
// a file that merely stands at a work file's name (put there by hand, by a
// planted journal, or moved there through a link) is never taken for a
// leftover, whatever its name. Where the file system keeps no such bits (FAT,
// exFAT) nothing is ever taken for a leftover: a killed write's work file
// stays there, and the next write takes the next slot. The same mark makes
// the program's held files (HeldFile.h) and work folders (MakeWorkFolder)
// its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileError.h"
#include "platform/Folder.h"

namespace platform {

// Who flushes the folder a committed work file was renamed in: the commit
// itself, or the caller, once for every file it renamed there
// (Folder::Sync). Until the folder is flushed a crash may lose the rename:
// the target then holds its old bytes (or is missing when it was new),
// never a part of the new ones.
enum class FolderFlush { kNow, kByCaller };

// Slots tried per target: as many writes of one file as may run at once.
constexpr int kWorkFileSlots = 64;
// The mark among the permission bits.
constexpr uint32_t kWorkMark = 01000;

// The name of work file slot for a target named targetName (no folder).
std::string WorkFileName(const std::string& targetName, int slot);
// True for a name WorkFileName gives, and for no other.
bool IsWorkFileName(std::string_view name);

// True when status is of a file or folder itself (not a link) that carries
// the program's mark.
bool CarriesWorkMark(const FileStatus& status);

// Removes the entry name (one name) of folder when it is one of the
// program's own leftovers: a regular file carrying the mark that nobody holds
// locked (flock). Otherwise nothing is touched and the result says why:
// kNotOwn for a folder, a file without the mark or anything else, kLink for
// a link (never followed), kHeld for a file a running process holds,
// kMissing when there is none.
FileResult RemoveOwnLeftover(const Folder& folder, const std::string& name);

// Removes from the folder the leftovers of processes that no longer run:
// every entry named as a work file, and every entry whose name ownName
// accepts (the program's held files), that RemoveOwnLeftover takes. No other
// entry is touched and no link is followed. A folder that cannot be read is
// left alone.
void RemoveLeftovers(const Folder& folder, bool (*ownName)(std::string_view) = nullptr);
// The same for the folder a path names (a link there is followed: the
// program's own folders may be links the user made).
void RemoveLeftovers(const std::string& path, bool (*ownName)(std::string_view) = nullptr);

// Makes the folder name (one name) in folder as a work folder of the
// program's own: private to the user (mode 0700) and carrying the mark, so a
// sweep may take it for a leftover once its process is gone.
FileResult MakeWorkFolder(const Folder& folder, const std::string& name);

class WorkFile {
 public:
  WorkFile() = default;
  // Discards a work file that was not committed.
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  // Creates the work file for target in target's folder (which must exist;
  // the folders on the way to it are followed as the system finds them),
  // open for reading and writing, mode 0666 less the umask.
  FileResult Create(const std::string& target);
  // The same for the file at path below folder (Folder.h): the work file is
  // made in path's folder, reached without following a link.
  FileResult CreateIn(const Folder& folder, const std::string& path);
  // The open work file; -1 when there is none.
  int Descriptor() const { return fd_; }
  // Sets the permission bits the file has once committed.
  FileResult SetMode(uint32_t mode);
  // Sets those of the file it replaces, so a replacement keeps them; one
  // that replaces a link, or a new file, keeps the mode it was created with.
  // readOnly takes every write bit away.
  FileResult KeepTargetMode(bool readOnly = false);
  // Flushes the work file's data to the disk now, for a caller that renames
  // several files only once all of them are on the disk; nothing may be
  // written to the file afterwards. On failure the work file stays, for
  // Discard.
  [[nodiscard]] FileResult Flush();
  // Flushes the work file to the disk (unless Flush did), renames it over
  // the target, closes it and flushes the folder (or leaves that to the
  // caller, FolderFlush). On any failure the work file is removed and the
  // target left as it was.
  [[nodiscard]] FileResult Commit(FolderFlush folder = FolderFlush::kNow);
  // Renames the work file over the target and closes it, with neither
  // flushed to the disk: for a throwaway file that need not outlive a crash
  // (an entry unpacked into a private work folder). Fails as Commit.
  [[nodiscard]] FileResult CommitUnsynced();
  // Removes the work file (nothing when there is none).
  void Discard();

 private:
  FileResult PutInPlace(bool syncFile, bool syncFolder);

  Folder folder_;
  std::string target_;
  std::string name_;
  int fd_ = -1;
  bool flushed_ = false;
};

}  // namespace platform
