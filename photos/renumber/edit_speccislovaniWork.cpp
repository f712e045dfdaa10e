// The run of the special renumbering: the folder walk, the listing of each
// folder and the plan applied folder by folder or once for the whole tree.
#include "photos/renumber/edit_speccislovaniWork.h"

#include "foundation/DateFunc.h"
#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "photos/FolderListing.h"
#include "photos/OwnFiles.h"
#include "photos/renumber/edit_speccislovaniInternal.h"
#include "texts/Language.h"

namespace edit_speccislovani {

namespace {

using detail::TEntry;
using detail::TRoot;

constexpr int kTextNoFolder = 111;
constexpr int kTextSlashInPrefix = 112;
constexpr int kTextNegativeStart = 113;
constexpr int kTextStepBelowOne = 114;
constexpr int kTextStoppedRunWaits = 405;

// What one run carries through the walk.
struct TRun {
  TOptions options;
  TRoot root;
  bool continuous = false;
  std::vector<TEntry> entries;
  std::vector<detail::TRename> renames;
  TResult result;
  const TProgress* progress = nullptr;
};

TEntry EntryOf(const TRoot& root, const std::string& rel, const platform::DirEntry& found) {
  TEntry e;
  e.rel = FolderListing::Below(rel, found.name);
  e.path = StrFunc::IncludeBackslash(root.path) + e.rel;
  e.name = found.name;
  e.NAME = StrFunc::UpperCaseCz(StrFunc::Trim(StrFunc::ExtractNameNoExt(found.name)));
  e.timeKey = DateFunc::FormatDateTime("yyyymmdd", "hhmmss", FolderListing::FileDateOf(found.status));
  e.parsed = ParseNumbered(found.name, e.numbered);
  return e;
}

// The entries of the folder rel of the tree a run may touch, opened from
// the root without following a link; links and names no call may act on
// left out. A folder that cannot be read is reported.
std::vector<platform::DirEntry> EntriesOf(const TRoot& root, const std::string& rel, TResult& result) {
  std::vector<platform::DirEntry> entries;
  platform::Folder inner;
  const bool opened = rel.empty() || inner.OpenChild(*root.handle, rel);
  if (!opened || !FolderListing::ListSorted(rel.empty() ? *root.handle : inner, entries))
    result.unreadable.push_back(StrFunc::IncludeBackslash(root.path) + rel);
  std::erase_if(entries, [](const platform::DirEntry& e) {
    return e.status.isLink || platform::NameError(e.name) != platform::FileError::kNone;
  });
  return entries;
}

// The subfolders a run walks into (relative to the root): not the
// program's own.
std::vector<std::string> SubfoldersOf(const TRoot& root, const std::string& rel,
                                      const std::vector<platform::DirEntry>& entries) {
  std::vector<std::string> subfolders;
  for (const platform::DirEntry& e : entries) {
    const std::string sub = FolderListing::Below(rel, e.name);
    if (e.status.isDirectory && !OwnFiles::IsOwnFolder(e.name) &&
        !OwnFiles::IsGalleryFolder(StrFunc::IncludeBackslash(root.path) + sub))
      subfolders.push_back(sub);
  }
  return subfolders;
}

// Lists the files of the folder rel the run takes (regular files only) and
// gives the subfolders it walks into.
std::vector<std::string> Scan(const std::string& rel, TRun& run) {
  const std::vector<platform::DirEntry> entries = EntriesOf(run.root, rel, run.result);
  for (const platform::DirEntry& e : entries) {
    if (!e.status.isRegular || !detail::IsRunName(e.name)) continue;
    TEntry entry = EntryOf(run.root, rel, e);
    if (detail::Takes(entry, run.options)) run.entries.push_back(std::move(entry));
  }
  return SubfoldersOf(run.root, rel, entries);
}

// The folders of the tree (relative to the root) a run over it walks,
// the root first.
std::vector<std::string> TreeFolders(const TRoot& root, bool subdirs) {
  std::vector<std::string> folders{""};
  TResult ignored;
  for (size_t i = 0; subdirs && i < folders.size(); ++i) {
    const std::vector<std::string> subs = SubfoldersOf(root, folders[i], EntriesOf(root, folders[i], ignored));
    folders.insert(folders.end(), subs.begin(), subs.end());
  }
  return folders;
}

// Plans the listed entries into the run's renames, then clears them. False
// when the plan was refused.
bool Plan(TRun& run) {
  std::vector<detail::TRename> renames;
  const bool planned =
      detail::PlanRenames(std::move(run.entries), run.options, renames, run.result.refusal);
  run.entries.clear();
  run.renames.insert(run.renames.end(), renames.begin(), renames.end());
  return planned;
}

bool Walk(const std::string& rel, TRun& run) {
  const std::vector<std::string> subfolders = Scan(rel, run);
  if (!run.continuous && !Plan(run)) return false;
  if (!run.options.subdirs) return true;
  for (const std::string& sub : subfolders) {
    if (!Walk(sub, run)) return false;
  }
  return true;
}

TMessage Refusal(const TOptions& o, const TRoot& root) {
  if (!root.handle || !DosFunc::DirectoryExistsLong(o.root))
    return detail::Refused(Language::GetText(kTextNoFolder) + "\n" + o.root);
  if (o.prefix.find('/') != std::string::npos)
    return detail::Refused(Language::GetText(kTextSlashInPrefix));
  if (o.mode == TMode::Renumber && o.start < 0)
    return detail::Refused(Language::GetText(kTextNegativeStart));
  if (o.mode == TMode::Renumber && o.step < 1)
    return detail::Refused(Language::GetText(kTextStepBelowOne));
  return {};
}

TRoot RootOf(const TOptions& options) {
  const std::string path = StrFunc::Trim(options.root);
  return {path, path.empty() ? nullptr : HromadneAkce::OpenChosenFolder(path)};
}

}  // namespace

bool HasStoppedRun(const TOptions& options) {
  const TRoot root = RootOf(options);
  if (!root.handle) return false;
  if (detail::HoldsJournal(root)) return true;
  for (const std::string& rel : TreeFolders(root, options.subdirs))
    if (detail::HasLeftovers(root, rel)) return true;
  return false;
}

TResult FinishStoppedRun(const TOptions& options) {
  TResult result;
  const TRoot root = RootOf(options);
  if (!root.handle) return result;
  if (!detail::FinishJournal(root, result))
    for (const std::string& rel : TreeFolders(root, options.subdirs))
      detail::FinishLeftovers(root, rel, result);
  result.interrupted = true;
  return result;
}

TResult Run(const TOptions& options, const TProgress& progress) {
  TRun run;
  run.options = options;
  run.options.root = StrFunc::Trim(options.root);
  run.options.prefix = StrFunc::Trim(options.prefix);
  run.root = RootOf(options);
  run.progress = &progress;
  run.result.refusal = Refusal(run.options, run.root);
  if (!run.result.refusal.text.empty()) return run.result;
  // Running the operation on top of a stopped run would shift or pad the
  // numbers a second time: finishing it is asked for first.
  if (HasStoppedRun(run.options)) {
    run.result.refusal = detail::Refused(Language::GetText(kTextStoppedRunWaits) + "\n" + run.root.path);
    return run.result;
  }
  const bool wholeTree = options.mode == TMode::Renumber ? options.continuous : true;
  run.continuous = options.subdirs && wholeTree;
  if (!Walk("", run) || (run.continuous && !Plan(run))) return run.result;
  detail::RenameInTwoPasses(run.root, std::move(run.renames), *run.progress, run.result);
  return run.result;
}

}  // namespace edit_speccislovani
