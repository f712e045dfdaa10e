// A folder the program works in, and the one way it creates, replaces,
// renames and removes files below one: the photo folder, a gallery's output
// folder, the program's data and temporary folders.
//
// The folder is opened once by its path; the folder named may itself be a
// link, and so may the folders on the way to it (the user's arrangement).
// Everything below it is reached from the handle alone:
//   - A path below the folder is relative: plain names joined by "/"
//     ("x.jpg", "foto/x.jpg", "sub/deeper"). An absolute path, "..", ".",
//     an empty part or a control byte is refused before the system is asked
//     (kBadName, FileError.h). Where one name is meant (a work file's name),
//     a "/" is refused too. An entry whose name holds a control byte is
//     listed, but no call acts on it.
//   - No part of such a path is ever followed through a symbolic link: the
//     kernel resolves it with openat2(RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS),
//     or, where it lacks openat2, the path is walked one part at a time with
//     openat(O_NOFOLLOW). A link on the way is refused (kLink), as is a link
//     at the last part where a file or folder is opened. Where the entry
//     itself is acted on (its status, a rename, a removal) a link there is
//     that link: renamed or removed as a link, never what it points to.
//   - A handle keeps meaning the folder opened wherever that folder is moved
//     meanwhile, and a folder swapped for a link between two calls is refused
//     by the second: a check and the write after it can never be sent
//     elsewhere through a link.
//   - New files are created only where no entry of the name exists (O_EXCL);
//     renames replace only where a replace is meant (renameat2 with
//     RENAME_NOREPLACE otherwise); removals remove files and links, never a
//     folder's contents nor what a link points to.
//   - A call that fails changes nothing and tells why (FileResult); errno is
//     left as the failing system call set it.
//
// The calls are safe to make from several threads on one open folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileError.h"
#include "platform/FileSystem.h"

namespace platform {

class Folder {
 public:
  Folder() = default;
  ~Folder();
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // --- Opening ---------------------------------------------------------------

  // Opens a folder the program works in by the path the user or the program
  // names it by, following links on the way and at the folder itself; an
  // empty path is the current folder.
  FileResult OpenFollowingLink(const std::string& path);
  // The same, but the folder named must be a folder itself, not a link to
  // one (kLink): a tree about to be removed.
  FileResult Open(const std::string& path);
  // Opens the folder at path below parent (one or more names), never through
  // a link.
  FileResult OpenChild(const Folder& parent, const std::string& path);
  // A second handle of the folder other holds.
  FileResult Duplicate(const Folder& other);
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // --- Looking ---------------------------------------------------------------

  // The entries of the folder itself without "." and "..", each with its
  // own status (a link is not followed), in the order the system gives.
  FileResult List(std::vector<DirEntry>& entries) const;
  // The names alone: no entry's status is asked for, so a large folder lists
  // quickly.
  FileResult ListNames(std::vector<std::string>& names) const;
  // The status of the entry at path itself (a link is not followed).
  FileResult Stat(const std::string& path, FileStatus& status) const;
  // Reads the whole regular file at path into bytes. kMissing when there is
  // none; kOther (bytes empty) when it is larger than maxBytes.
  FileResult ReadWhole(const std::string& path, size_t maxBytes, std::string& bytes) const;
  // True when path is a regular file holding exactly bytes: a writer that
  // keeps a file's date when nothing changed asks this before Replace.
  bool Holds(const std::string& path, std::string_view bytes) const;
  // True when the current user may create and remove entries here.
  bool IsWritable() const;

  // --- Files -----------------------------------------------------------------

  // Opens the regular file at path for reading into fd (closed on exec;
  // close it with CloseFile). A folder is kIsFolder; a device, pipe or
  // socket is kOther (EINVAL), opened without waiting for a writer.
  FileResult OpenForReading(const std::string& path, int& fd) const;
  // Creates the file at path, which must not exist yet (kExists, also for a
  // link there), open for reading and writing, into fd. Mode 0666 less the
  // umask.
  FileResult CreateNew(const std::string& path, int& fd) const;
  // Writes bytes whole into a new file at path; a file that cannot be
  // written whole is removed again.
  FileResult WriteNew(const std::string& path, std::string_view bytes) const;
  // Writes bytes into a work file beside path, flushes it to the disk and
  // renames it over path (WorkFile.h), so path holds its old or its new
  // contents, never a part; a link at path is replaced as a link. The new
  // file keeps the permission bits of the file it replaces (a new one gets
  // 0666 less the umask); readOnly takes every write bit away.
  FileResult Replace(const std::string& path, std::string_view bytes,
                     bool readOnly = false) const;

  // --- Names -----------------------------------------------------------------

  // Renames the entry at from to to below target (which may be this folder):
  // fails with kExists when to is taken, also by a link; a folder moves with
  // its contents. Where the file system cannot rename without replacing, a
  // file is linked to its new name and unlinked from its old one.
  FileResult RenameNoReplace(const std::string& from, const Folder& target,
                             const std::string& to) const;
  FileResult RenameNoReplace(const std::string& from, const std::string& to) const;
  // Renames from over to below target in one step, replacing a file or link
  // there (never a folder that holds entries).
  FileResult RenameReplace(const std::string& from, const Folder& target,
                           const std::string& to) const;
  FileResult RenameReplace(const std::string& from, const std::string& to) const;
  // Removes the file or link at path (never what it points to); a folder is
  // refused (kIsFolder).
  FileResult RemoveFile(const std::string& path) const;
  // Removes the empty folder at path; a link is refused (kLink).
  FileResult RemoveFolder(const std::string& path) const;
  // Makes the folder at path; the folders above it must exist. mode is
  // taken less the umask.
  FileResult MakeFolder(const std::string& path, uint32_t mode = 0777) const;
  // Sets the last-write time (seconds since 1970-01-01 UTC and the fraction
  // of that second) of the entry at path itself; the access time is left
  // alone, and a link gets the time itself, never what it points to.
  FileResult SetModifiedTime(const std::string& path, int64_t seconds,
                             int64_t nanoseconds = 0) const;
  // Adds the owner's write and search bits to this folder, so its entries
  // can go.
  FileResult MakeWritable() const;
  // Flushes the folder's own entries to the disk: the files made, renamed
  // and removed in it so far keep their names through a crash.
  FileResult Sync() const;

 private:
  void Reset(int fd);
  int fd_ = -1;
};

// For tests: true makes every lookup below a folder take the walk of
// openat(O_NOFOLLOW) calls the layer falls back on where the kernel lacks
// openat2; false lets it use openat2 again where the kernel has it.
void ForceOpenWalkForTesting(bool walk);

}  // namespace platform
