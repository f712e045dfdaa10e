// The two-pass rename of the special renumbering and its temporary names.
//
// The whole plan is recorded in the journal before the first rename, so
// whatever stops a run, the next one finishes it exactly: stopped in the
// first pass, the files not yet under their temporary names go there too,
// then every file takes its new name; stopped in the second, the temporary
// names left take theirs. A temporary name also tells the name its file is
// to get, for a leftover found without a journal.
//
// Every name is reached from the root's handle by its path relative to the
// root; a folder's names are listed once and kept up to date, so a name is
// looked up without regard to case at no cost per file.
#include <map>
#include <random>
#include <unordered_map>

#include "foundation/StrFunc.h"
#include "foundation/WorkNames.h"
#include "photos/FileProblem.h"
#include "photos/FolderListing.h"
#include "photos/OwnFiles.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "photos/renumber/edit_speccislovaniInternal.h"
#include "platform/FileSystem.h"
#include "texts/Language.h"

namespace edit_speccislovani::detail {

namespace {

using FolderListing::Below;
using HromadneAkce::TFolderNames;

constexpr char kTempEnd[] = ".tmp";
constexpr size_t kTagLength = 4;
// Names longer than this the file systems refuse; dashes stop there.
constexpr size_t kMaxNameBytes = 255;
constexpr int kTextNotRecorded = 106;
constexpr int kTextNothingRenamed = 107;
constexpr int kTextJournalUnreadable = 108;

// The run cannot be recorded in its root, so nothing is renamed.
std::string NotRecorded(const std::string& root) {
  return Language::GetText(kTextNotRecorded) + " " + root + ".\n" +
         Language::GetText(kTextNothingRenamed);
}

std::string RandomTag() {
  std::random_device seed;
  std::uniform_int_distribution<uint32_t> below(0, 65534);
  return StrFunc::WordToHex(below(seed));
}

// The new name, the work mark, the tag and ".tmp": "img_5.jpg.~qm1A2B.tmp".
std::string TempName(const std::string& newName, const std::string& tag) {
  return newName + WorkNames::kMark + tag + kTempEnd;
}

std::string DirOf(const std::string& rel) { return StrFunc::ExcludeBackslash(StrFunc::ExtractDir(rel)); }

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The new name a temporary name carries; false for any other name, and for
// one that carries no photo name a run gives (an own file's, a work name).
bool FromTempName(const std::string& name, std::string& newName) {
  const std::string mark = WorkNames::kMark;
  const size_t tail = mark.size() + kTagLength + sizeof(kTempEnd) - 1;
  if (name.size() <= tail) return false;
  const std::string end = StrFunc::LowerCaseCz(name.substr(name.size() - tail));
  if (end.compare(0, mark.size(), mark) != 0 || !end.ends_with(kTempEnd)) return false;
  for (size_t i = mark.size(); i < mark.size() + kTagLength; ++i) {
    if (!IsHex(end[i])) return false;
  }
  newName = name.substr(0, name.size() - tail);
  return IsRunName(newName) && HromadneAkce::IsMediaName(newName) &&
         HromadneAkce::StandingName(newName) == newName;
}

// The names of the tree's folders a run renames in, each listed once from
// the root's handle and kept up to date by the run's renames.
class TTreeNames {
 public:
  explicit TTreeNames(const TRoot& root) : root_(root) {}

  TFolderNames& Of(const std::string& dir) {
    auto found = names_.find(dir);
    if (found != names_.end()) return found->second;
    TFolderNames& names = names_[dir];
    platform::Folder inner;
    if (dir.empty())
      names.List(*root_.handle);
    else if (inner.OpenChild(*root_.handle, dir))
      names.List(inner);
    return names;
  }
  // A rename in dir from one name to another, through the root's handle.
  platform::FileResult Rename(const std::string& dir, const std::string& from, const std::string& to) {
    const platform::FileResult renamed = root_.handle->RenameNoReplace(Below(dir, from), Below(dir, to));
    if (renamed) {
      Of(dir).Release(from);
      Of(dir).Hold(to);
    }
    return renamed;
  }
  const TRoot& Root() const { return root_; }

