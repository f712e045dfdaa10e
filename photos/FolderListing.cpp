/*
 * Thin helpers over open folder handles: a listing sorted by name, file dates converted between
 * Unix seconds and TDateTime, and a lookup of a name as written on disk, compared without regard
 * to case.
 */
#include "photos/FolderListing.h"

#include <cerrno>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"

namespace FolderListing {

bool ListSorted(const platform::Folder& folder, std::vector<platform::DirEntry>& entries) {
  entries.clear();
  if (!folder.List(entries)) {
    // The listing may have filled part of entries before failing, so it is cleared again.
    entries.clear();
    return false;
  }
  DosFunc::SortByName(entries);
  return true;
}

TDateTime FileDateOf(const platform::FileStatus& status) {
  return DateTime::FromUnixTime(status.modifiedSeconds);
}

TDateTime FileDate(const platform::Folder& folder, const std::string& path) {
  platform::FileStatus status;
  return folder.Stat(path, status) ? FileDateOf(status) : 0;
}

platform::FileResult SetFileDate(const platform::Folder& folder, const std::string& path,
                                 TDateTime value) {
  int64_t seconds = 0;
  // A value that has no Unix time fails with EINVAL before the file is touched.
  if (!DateTime::ToUnixTime(value, seconds)) return platform::Failed(EINVAL);
  return folder.SetModifiedTime(path, seconds);
}

std::string NameOnDisk(const platform::Folder& folder, const std::string& dir,
                       const std::string& name) {
  platform::Folder inner;
  const platform::Folder* listed = &folder;
  if (!dir.empty()) {
    if (!inner.OpenChild(folder, dir)) return {};
    listed = &inner;
  }
  platform::FileStatus status;
  // An entry that answers to name exactly is returned as given, without listing the folder; only
  // otherwise are all names compared upper-cased, and the first match in listing order wins.
  if (listed->Stat(name, status)) return name;
  std::vector<std::string> names;
  if (!listed->ListNames(names)) return {};
  const std::string key = StrFunc::UpperCaseCz(name);
  for (const std::string& other : names)
    if (StrFunc::UpperCaseCz(other) == key) return other;
  return {};
}

std::string Below(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

}  // namespace FolderListing
