/*
 * Holds the ignore list in memory twice over: names_ in file order for writing, and byUpper_
 * grouping the entries by upper-cased name for lookups; Put is the only way an entry gets in,
 * which keeps the two in step. Load sets folder_ and unreadable_, which IsIgnored, Add and Save
 * rely on, so it comes first. Save and SaveTo write the whole list; Rename changes it in memory
 * only.
 */
#include "photos/IgnoreList.h"

#include <algorithm>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/config/cfgtoolsini.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

namespace {

std::string ListPath(const std::string& folder) {
  return StrFunc::IncludeBackslash(folder) + TIgnoreList::kFileName;
}

bool Exists(const std::string& path) {
  platform::FileStatus status;
  return platform::StatPath(path, status);
}

bool ExistsExactly(const std::string& folder, const std::string& name) {
  platform::FileStatus status;
  // The entry's name is checked as it is written in the list, to tell whether that exact file is
  // in the folder.
  return platform::LinkStatPath(StrFunc::IncludeBackslash(folder) + name, status);
}

}  // namespace

void TIgnoreList::Put(const std::string& name) {
  names_.push_back(name);
  byUpper_[StrFunc::UpperCaseCz(name)].push_back(name);
}

bool TIgnoreList::Load(const std::string& folder) {
  folder_ = folder;
  names_.clear();
  byUpper_.clear();
  const std::string file = ListPath(folder);
  std::vector<std::string> lines;
  unreadable_ = false;
  if (!LoadTextFileLines(file, lines)) {
    // A missing file gives true with an empty list; a file that is there but cannot be read sets
    // unreadable_, which then blocks every write.
    unreadable_ = Exists(file);
    return !unreadable_;
  }
  for (const std::string& line : lines) {
    const std::string name = StrFunc::Trim(line);
    // Names are trimmed and blank lines dropped; a duplicate name is kept and written back as it
    // was.
    if (!name.empty()) Put(name);
  }
  return true;
}

bool TIgnoreList::IsIgnored(const std::string& path) const {
  const std::string name = StrFunc::Trim(StrFunc::ExtractName(path));
  const auto found = byUpper_.find(StrFunc::UpperCaseCz(name));
  if (found == byUpper_.end()) return false;
  const std::vector<std::string>& entries = found->second;
  // A list holding the old upper-cased "IMG_1.JPG" with a path "img_1.jpg": the exact search
  // fails, and the entry then applies only while no file named exactly "IMG_1.JPG" is in folder_.
  if (std::find(entries.begin(), entries.end(), name) != entries.end()) return true;
  return std::any_of(entries.begin(), entries.end(), [this](const std::string& entry) {
    return !ExistsExactly(folder_, entry);
  });
}

bool TIgnoreList::Add(const std::string& path) {
  const std::string folder = StrFunc::ExtractDir(path);
  // Load is called only for another folder or a list that could not be read before; when it fails,
  // unreadable_ stays set and nothing is added.
  if ((folder != folder_ || unreadable_) && !Load(folder)) return false;
  Put(StrFunc::Trim(StrFunc::ExtractName(path)));
  if (Save()) return true;
  // The write failed, so the list is read again from disk to drop the name Put just added.
  Load(folder_);
  return false;
}

bool TIgnoreList::Save() const {
  if (unreadable_) return false;
  const std::string file = ListPath(folder_);
  // The file was protected as read-only, so its attributes are cleared before it is replaced.
  if (DosFunc::GetFileAttr(file) >= 0) DosFunc::SetFileAttr(file, 0);
  if (!SaveTo(file)) return false;
  Protect(file);
  return true;
}

std::string TIgnoreList::Text() const { return platform::JoinLines(names_); }

bool TIgnoreList::SaveTo(const std::string& file) const { return !unreadable_ && platform::ReplaceFile(file, Text()); }

void TIgnoreList::Protect(const std::string& file) {
  DosFunc::SetFileAttr(file, DosFunc::faReadOnly | DosFunc::faHidden | DosFunc::faSysFile);
}

bool TIgnoreList::Rename(const std::vector<std::pair<std::string, std::string>>& renames) {
  std::unordered_map<std::string, std::string> exact, byUpper;
  for (const auto& [oldName, newName] : renames) {
    const std::string name = StrFunc::Trim(oldName);
    exact.emplace(name, newName);
    // emplace keeps the first rename given for a name, so a later duplicate is ignored.
    byUpper.emplace(StrFunc::UpperCaseCz(name), newName);
  }
  std::vector<std::string> names;
  // The renames are applied to the old entries swapped out of names_, so a swap a to b and b to a
  // changes each entry once.
  names.swap(names_);
  byUpper_.clear();
  bool changed = false;
  for (const std::string& entry : names) {
    const std::string* renamed = nullptr;
    if (const auto found = exact.find(entry); found != exact.end()) {
      renamed = &found->second;
    } else if (const auto twin = byUpper.find(StrFunc::UpperCaseCz(entry)); twin != byUpper.end()) {
      renamed = &twin->second;
    }
    changed = changed || renamed != nullptr;
    Put(renamed != nullptr ? *renamed : entry);
  }
  return changed;
}
