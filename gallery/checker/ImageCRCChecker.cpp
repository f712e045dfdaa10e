/*
 * Tracks which JPEG photos of one folder changed since their outputs were last confirmed, by
 * comparing each photo's checksum with the one stored in the folder's checker cache. ScanDirectory
 * lists the folder's regular, non-link JPG/JPEG files into scan_, then LoadCache reads the cache
 * into cached_, and IndexEntries maps trimmed upper-cased names to positions in both lists.
 * Checksums are computed on demand by IsChanged and Checksum, or for all missing ones at once by
 * ComputeChecksums. SaveCache, run when the folder changes and from the destructor, writes scan_
 * back, with new checksums only for photos whose outputs were confirmed.
 */
#include "gallery/checker/ImageCRC.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "foundation/DateTime.h"
#include "foundation/StrFunc.h"
#include "foundation/logger.h"
#include "platform/FileSystem.h"

namespace {

using ImageCRC::TCheckerField;

// Lookup key: names differing only in surrounding blanks or in case, as UpperCaseCz folds it, map
// to the same entry.
std::string Key(const std::string& name) { return StrFunc::UpperCaseCz(StrFunc::Trim(name)); }

// Photos read at once by ComputeChecksums: the checksum is bound by reading
// and summing, which a few cores share well.
constexpr unsigned kChecksumThreads = 4;

bool IsPhotoName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  const std::string ext = Key(StrFunc::ExtractExt(name));
  return ext == "JPG" || ext == "JPEG";
}

// outputsWritten is left out of the comparison: it is never stored in the file, so a record read
// back could not match on it.
bool SameRecords(const std::vector<TCheckerField>& a, const std::vector<TCheckerField>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TCheckerField& x, const TCheckerField& y) {
    return x.name == y.name && x.stamp == y.stamp && x.size == y.size && x.crc == y.crc;
  });
}

// The DOS stamp of a last-write time; 0 when it has none.
double DosStamp(TDateTime written) {
  uint32_t stamp = 0;
  return DateTime::DateTimeToDos(written, stamp) ? stamp : 0;
}

}  // namespace

TJPegChecker::~TJPegChecker() { SaveCache(); }

const TCheckerField* TJPegChecker::CachedEntry(const std::string& name) const {
  const auto found = cachedIndex_.find(Key(name));
  return found == cachedIndex_.end() ? nullptr : &cached_[found->second];
}

void TJPegChecker::IndexEntries() {
  // Both indices hold positions, so this must run after any change to scan_ or cached_; with
  // duplicate keys, emplace keeps the first position.
  for (auto [list, index] : {std::pair{&scan_, &scanIndex_}, {&cached_, &cachedIndex_}}) {
    index->clear();
    for (size_t i = 0; i < list->size(); ++i) index->emplace(Key((*list)[i].name), i);
  }
}

void TJPegChecker::ScanDirectory(const std::string& folder) {
  // Asking for the same folder again is skipped, which keeps the checksums already computed in
  // scan_.
  if (hasFolder_ && Key(folder) == Key(folder_)) return;
  // The previous folder's cache is saved before its lists are cleared; IndexEntries then empties
  // both maps so no stale positions remain.
  SaveCache();
  scan_.clear();
  cached_.clear();
  IndexEntries();
  folder_ = StrFunc::Trim(folder);
  // A blank folder would put the cache into the working folder; a folder
  // that cannot be opened holds no photos and gets no cache.
  hasFolder_ = !folder_.empty() && handle_.OpenFollowingLink(folder_);
  if (!hasFolder_) return;
  std::vector<platform::DirEntry> entries;
  handle_.List(entries);
  for (const platform::DirEntry& found : entries) {
    if (!found.status.isRegular || found.status.isLink || !IsPhotoName(found.name)) continue;
    TCheckerField entry;
    entry.name = found.name;
    entry.stamp = DosStamp(DateTime::FromUnixTime(found.status.modifiedSeconds));
    entry.size = static_cast<uint32_t>(found.status.size);
    scan_.push_back(entry);
  }
  LoadCache();
}

void TJPegChecker::LoadCache() {
  cached_.clear();
  if (hasFolder_) cached_ = ImageCRC::ReadCacheFile(handle_, ImageCRC::kCacheName);
  IndexEntries();
}

bool TJPegChecker::IsChanged(int index) {
  // An index outside scan_ counts as changed.
  if (index < 0 || index >= static_cast<int>(scan_.size())) return true;
  TCheckerField& entry = scan_[static_cast<size_t>(index)];
  if (entry.crc == -1) entry.crc = ImageCRC::JpegCRC(handle_, entry.name);
  const TCheckerField* cached = CachedEntry(entry.name);
  // A photo with no cache record, or whose checksum could not be computed, counts as changed.
  return cached == nullptr || entry.crc == -1 || cached->crc != entry.crc;
}

