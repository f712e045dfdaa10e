#include "platform/RunFolder.h"

#include <sys/file.h>
#include <sys/random.h>

#include <cstdint>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/WorkFile.h"

namespace platform {

namespace {

constexpr std::string_view kPrefix = ".~qm-run-";
constexpr size_t kDigits = 16;
// Names tried before giving up: each try that fails met a name in use or a
// sweep that took the folder between its making and its lock.
constexpr int kTries = 16;

std::string RandomName() {
  uint64_t value = 0;
  if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string name(kPrefix);
  for (size_t i = 0; i < kDigits; ++i, value >>= 4) name += kHex[value & 15];
  return name;
}

bool Lock(const Folder& folder) { return flock(folder.Descriptor(), LOCK_EX | LOCK_NB) == 0; }

// True when name in parent is still the folder open as folder.
bool StillNamed(const Folder& parent, const std::string& name, const Folder& folder) {
  FileStatus named, open;
  return LinkStatAt(parent.Descriptor(), name, named) && named.isDirectory &&
         StatFile(folder.Descriptor(), open) && named.device == open.device &&
         named.inode == open.inode;
}

// Removes the files of an open run folder, then the folder from its parent.
void RemoveOpen(const Folder& parent, const std::string& name, const Folder& folder) {
  std::vector<DirEntry> entries;
  if (folder.List(entries))
    for (const DirEntry& entry : entries)
      if (!entry.status.isDirectory) folder.RemoveFile(entry.name);
  parent.RemoveFolder(name);
}

}  // namespace

bool IsRunFolderName(std::string_view name) {
  if (!name.starts_with(kPrefix) || name.size() != kPrefix.size() + kDigits) return false;
  for (const char c : name.substr(kPrefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void RemoveLeftoverRunFolders(const std::string& path) {
  Folder parent;
  std::vector<std::string> names;
  // Names alone: the folder is the one the program's other leftovers and
  // work files go to, and only a run folder's name needs its status.
  if (!parent.OpenFollowingLink(path) || !parent.ListNames(names)) return;
  for (const std::string& name : names) {
    FileStatus status;
    if (!IsRunFolderName(name) || !parent.Stat(name, status) || !status.isDirectory ||
        !CarriesWorkMark(status))
      continue;
    Folder folder;
    // Removed while locked, so a run can never lose the folder it has just
    // made under the same name.
    if (folder.OpenChild(parent, name) && Lock(folder) && StillNamed(parent, name, folder))
      RemoveOpen(parent, name, folder);
  }
}

RunFolder::~RunFolder() { Remove(); }

bool RunFolder::Create(const std::string& parent) {
  Remove();
  if (!parent_.OpenFollowingLink(parent)) return false;
  for (int tries = 0; tries < kTries; ++tries) {
    const std::string name = RandomName();
    if (name.empty() || !MakeWorkFolder(parent_, name)) continue;
    Folder folder;
    if (folder.OpenChild(parent_, name) && Lock(folder) && StillNamed(parent_, name, folder)) {
      folder_ = std::move(folder);
      name_ = name;
      path_ = (parent.ends_with('/') ? parent : parent + "/") + name + "/";
      return true;
    }
  }
  parent_ = Folder();
  return false;
}

void RunFolder::Remove() {
  if (folder_.IsOpen()) RemoveOpen(parent_, name_, folder_);
  folder_ = Folder();
  parent_ = Folder();
  name_.clear();
  path_.clear();
}

}  // namespace platform
