#include "gallery/slideshow/SlideShowWorkDir.h"

#include <atomic>
#include <charconv>
#include <string_view>
#include <vector>

#include "foundation/DosFunc.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/WorkFile.h"

namespace {

constexpr std::string_view kPrefix = "slideshow-";

// The process id in a work folder's name; 0 for a name of another kind.
int OwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  int pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end == name.data() || end == name.data() + name.size() ||
      *end != '-')
    return 0;
  return pid;
}

// An entry of the temporary folder that a process which has ended left:
// one of the program's marked work folders, named with that process's id.
bool IsLeftover(const platform::DirEntry& entry) {
  const int owner = OwnerOf(entry.name);
  return owner > 0 && owner != platform::CurrentProcessId() &&
         platform::CarriesWorkMark(entry.status) && entry.status.isDirectory &&
         !platform::ProcessExists(owner);
}

void RemoveEndedWorkFolders(const platform::Folder& temp) {
  std::vector<platform::DirEntry> entries;
  if (!temp.List(entries)) return;
  for (const platform::DirEntry& entry : entries)
    if (IsLeftover(entry)) DosFunc::DeleteFolderIn(temp, entry.name);
}

}  // namespace

TSlideShowWorkDir::TSlideShowWorkDir() {
  static std::atomic<int> made{0};
  const std::string temp = platform::PrivateTempDir();
  if (temp.empty() || !temp_.OpenFollowingLink(temp)) return;
  RemoveEndedWorkFolders(temp_);
  const std::string name = std::string(kPrefix) + std::to_string(platform::CurrentProcessId()) +
                           "-" + std::to_string(++made);
  // A folder of that name can only be a leftover of this very process id.
  platform::FileStatus status;
  if (temp_.Stat(name, status) && platform::CarriesWorkMark(status) && status.isDirectory)
    DosFunc::DeleteFolderIn(temp_, name);
  if (!platform::MakeWorkFolder(temp_, name)) return;
  name_ = name;
  path_ = temp + name + "/";
}

TSlideShowWorkDir::~TSlideShowWorkDir() {
  if (!name_.empty()) DosFunc::DeleteFolderIn(temp_, name_);
}

std::string TSlideShowWorkDir::File(const std::string& name) const {
  return path_.empty() ? std::string() : path_ + name;
}
