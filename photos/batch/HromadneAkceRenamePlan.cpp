// The two-pass rename of a plan and its journal, a text file in the folder:
//   Quillmarsh batch rename
//   pass <1|2>
//   <name now> TAB <temporary name> TAB <new name>     (one line per file)
// with its fields escaped (photos/WorkJournal.h). It is replaced whole at
// each pass (platform::Folder::Replace), so it always holds one pass's plan
// or the next's, and removed after the last rename. Every name is one of
// the folder's, reached through its handle.
#include "photos/batch/HromadneAkceRenamePlan.h"

#include <cerrno>

#include "foundation/StrFunc.h"
#include "foundation/WorkNames.h"
#include "photos/FileProblem.h"
#include "photos/FolderListing.h"
#include "photos/WorkJournal.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "platform/FileSystem.h"
#include "platform/TextLines.h"

namespace HromadneAkce {

namespace {

constexpr char kMagic[] = "Quillmarsh batch rename";
constexpr char kPass[] = "pass ";
constexpr char kJournalName[] = "-batch-rename";
// A journal for a million photos.
constexpr size_t kMaxJournalBytes = size_t{512} << 20;

std::string JournalName() { return std::string(WorkNames::kMark) + kJournalName; }

struct TJournal {
  int pass = 1;
  std::vector<TPlannedRename> renames;
  // Lines refused on reading, escaped.
  std::vector<std::string> refused;
};

platform::FileResult WriteJournal(const platform::Folder& folder, const TJournal& journal) {
  std::vector<std::string> lines = {kMagic, kPass + std::to_string(journal.pass)};
  lines.reserve(lines.size() + journal.renames.size());
  for (const TPlannedRename& r : journal.renames)
    lines.push_back(WorkJournal::EscapeField(r.from) + "\t" + WorkJournal::EscapeField(r.temp) +
                    "\t" + WorkJournal::EscapeField(r.to));
  return folder.Replace(JournalName(), platform::JoinLines(lines));
}

// The temporary name a run gives a file now named from: from itself when it
// is one already, else from + kTempSuffix once to three times.
bool IsTemporaryNameOf(const std::string& from, const std::string& temp) {
  if (StandingName(from) != from) return temp == from;
  std::string name = from;
  for (int i = 0; i < kMaxTempSuffixes; ++i) {
    name += kTempSuffix;
    if (temp == name) return true;
  }
  return false;
}

// The names of a line are those a run gives: never a way out of the folder,
// a file that is no photo, or a name no run writes.
bool IsRunLine(const TPlannedRename& r) {
  return IsMediaName(r.from) && IsMediaName(r.to) && StandingName(r.to) == r.to &&
         IsTemporaryNameOf(r.from, r.temp);
}

std::string Shown(const TPlannedRename& r) {
  return WorkJournal::EscapeField(r.from) + " -> " + WorkJournal::EscapeField(r.to);
}

// One line of the journal: three escaped fields.
bool ParseRename(const std::string& line, TPlannedRename& rename) {
  const size_t first = line.find('\t');
  const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
  return second != std::string::npos &&
         WorkJournal::UnescapeField(line.substr(0, first), rename.from) &&
         WorkJournal::UnescapeField(line.substr(first + 1, second - first - 1), rename.temp) &&
         WorkJournal::UnescapeField(line.substr(second + 1), rename.to);
}

enum class TJournalRead { kNone, kRead, kDamaged };

TJournalRead ReadJournal(const platform::Folder& folder, TJournal& journal) {
  std::string bytes;
  const platform::FileResult read = folder.ReadWhole(JournalName(), kMaxJournalBytes, bytes);
  if (read.error == platform::FileError::kMissing) return TJournalRead::kNone;
  if (!read) return TJournalRead::kDamaged;
  const std::vector<std::string> lines = platform::SplitLines(bytes);
  if (lines.size() < 2 || lines[0] != kMagic || (lines[1] != "pass 1" && lines[1] != "pass 2"))
    return TJournalRead::kDamaged;
  journal.pass = lines[1].back() - '0';
  for (size_t i = 2; i < lines.size(); ++i) {
    TPlannedRename rename;
    if (!ParseRename(lines[i], rename)) return TJournalRead::kDamaged;
    if (IsRunLine(rename))
      journal.renames.push_back(std::move(rename));
    else
      journal.refused.push_back(Shown(rename));
  }
  return TJournalRead::kRead;
}

std::string In(const std::string& folder, const std::string& name) {
  return StrFunc::IncludeBackslash(folder) + name;
}

// The entry itself of that exact name (a link is not followed).
bool Exists(const platform::Folder& folder, const std::string& name) {
  platform::FileStatus status;
  return bool(folder.Stat(name, status));
}

// Nothing but a regular file itself, or nothing at all, stands at name.
bool FileOrNothing(const platform::Folder& folder, const std::string& name) {
  platform::FileStatus status;
  return !folder.Stat(name, status) || (status.isRegular && !status.isLink);
}

// Leaves out of a stopped run's journal the lines whose names hold anything
// but a file of the user's (a folder, a link): refused.
void KeepFileLines(const platform::Folder& folder, TJournal& journal) {
  std::erase_if(journal.renames, [&](const TPlannedRename& r) {
    if (FileOrNothing(folder, r.from) && FileOrNothing(folder, r.temp)) return false;
    journal.refused.push_back(Shown(r));
    return true;
  });
}

// A journal there does not read; one missing could not be written.
void FailJournal(TFailures& failures, const platform::Folder& folder, const std::string& path,
                 platform::FileResult why = {}) {
  const std::string journal = RenameJournalPath(path);
  const FileProblem::TProblem problem =
      !why ? FileProblem::Of(why.error) : FileProblem::TProblem::kNone;
  failures.push_back({TFailureKind::JournalFailed, journal, {},
                      Exists(folder, JournalName()) ? FileProblem::TProblem::kNone : problem});
}

// The path under which name is found in folder, in the letter case it has
// on disk; the path of name itself when it is missing.
std::string OnDisk(const TRenamePlan& plan, const std::string& name) {
  const std::string found = FolderListing::NameOnDisk(*plan.handle, "", name);
  return In(plan.folder, found.empty() ? name : found);
}

// The progress of one pass: a step per file of the plan, then the steps
// left for the files that keep their names.
class TPassSteps {
 public:
  TPassSteps(TProgress* progress, size_t steps) : progress_(progress), left_(steps) {}
  ~TPassSteps() {
    while (progress_ != nullptr && left_ > 0) Step();
  }
  TPassSteps(const TPassSteps&) = delete;
  TPassSteps& operator=(const TPassSteps&) = delete;
  void Step() {
    if (progress_ == nullptr || left_ == 0) return;
    progress_->Step();
    --left_;
  }

