/*
 * Writes, reads and removes a rename run's journal through the photo folder's handle. WriteJournal
 * lays out the header line, the pass line, then gallery, shared and rename lines with every field
 * escaped. ReadJournal checks the two header lines, then sorts each tab-split line by its first
 * field into galleries, shared names, renames or refused lines. IsPhotoName is the filter that
 * keeps the journal's names to photo files of the folder itself.
 */
#include "gallery/rename/PhotoRenameJournal.h"

#include <algorithm>

#include "foundation/StrFunc.h"
#include "foundation/WorkNames.h"
#include "gallery/rename/PhotoRename.h"
#include "photos/PhotoList.h"
#include "photos/WorkJournal.h"
#include "platform/TextLines.h"

namespace PhotoRename::detail {

namespace {

constexpr char kMagic[] = "Quillmarsh rename";
constexpr char kPass[] = "pass ";
constexpr char kGallery[] = "gallery";
constexpr char kShared[] = "shared";
// A journal for a million photos.
constexpr size_t kMaxJournalBytes = size_t{512} << 20;

// Splits at the first tab; a line without one, or with a field that does not unescape, gives
// false, which makes ReadJournal call the whole journal damaged.
bool SplitFields(const std::string& line, std::string& first, std::string& second) {
  const size_t tab = line.find('\t');
  return tab != std::string::npos && WorkJournal::UnescapeField(line.substr(0, tab), first) &&
         WorkJournal::UnescapeField(line.substr(tab + 1), second);
}

// A refused line as the user is told of it, escaped so that no control
// byte reaches a message.
std::string Shown(const std::string& first, const std::string& second) {
  // A shared line has only one name of interest, so only that name is shown; any other line shows
  // as "first -> second".
  if (first == kShared) return WorkJournal::EscapeField(second);
  return WorkJournal::EscapeField(first) + " -> " + WorkJournal::EscapeField(second);
}

}  // namespace

bool IsPhotoName(const std::string& name) {
  // The control-byte test casts to unsigned, so bytes 0x00 to 0x1F and 0x7F fail while UTF-8 bytes
  // of 0x80 and above pass.
  return !name.empty() && name[0] != '.' && name.find(WorkNames::kMark) == std::string::npos &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }) &&
         PhotoList::IsListedName(name);
}

std::string JournalPath(const std::string& folder) { return StrFunc::IncludeBackslash(folder) + kJournalName; }

platform::FileResult WriteJournal(const platform::Folder& folder, const TJournal& journal) {
  // The pass is written as one digit after kPass, such as "pass 2", the form ReadJournal accepts.
  std::vector<std::string> lines = {kMagic, kPass + std::to_string(journal.Pass)};
  for (const std::string& gallery : journal.Galleries)
    lines.push_back(std::string(kGallery) + "\t" + WorkJournal::EscapeField(gallery));
  for (const std::string& name : journal.Shared)
    lines.push_back(std::string(kShared) + "\t" + WorkJournal::EscapeField(name));
  for (const auto& [from, to] : journal.Renames)
    lines.push_back(WorkJournal::EscapeField(from) + "\t" + WorkJournal::EscapeField(to));
  return folder.Replace(kJournalName, platform::JoinLines(lines));
}

TJournalRead ReadJournal(const platform::Folder& folder, TJournal& journal) {
  journal = TJournal();
  std::string bytes;
  const platform::FileResult read = folder.ReadWhole(kJournalName, kMaxJournalBytes, bytes);
  // Only a missing journal means no stopped run; every other failed read is kDamaged.
  if (read.error == platform::FileError::kMissing) return TJournalRead::kNone;
  if (!read) return TJournalRead::kDamaged;
  const std::vector<std::string> lines = platform::SplitLines(bytes);
  // sizeof kPass counts the trailing zero byte, so the pass line must be exactly kPass plus one
  // character, and that character must be 1 to 3: "pass 12" or "pass x" is damaged.
  if (lines.size() < 2 || lines[0] != kMagic || lines[1].size() != sizeof kPass ||
      lines[1].compare(0, sizeof kPass - 1, kPass) != 0 || lines[1].back() < '1' || lines[1].back() > '3')
    return TJournalRead::kDamaged;
  journal.Pass = lines[1].back() - '0';
  for (size_t i = 2; i < lines.size(); ++i) {
    std::string first, second;
    // One malformed line makes the whole journal kDamaged.
    if (!SplitFields(lines[i], first, second)) return TJournalRead::kDamaged;
    // Old names are photo names, never "gallery" or "shared".
    if (first == kGallery) {
      // Gallery paths are taken as written; nothing here checks them.
      journal.Galleries.push_back(second);
    } else if (first == kShared && IsPhotoName(second)) {
      journal.Shared.push_back(second);
    } else if (IsPhotoName(first) && IsPhotoName(second)) {
      // Both names must pass IsPhotoName, or the line is refused.
      journal.Renames.emplace_back(first, second);
    } else {
      journal.Refused.push_back(Shown(first, second));
    }
  }
  return TJournalRead::kRead;
}

platform::FileResult RemoveJournal(const platform::Folder& folder) { return folder.RemoveFile(kJournalName); }

}  // namespace PhotoRename::detail
