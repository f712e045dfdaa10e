// Why a call on a folder the program works in failed (platform/Folder.h,
// platform/WorkFile.h), in words a message can be made of. The platform
// cannot see the text table: a caller names the file and turns the reason
// into its text (photos/FileProblem.h).
#pragma once

#include <string_view>

namespace platform {

enum class FileError {
  kNone,
  kBadName,      // not a plain name: empty, ".", "..", a "/" where one name
                 // is meant, an empty part, a control byte (refused unasked)
  kLink,         // the path leads into a symbolic link, which is never followed
  kMissing,      // no entry of that name (ENOENT)
  kExists,       // the name is taken, also by a link (EEXIST)
  kNotFolder,    // a part that must be a folder is not one (ENOTDIR)
  kIsFolder,     // a folder stands where a file is meant (EISDIR)
  kNotEmpty,     // the folder still holds entries (ENOTEMPTY)
  kNoRoom,       // the disk or the user's quota is full (ENOSPC, EDQUOT)
  kReadOnly,     // the disk is read-only or the change is not permitted
                 // (EROFS, EACCES, EPERM)
  kNameTooLong,  // a name or the path is longer than the system takes
  kHeld,         // a running process holds the file locked
  kNotOwn,       // not a work file of the program's own (WorkFile.h)
  kOther,        // anything else; the errno tells more
};

// The outcome of one call: kNone on success, else the reason and the errno
// of the system call that failed (0 when the call was refused before the
// system was asked: kBadName, kNotOwn).
struct FileResult {
  FileError error = FileError::kNone;
  int code = 0;

  explicit operator bool() const { return error == FileError::kNone; }
};

// The reason errno gives; kNone for 0.
FileError ErrorOf(int code);
// A failure with errno code (kOther for 0); errno is set to code, so older
// callers that read errno after a failed call still find it.
FileResult Failed(int code);
// A call refused before the system was asked (code 0, errno untouched).
FileResult Refused(FileError error);

// kNone when name is one plain name, kBadName otherwise: not empty, not "."
// or "..", no "/" and no control byte (0x01-0x1F, 0x7F). Any other byte,
// invalid UTF-8 too, is a name the system takes.
FileError NameError(std::string_view name);
// kNone when path is a relative path of one or more plain names joined by
// single "/": "foto/x.jpg", "sub/deeper". An absolute path, a trailing "/"
// or any part that is no plain name is kBadName.
FileError PathError(std::string_view path);

}  // namespace platform
