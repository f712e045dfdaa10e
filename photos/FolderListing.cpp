#include "photos/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "foundation/StrFunc.h"

namespace FolderListing {

bool ListSorted(const platform::Folder& folder, std::vector<platform::DirEntry>& entries) {
  entries.clear();
  if (!folder.List(entries)) {
    entries.clear();
    return false;
  }
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) keys.emplace_back(StrFunc::UpperCaseCz(entries[i].name), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return entries[a.second].name < entries[b.second].name;
  });
  std::vector<platform::DirEntry> sorted;
  sorted.reserve(entries.size());
  for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
  entries = std::move(sorted);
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