bool TJPegChecker::Checksum(int index, int32_t& crc) {
  if (index < 0 || index >= static_cast<int>(scan_.size())) return false;
  TCheckerField& entry = scan_[static_cast<size_t>(index)];
  if (entry.crc == -1) entry.crc = ImageCRC::JpegCRC(handle_, entry.name);
  crc = entry.crc;
  return crc != -1;
}

int TJPegChecker::IndexOf(const std::string& fileNameOrPath) const {
  const auto found = scanIndex_.find(Key(StrFunc::ExtractName(fileNameOrPath)));
  return found == scanIndex_.end() ? -1 : static_cast<int>(found->second);
}

void TJPegChecker::ComputeChecksums() {
  std::vector<TCheckerField*> missing;
  for (TCheckerField& entry : scan_)
    if (entry.crc == -1) missing.push_back(&entry);
  // Each worker takes the next photo; no two write the same entry.
  std::atomic<size_t> next{0};
  // Each fetch of next hands out a distinct index, so every missing entry is computed once; a
  // fetch past the end stops that worker.
  const auto work = [this, &missing, &next] {
    for (size_t i = next++; i < missing.size(); i = next++)
      missing[i]->crc = ImageCRC::JpegCRC(handle_, missing[i]->name);
  };
  // For example, 10 missing photos on 8 cores give 4: three threads plus the calling one. With
  // none missing, helpers is 0, no thread starts and work() returns at once.
  const unsigned helpers =
      std::min({kChecksumThreads, std::max(1u, std::thread::hardware_concurrency()), unsigned(missing.size())});
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < helpers; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

std::vector<std::string> TJPegChecker::GetRemovedFiles(bool withPath) const {
  std::vector<std::string> removed;
  for (const TCheckerField& entry : cached_) {
    // A cached photo that the scan no longer holds counts as removed.
    if (IndexOf(entry.name) == -1)
      removed.push_back(withPath ? StrFunc::IncludeBackslash(folder_) + entry.name : entry.name);
  }
  return removed;
}

void TJPegChecker::RenameEntry(const std::string& oldPath, const std::string& newPath) {
  const std::string oldName = StrFunc::Trim(StrFunc::ExtractName(oldPath));
  const std::string newName = StrFunc::Trim(StrFunc::ExtractName(newPath));
  if (oldName.empty() || newName.empty()) return;
  // Only the first matching entry of each list is renamed; IndexEntries then rebuilds both maps
  // under the new key.
  for (auto* list : {&cached_, &scan_}) {
    for (TCheckerField& entry : *list) {
      if (Key(entry.name) == Key(oldName)) {
        entry.name = newName;
        break;
      }
    }
  }
  IndexEntries();
}

void TJPegChecker::ConfirmOutputs(int index) {
  if (index >= 0 && index < static_cast<int>(scan_.size()))
    scan_[static_cast<size_t>(index)].outputsWritten = true;
}

void TJPegChecker::SaveCache() {
  // A folder that is gone takes no cache: its handle writes nowhere else.
  if (!hasFolder_) return;
  std::vector<TCheckerField> records;
  // Records are built from scanned photos only, so cache records of photos no longer in the folder
  // are dropped.
  for (TCheckerField& entry : scan_) {
    TCheckerField& record = records.emplace_back(entry);
    if (entry.outputsWritten) {
      if (entry.crc == -1) entry.crc = ImageCRC::JpegCRC(handle_, entry.name);
      record.crc = entry.crc;
    } else {
      // An unconfirmed photo keeps its old cached checksum, or -1 if it had none, so one whose
      // checksum moved from 5 to 7 without confirmation still counts as changed next time.
      const TCheckerField* cached = CachedEntry(entry.name);
      record.crc = cached != nullptr ? cached->crc : -1;
    }
  }
  // A cache that cannot be written leaves the old one, by which the photos
  // done since count as changed next time: the safe side.
  // A cache that holds these records already keeps its file.
  if (SameRecords(ImageCRC::ReadCacheFile(handle_, ImageCRC::kCacheName), records)) return;
  if (!ImageCRC::WriteCacheFile(handle_, ImageCRC::kCacheName, records))
    logger::LogMessage(logger::LOG_WARNING, "Cannot write the checker cache; " +
                                                StrFunc::IncludeBackslash(folder_) + ImageCRC::kCacheName);
}
