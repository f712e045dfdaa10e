#include "photos/batch/HromadneAkceStopped.h"

#include <set>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "photos/batch/HromadneAkceRenamePlan.h"

namespace HromadneAkce {

namespace {

// Walks the tree below the folder the user chose at path, depth first as
// the rename walks it, noting each folder that holds a journal. A folder is
// opened from its parent only when its turn comes.
void Look(const std::string& path, const TScanRule& rule, std::vector<TStoppedRename>& found) {
  std::vector<std::pair<std::string, TFolderHandle>> waiting{{path, nullptr}};
  while (!waiting.empty()) {
    const auto [folder, parent] = waiting.back();
    waiting.pop_back();
    const TFolderHandle opened =
        parent ? OpenSubfolder(parent, StrFunc::ExtractName(folder)) : OpenChosenFolder(folder);
    if (!opened) continue;
    if (HoldsStoppedRun(*opened)) found.push_back({folder, opened});
    if (!rule.subfolders) continue;
    const TFolderScan scan = ScanFolder(opened, folder, rule);
    for (auto sub = scan.subfolders.rbegin(); sub != scan.subfolders.rend(); ++sub)
      waiting.emplace_back(*sub, opened);
  }
}

}  // namespace

std::vector<TStoppedRename> FindStoppedRenames(const TTarget& target, bool subdirs, bool intoThumbs) {
  std::vector<TStoppedRename> found;
  const TScanRule rule{subdirs, !intoThumbs, true};
  if (!target.filesMode) {
    const std::string root = StrFunc::Trim(target.rootDir);
    if (!root.empty()) Look(root, rule, found);
    return found;
  }
  std::set<std::string> folders;
  for (const std::string& path : target.files) folders.insert(StrFunc::ExtractDir(path));
  for (const std::string& folder : folders)
    Look(folder, TScanRule{false, true, true}, found);
  for (const std::string& folder : target.folders)
    if (DosFunc::DirectoryExistsLong(folder)) Look(folder, rule, found);
  return found;
}

TFinishedRenames FinishStoppedRenames(const std::vector<TStoppedRename>& stopped) {
  TFinishedRenames finished;
  for (const TStoppedRename& s : stopped)
    FinishStoppedRun(s.handle, s.folder, finished.failures, finished.refused);
  return finished;
}

}  // namespace HromadneAkce
