/*
 * Renames the media files of a folder tree to numbered names in name order. RenameByName walks the
 * tree depth first with a stack of Levels and renames a folder's files only after all its
 * subfolders are done. RenameFolder sorts the files and derives their targets with NewNames. It
 * then reserves temporary names, builds a TRenamePlan and hands it to RunPlan. Afterwards it
 * records the new name on each file whose rename was marked done.
 */
#include "photos/batch/HromadneAkceRenameName.h"

#include <algorithm>
#include <vector>

#include "foundation/DateFunc.h"
#include "foundation/StrFunc.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "photos/batch/HromadneAkceRename.h"
#include "photos/batch/HromadneAkceRenamePlan.h"
#include "photos/batch/HromadneAkceScan.h"

namespace HromadneAkce {

namespace {

constexpr int kMinWidth = 3;

// One folder of the walk: its scan and the subfolders still to rename.
struct Level {
  std::string folder;
  TFolderScan scan;
  // Index of the next subfolder to descend into.
  size_t next = 0;
};

struct NewName {
  TMediaFile file;
  std::string target;
};

std::vector<NewName> NewNames(std::vector<TMediaFile> files, const TOptions& options) {
  // A stable sort by upper-cased name, so files with equal names keep their scan order.
  std::stable_sort(files.begin(), files.end(), [](const TMediaFile& a, const TMediaFile& b) {
    return StrFunc::UpperCaseCz(StrFunc::ExtractName(a.standing)) <
           StrFunc::UpperCaseCz(StrFunc::ExtractName(b.standing));
  });
  // Numbers start at startNumber (at least 0) and grow by step (at least 1), zero-padded to one
  // width for the folder: with start 1 and step 1, five files get 001 to 005.
  const int32_t step = std::max(options.step, 1);
  const int width = NumberWidth(files.size(), step);
  std::vector<NewName> names;
  int64_t number = std::max(options.startNumber, 0);
  for (TMediaFile& file : files) {
    const std::string digits = StrFunc::PadLeftCh(std::to_string(number), '0', width);
    const std::string ext = StrFunc::LowerCaseCz(StrFunc::ExtractExt(file.standing));
    const std::string target = StrFunc::IncludeBackslash(StrFunc::ExtractDir(file.standing)) +
                               NamePrefix(options.renameFormat, options.prefix, file.fileDate) +
                               digits + "." + ext;
    names.push_back({std::move(file), target});
    number += step;
  }
  return names;
}

// The folder's photos take their names in two passes through temporary
// names, planned and recorded first (HromadneAkceRenamePlan.h); a photo
// whose new name something else holds keeps its own.
void RenameFolder(const std::string& folder, std::vector<TMediaFile> files,
                  const TOptions& options, TProgress& progress, TRunResult& result) {
  if (files.empty()) return;
  result.filesMet += files.size();
  std::vector<NewName> names = NewNames(std::move(files), options);
  // Two steps per file, one per pass, matching the stepsPerPass that RunPlan is given.
  progress.BeginFolder(folder, 2 * names.size());
  // Every file of one folder is reached through the first file's folder handle.
  const TFolderHandle handle = names.front().file.folder;
  TFolderNames held;
  if (handle) held.List(*handle);
  std::vector<std::string> current;
  for (const NewName& name : names) current.push_back(StrFunc::ExtractName(name.file.path));
  const std::vector<std::string> temps = TakeTemporaryNames(current, held);
  TRenamePlan plan{folder, handle, {}};
  std::vector<NewName*> planned;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string target = StrFunc::ExtractName(names[i].target);
    // With no free temporary name, or a target already held, the file keeps its name and NameTaken
    // is reported. A leftover temporary name whose standing name is free is planned back to that
    // name; a nullptr entry means nothing is recorded for it.
    if (temps[i].empty() || held.Held(target)) {
      const std::string taken =
          temps[i].empty() ? names[i].file.path + kTempSuffix : names[i].target;
      result.failures.push_back(
          {TFailureKind::NameTaken, names[i].file.standing, NameOnDisk(taken)});
      const std::string kept = temps[i].empty() ? current[i] : KeptName(current[i], held);
      if (kept != current[i]) {
        plan.renames.push_back({current[i], temps[i], kept});
        planned.push_back(nullptr);
      }
      continue;
    }
    held.Hold(target);
    // A file already named as planned still holds its target and needs no rename.
    if (target == current[i]) continue;
    plan.renames.push_back({current[i], temps[i], target});
    // planned stays index-aligned with plan.renames, which RunPlan hands back in the same order;
    // the loop below relies on this.
    planned.push_back(&names[i]);
  }
  RunPlan(plan, names.size(), progress, result.failures);
  for (size_t i = 0; i < planned.size(); ++i) {
    if (planned[i] == nullptr || !plan.renames[i].done) continue;
    planned[i]->file.Renamed(StrFunc::ExtractName(planned[i]->target));
  }
  progress.EndFolder();
}

}  // namespace

