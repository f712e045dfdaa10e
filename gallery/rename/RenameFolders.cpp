/*
 * Keeps one open handle per folder of a rename run and, per gallery, its record, read on first
 * use. At opens the photo folder and the galleries by path, following a link, and every allowed
 * subfolder only from its parent's handle; Of and Exists go through it. Record reads a gallery's
 * record once and remembers whether that worked; Entry, Recorded, Proved and ProofOf look a file
 * up in it by subfolder and name. AddProofs changes copies of the records, writes each changed
 * one, and only then updates the cache.
 */
#include "gallery/rename/RenameFolders.h"

#include <algorithm>
#include <iterator>

#include "foundation/StrFunc.h"
#include "gallery/generate/GalleryLayout.h"
#include "photos/OwnFiles.h"

namespace {

// The largest file a proof is made of.
constexpr size_t kMaxProvedBytes = GalleryRecord::kMaxProvedBytes;

// The folder part of path without a trailing separator, the form in which At keys its folders.
std::string Dir(const std::string& path) { return StrFunc::ExcludeBackslash(StrFunc::ExtractDir(path)); }

// True only for an exact match with one of GalleryLayout::kSubfolders.
bool IsGallerySub(const std::string& name) {
  return std::any_of(std::begin(GalleryLayout::kSubfolders), std::end(GalleryLayout::kSubfolders),
                     [&name](const char* sub) { return name == sub; });
}

}  // namespace

// Separators are stripped here so that paths given with or without a trailing one compare equal to
// what Dir returns.
TRenameFolders::TRenameFolders(const std::string& folder, const std::vector<std::string>& galleries)
    : folder_(StrFunc::ExcludeBackslash(folder)) {
  for (const std::string& gallery : galleries) galleries_.push_back(StrFunc::ExcludeBackslash(gallery));
}

const platform::Folder* TRenameFolders::At(const std::string& dir) {
  const auto known = opened_.find(dir);
  // A folder that failed to open is cached too, so it is never tried again and keeps giving
  // nullptr.
  if (known != opened_.end()) return known->second.IsOpen() ? &known->second : nullptr;
  platform::Folder folder;
  const std::string above = Dir(dir), name = StrFunc::ExtractName(dir);
  const bool isGallery = std::find(galleries_.begin(), galleries_.end(), dir) != galleries_.end();
  if (dir == folder_ || isGallery) {
    // Only the photo folder and the galleries are opened following a link.
    folder.OpenFollowingLink(dir);
  } else if ((above == folder_ && (name == OwnFiles::kExifFolder || name == OwnFiles::kThumbsFolder)) ||
             (std::find(galleries_.begin(), galleries_.end(), above) != galleries_.end() && IsGallerySub(name))) {
    // The parent is opened first, recursively, and the subfolder only through its handle; any
    // other dir stays unopened and is cached as a failure.
    if (const platform::Folder* parent = At(above)) folder.OpenChild(*parent, name);
  }
  auto& stored = opened_[dir];
  stored = std::move(folder);
  return stored.IsOpen() ? &stored : nullptr;
}

const platform::Folder* TRenameFolders::Of(const std::string& path, std::string& name) {
  name = StrFunc::ExtractName(path);
  return At(Dir(path));
}

bool TRenameFolders::Exists(const std::string& path) {
  std::string name;
  const platform::Folder* folder = Of(path, name);
  platform::FileStatus status;
  return folder != nullptr && folder->Stat(name, status);
}

bool TRenameFolders::GalleryOf(const std::string& dir, std::string& gallery, std::string& sub) const {
  gallery = Dir(dir);
  sub = StrFunc::ExtractName(dir);
  return IsGallerySub(sub) && std::find(galleries_.begin(), galleries_.end(), gallery) != galleries_.end();
}

GalleryRecord::TRecord* TRenameFolders::Record(const std::string& gallery) {
  // The first call reads the record; an unreadable one is remembered as false and never read
  // again.
  if (readable_.count(gallery) == 0) {
    const platform::Folder* root = At(gallery);
    readable_[gallery] =
        root != nullptr && GalleryRecord::Read(*root, records_[gallery]) == GalleryRecord::TRead::kRead;
  }
  return readable_[gallery] ? &records_[gallery] : nullptr;
}

const GalleryRecord::TEntry* TRenameFolders::Entry(const std::string& path) {
  std::string gallery, sub;
  if (!GalleryOf(Dir(path), gallery, sub)) return nullptr;
  const GalleryRecord::TRecord* record = Record(gallery);
  if (record == nullptr) return nullptr;
  // Entries are keyed by subfolder and file name, such as the "thumbs" subfolder and the file's
  // name.
  const auto entry = record->find(GalleryRecord::Key(sub, StrFunc::ExtractName(path)));
  return entry == record->end() ? nullptr : &entry->second;
}

bool TRenameFolders::Recorded(const std::string& path) { return Entry(path) != nullptr; }

bool TRenameFolders::ProofOf(const std::string& path, GalleryRecord::TProof& proof) {
  std::string name, bytes;
  const platform::Folder* folder = Of(path, name);
  // A file that cannot be read within kMaxProvedBytes gives no proof.
  if (folder == nullptr || !folder->ReadWhole(name, kMaxProvedBytes, bytes)) return false;
  proof = GalleryRecord::ProofOf(bytes);
  // An image keeps what it was made from under its new name.
  if (const GalleryRecord::TEntry* entry = Entry(path)) {
    // When the entry already holds an equal proof, its Made is carried over, so the proof taken
    // for a new name keeps what the image was made from.
    const auto same = std::find(entry->Proofs.begin(), entry->Proofs.end(), proof);
    if (same != entry->Proofs.end()) proof.Made = same->Made;
  }
  return true;
}

bool TRenameFolders::Proved(const std::string& path) {
  const GalleryRecord::TEntry* entry = Entry(path);
  GalleryRecord::TProof proof;
  // Needs an entry with at least one proof, a readable file, and a proof the entry holds.
  return entry != nullptr && !entry->Proofs.empty() && ProofOf(path, proof) && entry->Holds(proof);
}

bool TRenameFolders::AddProofs(const std::map<std::string, GalleryRecord::TProof>& proofs) {
  std::map<std::string, GalleryRecord::TRecord> changed;
  for (const auto& [path, proof] : proofs) {
    std::string gallery, sub;
    // Paths outside the galleries' subfolders, and galleries without a readable record, are
    // skipped.
    if (!GalleryOf(Dir(path), gallery, sub) || Record(gallery) == nullptr) continue;
    // Proofs go into a copy, so records_ changes only after a write succeeds.
    if (changed.count(gallery) == 0) changed[gallery] = *Record(gallery);
    GalleryRecord::TEntry& entry = changed[gallery][GalleryRecord::Key(sub, StrFunc::ExtractName(path))];
    // A proof the entry already holds is not added twice.
    if (!entry.Holds(proof)) entry.Proofs.push_back(proof);
  }
  for (auto& [gallery, record] : changed) {
    // An unchanged record is not written.
    if (record == records_[gallery]) continue;
    // At(gallery) is not null here, since Record succeeded only after it opened; a gallery written
    // earlier in this loop keeps its new record when a later write fails.
    if (!GalleryRecord::Write(*At(gallery), record)) return false;
    records_[gallery] = std::move(record);
  }
  return true;
}
