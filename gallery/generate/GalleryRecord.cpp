#include "gallery/generate/GalleryRecord.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "foundation/ContentHash.h"
#include "gallery/generate/GalleryLayout.h"
#include "photos/WorkJournal.h"
#include "platform/TextLines.h"

namespace GalleryRecord {

namespace {

constexpr char kMagic[] = "Quillmarsh gallery";
// A record of a million photos' files; a larger file is no record.
constexpr size_t kMaxRecordBytes = size_t{512} << 20;
// The longest file name the file systems take.
constexpr size_t kMaxNameBytes = 255;
// The longest size a proof holds: 18 digits stay below 2^63.
constexpr size_t kMaxSizeDigits = 18;
// Fields of a line: unproved, and with its proof.
constexpr size_t kUnprovedFields = 2, kProvedFields = 4, kMadeFields = 5;
constexpr size_t kMaxMadeBytes = 80;

bool IsSubfolder(const std::string& folder) {
  return std::any_of(std::begin(GalleryLayout::kSubfolders), std::end(GalleryLayout::kSubfolders),
                     [&folder](const char* sub) { return folder == sub; });
}

// A name the generator gives a file of a subfolder: no way out of it.
bool IsFileName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameBytes && name[0] != '.' &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

bool ParseSize(const std::string& text, int64_t& size) {
  if (text.empty() || text.size() > kMaxSizeDigits || (text.size() > 1 && text[0] == '0') ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  size = std::stoll(text);
  return true;
}

// Adds one line to record; false when it is no line of a record.
bool ParseLine(const std::string& line, TRecord& record) {
  const std::vector<std::string> fields = Fields(line);
  if (fields.size() != kUnprovedFields && fields.size() != kProvedFields && fields.size() != kMadeFields)
    return false;
  std::string name;
  if (!IsSubfolder(fields[0]) || !WorkJournal::UnescapeField(fields[1], name) || !IsFileName(name))
    return false;
  TEntry& entry = record[Key(fields[0], name)];
  if (fields.size() == kUnprovedFields) {
    entry.Unproved = true;
    return true;
  }
  TProof proof;
  if (!ParseSize(fields[2], proof.Size) || !ContentHash::IsHash(fields[3])) return false;
  proof.Hash = fields[3];
  if (fields.size() == kMadeFields) {
    if (!IsMadeText(fields[4])) return false;
    proof.Made = fields[4];
  }
  entry.Proofs.push_back(std::move(proof));
  return true;
}

// Drops each proof that repeats one before it. A set, not a search per line:
// a record from disk may give one file any number of lines.
void DropRepeats(std::vector<TProof>& proofs) {
  if (proofs.size() < 2) return;
  std::set<std::pair<int64_t, std::string>> seen;
  std::vector<TProof> kept;
  for (TProof& proof : proofs)
    if (seen.emplace(proof.Size, proof.Hash).second) kept.push_back(std::move(proof));
  proofs = std::move(kept);
}

// The record's bytes; false for a key the reader would refuse, so that no
// record is written that cannot be read back.
bool Bytes(const TRecord& record, std::string& bytes) {
  std::vector<std::string> lines = {kMagic};
  for (const auto& [key, entry] : record) {
    std::string folder, name;
    if (!SplitKey(key, folder, name) || !IsSubfolder(folder) || !IsFileName(name)) return false;
    const std::string head = folder + "\t" + WorkJournal::EscapeField(name);
    for (const TProof& proof : entry.Proofs) {
      if (proof.Size < 0 || !ContentHash::IsHash(proof.Hash) || (!proof.Made.empty() && !IsMadeText(proof.Made)))
        return false;
      lines.push_back(head + "\t" + std::to_string(proof.Size) + "\t" + proof.Hash +
                      (proof.Made.empty() ? std::string() : "\t" + proof.Made));
    }
    if (entry.Unproved) lines.push_back(head);
  }
  bytes = platform::JoinLines(lines);
  return true;
}

}  // namespace

TProof ProofOf(std::string_view bytes) {
  TProof proof;
  proof.Size = static_cast<int64_t>(bytes.size());
  proof.Hash = ContentHash::Of(bytes);
  return proof;
}

bool IsMadeText(std::string_view text) {
  return !text.empty() && text.size() <= kMaxMadeBytes &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == ':'; });
}

bool TEntry::Holds(const TProof& proof) const {
  return std::find(Proofs.begin(), Proofs.end(), proof) != Proofs.end();
}

std::string Key(const std::string& subfolder, const std::string& name) { return subfolder + "/" + name; }

bool SplitKey(const std::string& key, std::string& subfolder, std::string& name) {
  const size_t slash = key.find('/');
  if (slash == std::string::npos) return false;
  subfolder = key.substr(0, slash);
  name = key.substr(slash + 1);
  return true;
}

TRead Read(const platform::Folder& root, TRecord& record) {
  record.clear();
  std::string bytes;
  const platform::FileResult read = root.ReadWhole(kRecordName, kMaxRecordBytes, bytes);
  if (read.error == platform::FileError::kMissing) return TRead::kNone;
  if (!read) return TRead::kDamaged;
  const std::vector<std::string> lines = platform::SplitLines(bytes);
  if (lines.empty() || lines[0] != kMagic) return TRead::kDamaged;
  TRecord taken;
  for (size_t i = 1; i < lines.size(); ++i)
    if (!ParseLine(lines[i], taken)) return TRead::kDamaged;
  for (auto& [key, entry] : taken) DropRepeats(entry.Proofs);
  record = std::move(taken);
  return TRead::kRead;
}

platform::FileResult Write(const platform::Folder& root, const TRecord& record) {
  std::string bytes;
  if (!Bytes(record, bytes)) return platform::Refused(platform::FileError::kBadName);
  if (root.Holds(kRecordName, bytes)) return {};
  return root.Replace(kRecordName, bytes);
}

}  // namespace GalleryRecord