 private:
  TProgress* progress_;
  size_t left_;
};

// Every file of the plan not yet under its temporary name goes there; until
// the second pass no file of the plan holds another's old name. A stopped
// run's journal is finished by what stands on disk; a fresh plan knows.
void FirstPass(const TRenamePlan& plan, TJournal& journal, bool finishing, TPassSteps&& steps,
               TFailures& failures) {
  const platform::Folder& folder = *plan.handle;
  for (TPlannedRename& r : journal.renames) {
    steps.Step();
    r.atTemp = r.from == r.temp;
    if (r.atTemp || (finishing && (Exists(folder, r.temp) || !Exists(folder, r.from)))) continue;
    const platform::FileResult renamed = folder.RenameNoReplace(r.from, r.temp);
    r.atTemp = bool(renamed);
    if (!r.atTemp)
      failures.push_back({TFailureKind::RenameFailed, In(plan.folder, r.from), In(plan.folder, r.temp),
                          FileProblem::Of(renamed.error)});
  }
}

// Brings every file of a first pass back to its old name.
void TakeBack(const platform::Folder& folder, const TJournal& journal) {
  for (const TPlannedRename& r : journal.renames)
    if (r.from != r.temp && Exists(folder, r.temp)) folder.RenameNoReplace(r.temp, r.from);
}

// A file under its temporary name takes its new name; when that cannot be,
// it goes back to its old name, or stays where it is when that is taken too.
// names: the folder's names now, kept up to date.
bool PutInPlace(const TRenamePlan& plan, const TPlannedRename& r, TFolderNames& names,
                TFailures& failures) {
  const platform::Folder& folder = *plan.handle;
  const std::string standing = In(plan.folder, StandingName(r.from));
  // A name held in another letter case is taken as well.
  const platform::FileResult renamed = names.Held(r.to)
                                           ? platform::Refused(platform::FileError::kExists)
                                           : folder.RenameNoReplace(r.temp, r.to);
  if (renamed) {
    names.Release(r.temp);
    names.Hold(r.to);
    return true;
  }
  if (renamed.error == platform::FileError::kExists)
    failures.push_back({TFailureKind::NameTaken, standing, OnDisk(plan, r.to)});
  else
    failures.push_back({TFailureKind::RenameFailed, standing, In(plan.folder, r.to),
                        FileProblem::Of(renamed.error)});
  if (r.from != r.temp && !names.Held(r.from) && folder.RenameNoReplace(r.temp, r.from)) {
    names.Release(r.temp);
    names.Hold(r.from);
    return false;
  }
  failures.push_back({TFailureKind::TemporaryNameLeft, In(plan.folder, r.temp), standing});
  return false;
}

void SecondPass(const TRenamePlan& plan, TJournal& journal, bool finishing, TPassSteps&& steps,
                TFailures& failures) {
  TFolderNames names;
  names.List(*plan.handle);
  for (TPlannedRename& r : journal.renames) {
    steps.Step();
    if (finishing ? Exists(*plan.handle, r.temp) : r.atTemp)
      r.done = PutInPlace(plan, r, names, failures);
  }
}

// The passes a journal still needs and its removal, each pass stepping the
// progress (when there is one) steps times. Finishing a stopped run, only
// what stands on disk tells how far it came.
void RunJournal(const TRenamePlan& plan, TJournal& journal, bool finishing, TProgress* progress,
                size_t steps, TFailures& failures) {
  const platform::Folder& folder = *plan.handle;
  if (journal.pass == 1) {
    FirstPass(plan, journal, finishing, TPassSteps(progress, steps), failures);
    journal.pass = 2;
    if (const platform::FileResult written = WriteJournal(folder, journal); !written) {
      // Without the record of the second pass a stop there could not be
      // finished as planned.
      TakeBack(folder, journal);
      folder.RemoveFile(JournalName());
      FailJournal(failures, folder, plan.folder, written);
      const TPassSteps secondPass(progress, steps);
      return;
    }
  }
  SecondPass(plan, journal, finishing, TPassSteps(progress, steps), failures);
  folder.RemoveFile(JournalName());
}

// name + kTempSuffix (up to three of them) when free, the name itself when
// it is a temporary name already, else "".
std::string FreeTemporaryName(const std::string& name, const TFolderNames& held) {
  if (StandingName(name) != name) return name;
  std::string temp = name;
  for (int i = 0; i < kMaxTempSuffixes; ++i) {
    temp += kTempSuffix;
    if (!held.Held(temp)) return temp;
  }
  return std::string();
}

}  // namespace

void TFolderNames::List(const platform::Folder& folder) {
  held_.clear();
  std::vector<std::string> names;
  folder.ListNames(names);
  for (const std::string& name : names) Hold(name);
}

bool TFolderNames::Held(const std::string& name) const {
  return held_.count(StrFunc::UpperCaseCz(name)) != 0;
}

std::string TFolderNames::Spelling(const std::string& name) const {
  const auto it = held_.find(StrFunc::UpperCaseCz(name));
  return it == held_.end() ? std::string() : it->second.first;
}

void TFolderNames::Hold(const std::string& name) {
  auto& [spelling, count] = held_[StrFunc::UpperCaseCz(name)];
  if (count++ == 0) spelling = name;
}

void TFolderNames::Release(const std::string& name) {
  const auto it = held_.find(StrFunc::UpperCaseCz(name));
  if (it != held_.end() && --it->second.second <= 0) held_.erase(it);
}

std::vector<std::string> TFolderNames::HeldNames() const {
  std::vector<std::string> names;
  names.reserve(held_.size());
  for (const auto& [upper, held] : held_) names.push_back(held.first);
  return names;
}

std::vector<std::string> TakeTemporaryNames(const std::vector<std::string>& names,
                                            TFolderNames& held) {
  std::vector<std::string> temps;
  temps.reserve(names.size());
  for (const std::string& name : names) {
    temps.push_back(FreeTemporaryName(name, held));
    if (!temps.back().empty() && temps.back() != name) held.Hold(temps.back());
  }
  for (size_t i = 0; i < names.size(); ++i) {
    held.Release(names[i]);
    if (!temps[i].empty() && temps[i] != names[i]) held.Release(temps[i]);
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (temps[i].empty()) held.Hold(names[i]);
  return temps;
}

std::string KeptName(const std::string& name, TFolderNames& held) {
  const std::string standing = StandingName(name);
  const std::string kept = standing != name && !held.Held(standing) ? standing : name;
  held.Hold(kept);
  return kept;
}

void RunPlan(TRenamePlan& plan, size_t stepsPerPass, TProgress& progress, TFailures& failures) {
  TJournal journal{1, std::move(plan.renames), {}};
  if (!journal.renames.empty() && !plan.handle) {
    FailJournal(failures, platform::Folder(), plan.folder, platform::Failed(ENOENT));
    journal.renames.clear();
  } else if (!journal.renames.empty()) {
    if (const platform::FileResult written = WriteJournal(*plan.handle, journal); !written) {
      FailJournal(failures, *plan.handle, plan.folder, written);
      journal.renames.clear();
    }
  }
  if (journal.renames.empty()) {
    for (size_t i = 0; i < 2 * stepsPerPass; ++i) progress.Step();
  } else {
    RunJournal(plan, journal, false, &progress, stepsPerPass, failures);
  }
  plan.renames = std::move(journal.renames);
}

bool HoldsStoppedRun(const platform::Folder& folder) { return Exists(folder, JournalName()); }

void FinishStoppedRun(const TFolderHandle& handle, const std::string& path, TFailures& failures,
                      std::vector<std::string>& refused) {
  if (!handle) return;
  TJournal journal;
  switch (ReadJournal(*handle, journal)) {
    case TJournalRead::kNone:
      return;
    case TJournalRead::kDamaged:
      return FailJournal(failures, *handle, path);
    case TJournalRead::kRead:
      break;
  }
  KeepFileLines(*handle, journal);
  for (const std::string& line : journal.refused)
    refused.push_back(WorkJournal::EscapeField(In(path, "")) + "  " + line);
  const TRenamePlan plan{path, handle, {}};
  RunJournal(plan, journal, true, nullptr, 0, failures);
}

std::string RenameJournalPath(const std::string& folder) { return In(folder, JournalName()); }

}  // namespace HromadneAkce