int32_t GetStartNumber(std::string_view text) {
  int32_t value = 0;
  // Text that is blank, not a number or negative gives 1.
  return StrFunc::TryStrToIntS(StrFunc::Trim(text), value) && value >= 0 ? value : 1;
}

std::string GetPrefix(std::string_view text) {
  const std::string prefix = StrFunc::Trim(text);
  return prefix.empty() ? "img" : prefix;
}

int NumberWidth(size_t count, int32_t step) {
  // Sizes for (count + 2) * step: for 998 files with step 1 that is 1000, so the width is 4.
  const int64_t largest = (int64_t(count) + 2) * std::max(step, 1);
  return std::max(kMinWidth, int(std::to_string(largest).size()));
}

std::string NamePrefix(TRenameFormat format, std::string_view prefix, TDateTime fileDate) {
  std::string result = format == TRenameFormat::DatePerDay
                           ? DateFunc::FormatDate("yyyymmdd", fileDate) + "_"
                           : GetPrefix(prefix) + "_";
  // "img" is appended unless the prefix already starts with it in any case: "foto" gives
  // "foto_img", "img" gives "img_".
  if (StrFunc::LowerCaseCz(result.substr(0, 3)) != "img") result += "img";
  return result;
}

void RenameByName(const std::string& folder, const TOptions& options, TProgress& progress,
                      TRunResult& result) {
  // The rename in name order walks into "thumbs" too, but never into a
  // gallery's output folder.
  const TScanRule rule{options.subdirs, false, true};
  // A folder where a stopped rename waits to be finished (asked for before
  // the run) keeps its files as they are.
  const auto scan = [&](const TFolderHandle& handle, const std::string& path) {
    TFolderScan found = ScanFolder(handle, path, rule);
    if (!found.readable) result.failures.push_back({TFailureKind::FolderUnreadable, path, {}});
    if (found.handle && HoldsStoppedRun(*found.handle)) {
      result.failures.push_back({TFailureKind::StoppedRunLeft, path, {}});
      found.files.clear();
    }
    return found;
  };
  std::vector<Level> levels;
  levels.push_back({folder, scan(OpenChosenFolder(folder), folder), 0});
  while (!levels.empty()) {
    Level& top = levels.back();
    if (top.next < top.scan.subfolders.size()) {
      // A stop is honoured only before descending into a subfolder, never in the middle of a
      // folder's renames.
      if (progress.StopRequested()) {
        result.status = TRunStatus::Stopped;
        return;
      }
      // The child is copied and next is advanced before push_back, which may reallocate levels and
      // leave top dangling.
      const std::string child = top.scan.subfolders[top.next++];
      levels.push_back(
          {child, scan(OpenSubfolder(top.scan.handle, StrFunc::ExtractName(child)), child), 0});
      continue;
    }
    // Post-order: the folder's own files are renamed only once all its subfolders are finished.
    RenameFolder(top.folder, std::move(top.scan.files), options, progress, result);
    levels.pop_back();
  }
}

}  // namespace HromadneAkce
