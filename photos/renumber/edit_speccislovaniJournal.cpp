// The journal of a special renumbering run: a text file in the run's root,
//   Quillmarsh renumbering
//   pass <1|2>
//   tag <the four hexadecimal digits of the temporary names>
//   <path relative to the root> TAB <new name>     (one line per rename)
// with its fields escaped (photos/WorkJournal.h). It is replaced whole
// through the root's handle (platform::Folder::Replace), so it always holds
// one pass's plan or the next's.
#include <algorithm>
#include <string_view>

#include "foundation/StrFunc.h"
#include "foundation/WorkNames.h"
#include "photos/OwnFiles.h"
#include "photos/WorkJournal.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "photos/renumber/edit_speccislovaniInternal.h"
#include "platform/TextLines.h"

namespace edit_speccislovani::detail {

namespace {

constexpr char kMagic[] = "Quillmarsh renumbering";
constexpr char kPass[] = "pass ";
constexpr char kTag[] = "tag ";
// Beside the tree's photos, marked as the program's own.
constexpr char kJournalName[] = "-renumber";
// A journal for a million renames.
constexpr size_t kMaxJournalBytes = size_t{512} << 20;

std::string JournalName() { return std::string(WorkNames::kMark) + kJournalName; }

// A photo's own name, as a run gives it: no temporary suffix.
bool IsPhotoName(const std::string& name) {
  return HromadneAkce::IsMediaName(name) && HromadneAkce::StandingName(name) == name &&
         IsRunName(name);
}

// A folder of the tree a run walks into: plain names, none the program's own.
bool IsRunFolder(const std::string& rel) {
  if (rel.empty()) return true;
  if (platform::PathError(rel) != platform::FileError::kNone) return false;
  size_t start = 0;
  for (size_t end = rel.find('/');; end = rel.find('/', start)) {
    if (OwnFiles::IsOwnFolder(rel.substr(start, end - start))) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// The line renames a photo of the tree to a photo name of the same kind.
bool IsRunLine(const std::string& rel, const std::string& name) {
  const std::string old = StrFunc::ExtractName(rel);
  return platform::PathError(rel) == platform::FileError::kNone &&
         IsRunFolder(StrFunc::ExcludeBackslash(StrFunc::ExtractDir(rel))) && IsPhotoName(old) &&
         IsPhotoName(name) && StrFunc::ExtractExt(old) == StrFunc::ExtractExt(name);
}

// One line: false when it does not parse at all.
bool ParseRename(const TRoot& root, const std::string& line, TRename& rename, bool& taken) {
  const size_t tab = line.find('\t');
  std::string rel, name;
  if (tab == std::string::npos || !WorkJournal::UnescapeField(line.substr(0, tab), rel) ||
      !WorkJournal::UnescapeField(line.substr(tab + 1), name))
    return false;
  rename = {StrFunc::IncludeBackslash(root.path) + rel, rel, name};
  taken = IsRunLine(rel, name);
  return true;
}

}  // namespace

std::string JournalPath(const std::string& root) {
  return StrFunc::IncludeBackslash(root) + JournalName();
}

bool WriteJournal(const TRoot& root, const TJournal& journal) {
  std::vector<std::string> lines = {kMagic, kPass + std::to_string(journal.pass),
                                    kTag + journal.tag};
  lines.reserve(lines.size() + journal.renames.size());
  for (const TRename& r : journal.renames)
    lines.push_back(WorkJournal::EscapeField(r.rel) + "\t" + WorkJournal::EscapeField(r.newName));
  return root.handle && root.handle->Replace(JournalName(), platform::JoinLines(lines));
}

TJournalRead ReadJournal(const TRoot& root, TJournal& journal) {
  journal = TJournal();
  std::string bytes;
  if (!root.handle) return TJournalRead::kNone;
  const platform::FileResult read = root.handle->ReadWhole(JournalName(), kMaxJournalBytes, bytes);
  if (read.error == platform::FileError::kMissing) return TJournalRead::kNone;
  if (!read) return TJournalRead::kDamaged;
  const std::vector<std::string> lines = platform::SplitLines(bytes);
  if (lines.size() < 3 || lines[0] != kMagic || (lines[1] != "pass 1" && lines[1] != "pass 2") ||
      lines[2].rfind(kTag, 0) != 0)
    return TJournalRead::kDamaged;
  journal.pass = lines[1].back() - '0';
  journal.tag = lines[2].substr(sizeof kTag - 1);
  if (journal.tag.size() != 4 ||
      journal.tag.find_first_not_of("0123456789ABCDEF") != std::string::npos)
    return TJournalRead::kDamaged;
  for (size_t i = 3; i < lines.size(); ++i) {
    TRename rename;
    bool taken = false;
    if (!ParseRename(root, lines[i], rename, taken)) return TJournalRead::kDamaged;
    if (taken)
      journal.renames.push_back(std::move(rename));
    else
      journal.refused.push_back(WorkJournal::EscapeField(rename.rel) + " -> " +
                                WorkJournal::EscapeField(rename.newName));
  }
  return TJournalRead::kRead;
}

bool HoldsJournal(const TRoot& root) {
  platform::FileStatus status;
  return root.handle && root.handle->Stat(JournalName(), status);
}

bool RemoveJournal(const TRoot& root) {
  return root.handle && root.handle->RemoveFile(JournalName());
}

}  // namespace edit_speccislovani::detail