 private:
  const TRoot& root_;
  std::map<std::string, TFolderNames> names_;
};

// The entry itself at rel below the root (a link is a link).
bool Stat(const TRoot& root, const std::string& rel, platform::FileStatus& status) {
  return bool(root.handle->Stat(rel, status));
}

bool Exists(const TRoot& root, const std::string& rel) {
  platform::FileStatus status;
  return Stat(root, rel, status);
}

// "--" + name in dir, or with one "-" more while that is taken; empty when
// even the longest is.
std::string DashedName(TFolderNames& names, const std::string& name) {
  std::string dashed = "--" + name;
  while (dashed.size() <= kMaxNameBytes && names.Held(dashed)) dashed = "-" + dashed;
  return dashed.size() <= kMaxNameBytes ? dashed : std::string();
}

// Frees the name in dir for a file of the run: a file or link (of any case)
// holding it steps aside to its dashed name, in the same folder of the tree.
// A folder holding it stays. True when the name is free.
bool FreeName(TTreeNames& tree, const std::string& dir, const std::string& name, TResult& result) {
  TFolderNames& names = tree.Of(dir);
  const std::string holder = names.Spelling(name);
  if (holder.empty()) return true;
  platform::FileStatus status;
  if (!Stat(tree.Root(), Below(dir, holder), status) || status.isDirectory) return false;
  const std::string dashed = DashedName(names, holder);
  if (dashed.empty() || !tree.Rename(dir, holder, dashed)) return false;
  result.displaced.push_back(StrFunc::IncludeBackslash(tree.Root().path) + Below(dir, dashed));
  return true;
}

std::string Full(const TRoot& root, const std::string& rel) {
  return StrFunc::IncludeBackslash(root.path) + rel;
}

// Renames a file under its temporary name to its new name in its folder.
// When that cannot be, it goes back to its old name, or, when a file of the
// run holds that by now, to the old (or, without one, the new) name with
// dashes: never does it stay under a temporary name another run could not
// finish. Each of those is reported.
bool PutInPlace(TTreeNames& tree, const std::string& dir, const std::string& temp,
                const std::string& newName, const std::string& oldName, TResult& result) {
  if (FreeName(tree, dir, newName, result) && tree.Rename(dir, temp, newName)) return true;
  TFolderNames& names = tree.Of(dir);
  if (!oldName.empty() && !names.Held(oldName) && tree.Rename(dir, temp, oldName)) {
    result.failed.push_back(Full(tree.Root(), Below(dir, oldName)));
    return false;
  }
  const std::string dashed = DashedName(names, oldName.empty() ? newName : oldName);
  const bool aside = !dashed.empty() && tree.Rename(dir, temp, dashed);
  result.failed.push_back(Full(tree.Root(), Below(dir, aside ? dashed : temp)));
  return false;
}

std::string TempRel(const TRename& r, const std::string& tag) {
  return Below(DirOf(r.rel), TempName(r.newName, tag));
}

// The second pass over the journal's renames whose temporary names exist.
void SecondPass(const TRoot& root, const TJournal& journal, const TProgress& progress, int position,
                int maximum, TResult& result, int& placed) {
  TTreeNames tree(root);
  for (const TRename& r : journal.renames) {
    const std::string dir = DirOf(r.rel);
    if (Exists(root, TempRel(r, journal.tag)) &&
        PutInPlace(tree, dir, TempName(r.newName, journal.tag), r.newName, StrFunc::ExtractName(r.rel),
                   result))
      ++placed;
    if (progress) progress(++position, maximum);
  }
}

// The first pass: every file of the journal not yet under its temporary
// name goes there. Only a journal in its first pass may do this: until the
// second, no file of the run holds another's old name.
void FirstPass(const TRoot& root, const TJournal& journal, const TProgress& progress, int& position,
               int maximum, TResult& result) {
  for (const TRename& r : journal.renames) {
    const std::string temp = TempRel(r, journal.tag);
    platform::FileStatus status;
    const platform::FileResult found = root.handle->Stat(r.rel, status);
    // A file gone is a stopped run's; one that cannot be reached (a folder
    // on the way swapped for a link) is told.
    if (!Exists(root, temp) && (found ? !root.handle->RenameNoReplace(r.rel, temp)
                                      : found.error != platform::FileError::kMissing))
      result.failed.push_back(r.path);
    if (progress) progress(++position, maximum);
  }
}

// Brings every temporary name of a journal in its first pass back to its
// old name: all old names are free then.
void TakeBack(const TRoot& root, const TJournal& journal) {
  for (const TRename& r : journal.renames) {
    const std::string temp = TempRel(r, journal.tag);
    if (Exists(root, temp)) root.handle->RenameNoReplace(temp, r.rel);
  }
}

// The passes a journal still needs, and the journal's removal.
void RunJournal(const TRoot& root, TJournal journal, const TProgress& progress, TResult& result,
                int& placed) {
  const int maximum = 2 * static_cast<int>(journal.renames.size());
  int position = 0;
  if (journal.pass == 1) {
    FirstPass(root, journal, progress, position, maximum, result);
    journal.pass = 2;
    if (!WriteJournal(root, journal)) {
      // Without the record of the second pass a stop there could not be
      // finished: the run is taken back.
      TakeBack(root, journal);
      RemoveJournal(root);
      result.refusal = Refused(NotRecorded(root.path));
      return;
    }
  } else {
    position = maximum / 2;
  }
  SecondPass(root, journal, progress, position, maximum, result, placed);
  RemoveJournal(root);
}

std::string TargetOf(const TRename& r) { return Below(DirOf(r.rel), r.newName); }

bool IsFolder(const TRoot& root, const std::string& rel) {
  platform::FileStatus status;
  return Stat(root, rel, status) && status.isDirectory;
}

// Leaves out, and reports, the files whose new names folders hold, and the
// files whose new names those keep, and so on: a chain of a shift keeps its
// names rather than pushing one of its files aside.
void LeaveOutBlocked(const TRoot& root, std::vector<TRename>& renames, TResult& result) {
  std::unordered_map<std::string, size_t> byTarget;
  for (size_t i = 0; i < renames.size(); ++i)
    byTarget.emplace(StrFunc::UpperCaseCz(TargetOf(renames[i])), i);
  TTreeNames tree(root);
  std::vector<bool> kept(renames.size(), false);
  std::vector<size_t> waiting;
  for (size_t i = 0; i < renames.size(); ++i) {
    const std::string dir = DirOf(renames[i].rel);
    const std::string holder = tree.Of(dir).Spelling(renames[i].newName);
    if (holder.empty() || !IsFolder(root, Below(dir, holder))) continue;
    kept[i] = true;
    waiting.push_back(i);
  }
  while (!waiting.empty()) {
    const auto next = byTarget.find(StrFunc::UpperCaseCz(renames[waiting.back()].rel));
    waiting.pop_back();
    if (next == byTarget.end() || kept[next->second]) continue;
    kept[next->second] = true;
    waiting.push_back(next->second);
  }
  for (size_t i = 0; i < renames.size(); ++i)
    if (kept[i]) result.failed.push_back(renames[i].path);
  size_t i = 0;
  std::erase_if(renames, [&](const TRename&) { return kept[i++]; });
}

// True when a folder on the way to dir (below the root) is a gallery's
// output folder.
bool InGallery(const TRoot& root, const std::string& dir) {
  for (size_t end = dir.find('/'); !dir.empty(); end = dir.find('/', end + 1)) {
    if (OwnFiles::IsGalleryFolder(Full(root, dir.substr(0, end)))) return true;
    if (end == std::string::npos) return false;
  }
  return false;
}

// Leaves out of a stopped run's journal, refused, the lines whose files
// stand in a gallery's output folder, or whose names hold anything but a
// file of the user's (a folder, a link).
void KeepFileLines(const TRoot& root, TJournal& journal) {
  const auto fileOrNothing = [&](const std::string& rel) {
    platform::FileStatus status;
    const platform::FileResult found = root.handle->Stat(rel, status);
    if (!found) return found.error == platform::FileError::kMissing;
    return status.isRegular && !status.isLink;
  };
  std::erase_if(journal.renames, [&](const TRename& r) {
    const std::string dir = DirOf(r.rel);
    if (!InGallery(root, dir) && fileOrNothing(r.rel) &&
        fileOrNothing(TempRel(r, journal.tag)))
      return false;
    journal.refused.push_back(r.rel + " -> " + r.newName);
    return true;
  });
}

}  // namespace

bool RenameInTwoPasses(const TRoot& root, std::vector<TRename> renames, const TProgress& progress,
                       TResult& result) {
  LeaveOutBlocked(root, renames, result);
  if (renames.empty()) return true;
  TJournal journal{RandomTag(), 1, std::move(renames), {}};
  if (!WriteJournal(root, journal)) {
    result.refusal = Refused(NotRecorded(root.path));
    return false;
  }
  RunJournal(root, std::move(journal), progress, result, result.renamed);
  return result.refusal.text.empty();
}

bool FinishJournal(const TRoot& root, TResult& result) {
  TJournal journal;
  switch (ReadJournal(root, journal)) {
    case TJournalRead::kNone:
      return false;
    case TJournalRead::kDamaged:
      result.refusal = Refused(Language::GetText(kTextJournalUnreadable) + "\n" +
                               JournalPath(root.path) + "\n" + Language::GetText(kTextNothingRenamed));
      return true;
    case TJournalRead::kRead:
      break;
  }
  KeepFileLines(root, journal);
  result.refused = std::move(journal.refused);
  result.interrupted = true;
  result.exact = true;
  RunJournal(root, std::move(journal), {}, result, result.finished);
  return true;
}

namespace {

// The temporary names left in the folder rel of the tree, with the names
// they carry.
std::vector<std::pair<std::string, std::string>> Leftovers(const TRoot& root, const std::string& rel) {
  std::vector<std::pair<std::string, std::string>> found;
  platform::Folder inner;
  const platform::Folder* folder = root.handle.get();
  if (!rel.empty()) folder = inner.OpenChild(*root.handle, rel) ? &inner : nullptr;
  std::vector<platform::DirEntry> entries;
  if (folder == nullptr || !FolderListing::ListSorted(*folder, entries)) return found;
  for (const platform::DirEntry& e : entries) {
    std::string newName;
    if (e.status.isRegular && !e.status.isLink && FromTempName(e.name, newName))
      found.emplace_back(e.name, newName);
  }
  return found;
}

}  // namespace

bool HasLeftovers(const TRoot& root, const std::string& rel) { return !Leftovers(root, rel).empty(); }

void FinishLeftovers(const TRoot& root, const std::string& rel, TResult& result) {
  TTreeNames tree(root);
  for (const auto& [temp, newName] : Leftovers(root, rel))
    if (PutInPlace(tree, rel, temp, newName, "", result)) ++result.finished;
}

}  // namespace edit_speccislovani::detail
