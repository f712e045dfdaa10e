#include "photos/batch/HromadneAkceWalk.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/DosFunc.h"
#include "foundation/DosFuncNames.h"
#include "foundation/StrFunc.h"
#include "photos/batch/HromadneAkceActions.h"
#include "photos/batch/HromadneAkcePass.h"
#include "photos/batch/HromadneAkceRenameName.h"
#include "photos/batch/HromadneAkceRenamePlan.h"

namespace HromadneAkce {

namespace {

bool IsUsableFolder(const std::string& folder) {
  return !folder.empty() && DosFunc::DirectoryExistsLong(folder);
}

// Runs work; a rename pass renames only within its folder, so the folder's
// names need listing once, not checking at every name.
template <typename Work>
void InNameRun(TActionCode code, Work work) {
  std::optional<DosFunc::TNameRun> run;
  if (RuleOf(code).renames) run.emplace();
  work();
}

bool Stop(TPassContext& ctx) {
  if (ctx.result.status == TRunStatus::Stopped) return true;
  if (!ctx.progress.StopRequested()) return false;
  ctx.result.status = TRunStatus::Stopped;
  return true;
}

// A rename leaves the files of a folder where a stopped rename waits to be
// finished (the window asks for that before the run) as they are. False
// when the folder's own files are to be left alone.
bool Open(const TFolderHandle& folder, const std::string& path, TPassContext& ctx) {
  if (!RuleOf(ctx.code).renames || !folder || !HoldsStoppedRun(*folder)) return true;
  ctx.result.failures.push_back({TFailureKind::StoppedRunLeft, path, {}});
  return false;
}

// A folder waiting in the walk: its parent, which it is opened from, never
// through a link (the root as the user chose it).
struct TWaiting {
  std::string path;
  TFolderHandle parent;
};

// Each folder's own files first, then its subfolders in name order, depth
// first. The folders waiting are kept in a list rather than on the stack.
void ProcessFolder(const std::string& root, TPassContext& ctx) {
  const TScanRule rule{ctx.options.subdirs, true};
  std::vector<TWaiting> waiting{{root, nullptr}};
  while (!waiting.empty() && !Stop(ctx)) {
    const TWaiting next = waiting.back();
    waiting.pop_back();
    const std::string& folder = next.path;
    const TFolderHandle handle = next.parent ? OpenSubfolder(next.parent, StrFunc::ExtractName(folder))
                                             : OpenChosenFolder(folder);
    TFolderScan scan = ScanFolder(handle, folder, rule);
    if (!scan.readable) ctx.result.failures.push_back({TFailureKind::FolderUnreadable, folder, {}});
    if (Open(handle, folder, ctx)) InNameRun(ctx.code, [&] { ProcessFiles(std::move(scan.files), folder, ctx); });
    for (auto sub = scan.subfolders.rbegin(); sub != scan.subfolders.rend(); ++sub)
      waiting.push_back({*sub, handle});
  }
}

void RunFilesMode(const TTarget& target, TPassContext& ctx) {
  ctx.handled.emplace();
  TChosenFolders chosen;
  std::set<std::string> leftAlone;
  for (const std::string& path : target.files) {
    const std::string folder = StrFunc::ExtractDir(path);
    if (leftAlone.count(folder) == 0 && DosFunc::DirectoryExistsLong(folder) &&
        !Open(chosen.Of(folder), folder, ctx))
      leftAlone.insert(folder);
  }
  std::vector<TMediaFile> files;
  for (const std::string& path : target.files) {
    TMediaFile file;
    if (leftAlone.count(StrFunc::ExtractDir(path)) == 0 && MediaFileOf(path, file, chosen))
      files.push_back(file);
  }
  InNameRun(ctx.code, [&] { ProcessFiles(std::move(files), std::string(), ctx); });
  for (const std::string& folder : target.folders) {
    if (Stop(ctx)) return;
    if (IsUsableFolder(folder)) ProcessFolder(folder, ctx);
  }
}

// Checks what code needs before any file is touched.
bool Prepare(TActionCode code, TPassContext& ctx) {
  if (code == kDirectDate && ctx.options.directDay <= 0) {
    ctx.result.status = TRunStatus::InvalidOptions;
    return false;
  }
  if (code == kWriteGps) {
    ctx.result.gpsError = ParseGpsFields(ctx.options.gps, ctx.gps);
    if (ctx.result.gpsError != TGpsFieldError::None) {
      ctx.result.status = TRunStatus::InvalidPosition;
      return false;
    }
  }
  return true;
}

void Conclude(TRunResult& result) {
  if (result.status == TRunStatus::Done && result.filesMet == 0)
    result.status = TRunStatus::NothingFound;
}

}  // namespace

TRunResult RunAction(TActionCode code, const TOptions& options, const TTarget& target,
                     TProgress& progress) {
  TRunResult result;
  if (code > kSplitByExif) {
    result.status = TRunStatus::InvalidOptions;
    return result;
  }
  TPassContext ctx(code, options, progress, result);
  if (!Prepare(code, ctx)) return result;
  if (target.filesMode) {
    RunFilesMode(target, ctx);
  } else {
    const std::string root = StrFunc::Trim(target.rootDir);
    if (!IsUsableFolder(root)) {
      result.status = TRunStatus::NoFolder;
      return result;
    }
    ProcessFolder(root, ctx);
  }
  Conclude(result);
  return result;
}

TRunResult RunRenameByName(const TOptions& options, const TTarget& target, TProgress& progress) {
  TRunResult result;
  std::vector<std::string> folders;
  if (target.filesMode) {
    for (const std::string& folder : target.folders)
      if (IsUsableFolder(folder)) folders.push_back(folder);
  } else if (IsUsableFolder(StrFunc::Trim(target.rootDir))) {
    folders.push_back(StrFunc::Trim(target.rootDir));
  }
  if (folders.empty()) {
    result.status = TRunStatus::NoFolder;
    return result;
  }
  for (const std::string& folder : folders) {
    if (result.status == TRunStatus::Stopped) break;
    RenameByName(folder, options, progress, result);
  }
  Conclude(result);
  return result;
}

}  // namespace HromadneAkce
