/*
 * Implements TGalleryFiles, which sorts every file of a gallery's subfolders into own, unproved or
 * foreign against the gallery record, then guards each write and removal by that verdict. Scan
 * resets all state, reads the record and calls ScanSub for each subfolder, and ScanSub classifies
 * each entry through Look by size and content proof. WriteAll runs Check on every file, names the
 * files to be written in the record through ClaimOnDisk, replaces them together with
 * platform::ReplaceAll and updates files_ with their new proofs and statuses. Finish flushes the
 * changed subfolders and then rewrites the record from files_.
 */
#include "gallery/generate/GalleryFiles.h"

#include <algorithm>
#include <atomic>

#include "foundation/WorkNames.h"
#include "gallery/generate/GalleryLayout.h"
#include "platform/ReplaceAll.h"
#include "platform/WorkFile.h"

namespace {

using GalleryRecord::Key;
using platform::FileError;
using platform::FileResult;

// Test hook read by WriteAll on each call; nullptr means no failures are injected.
std::atomic<TGalleryFiles::TWriteFailure> writeFailure{nullptr};

// Names a run never takes for a file of the gallery's.
bool IsOutsideTheGallery(const std::string& name) {
  return name.empty() || name[0] == '.' || name.find(WorkNames::kMark) != std::string::npos;
}

// Identity (device, inode) is compared as well as size and modification time to the nanosecond, so
// a file replaced or rewritten since the scan counts as changed.
bool SameFile(const platform::FileStatus& a, const platform::FileStatus& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

// The empty list Found returns by reference for a subfolder that was never listed.
const std::vector<std::string> kNone;

}  // namespace

void TGalleryFiles::SetWriteFailureForTesting(TWriteFailure failure) { writeFailure.store(failure); }

bool TGalleryFiles::Scan(const std::string& htmlDir) {
  htmlDir_ = htmlDir;
  // Every member is reset, so a second Scan carries nothing over from the previous gallery.
  record_.clear();
  files_.clear();
  found_.clear();
  foreign_.clear();
  kept_.clear();
  claims_.clear();
  changed_.clear();
  recordFailure_ = {};
  // A gallery that is not there yet holds nothing.
  if (!folder_.Open(htmlDir)) return true;
  // A refused subfolder fails the scan before any subfolder is listed, so Foreign stays empty.
  if (!folder_.Refused().empty()) return false;
  // A damaged record names nothing: every file of the gallery is then taken
  // for one the run did not make.
  GalleryRecord::Read(folder_.Root(), record_);
  for (const char* sub : GalleryLayout::kSubfolders)
    if (const platform::Folder* folder = folder_.Sub(sub)) ScanSub(sub, *folder);
  // Sorting gives Foreign its byte order; keys are collected per subfolder in listing order.
  std::sort(foreign_.begin(), foreign_.end());
  return true;
}

void TGalleryFiles::ScanSub(const char* sub, const platform::Folder& folder) {
  std::vector<platform::DirEntry> entries;
  if (!folder.List(entries)) {
    foreign_.push_back(std::string(sub) + "/");
    return;
  }
  std::vector<std::string>& found = found_[sub];
  for (const platform::DirEntry& entry : entries) {
    // A write takes the first free work-file slot only: the leftovers of
    // killed writes at other slots go here, where the folder is listed anyway.
    if (platform::IsWorkFileName(entry.name)) platform::RemoveOwnLeftover(folder, entry.name);
    if (IsOutsideTheGallery(entry.name)) continue;
    found.push_back(entry.name);
    const std::string key = Key(sub, entry.name);
    const TFile file = Look(key, folder, entry);
    // Foreign files are kept out of files_, so Check later finds no entry for them and refuses any
    // write there.
    if (file.Trust == TTrust::kForeign)
      foreign_.push_back(key);
    else
      files_[key] = file;
  }
}

TGalleryFiles::TFile TGalleryFiles::Look(const std::string& key, const platform::Folder& folder,
                                         const platform::DirEntry& entry) const {
  TFile file;
  file.Status = entry.status;
  const auto recorded = record_.find(key);
  // Anything unrecorded, not a regular file, or a link keeps the default Trust, foreign.
  if (recorded == record_.end() || !entry.status.isRegular || entry.status.isLink) return file;
  const GalleryRecord::TEntry& names = recorded->second;
  // A file of a size no proof has is not read.
  const bool sized = std::any_of(names.Proofs.begin(), names.Proofs.end(),
                                 [&entry](const GalleryRecord::TProof& p) { return p.Size == entry.status.size; });
  // A size that matches no proof rules the file out without reading it, unless the record marks it
  // unproved.
  if (!sized && !names.Unproved) return file;
  std::string bytes;
  // A file that cannot be read within kMaxProvedBytes stays foreign.
  if (!folder.ReadWhole(entry.name, GalleryRecord::kMaxProvedBytes, bytes)) return file;
  file.Proof = GalleryRecord::ProofOf(bytes);
  const auto proof = std::find(names.Proofs.begin(), names.Proofs.end(), file.Proof);
  if (proof != names.Proofs.end()) {
    file.Trust = TTrust::kOwn;
    // Made is taken from the matching recorded proof.
    file.Proof.Made = proof->Made;
  }
  else if (names.Unproved)
    file.Trust = TTrust::kUnproved;
  return file;
}

const std::vector<std::string>& TGalleryFiles::Found(const std::string& sub) const {
  const auto found = found_.find(sub);
  return found == found_.end() ? kNone : found->second;
}

void TGalleryFiles::Claim(const std::set<std::string>& keys) { claims_.insert(keys.begin(), keys.end()); }

FileResult TGalleryFiles::ClaimOnDisk(const std::vector<std::string>& keys) {
  bool all = true;
  for (const std::string& key : keys) {
    const auto claimed = record_.find(key);
    all = all && claimed != record_.end() && claimed->second.Unproved;
  }
  // When every key is already recorded as unproved, the record on disk needs no write.
  if (all) return {};
  // Claims are made on a copy, so record_ still matches the disk if the write fails; pending keys
  // from Claim go out in the same write.
  GalleryRecord::TRecord claimed = record_;
  for (const std::string& key : keys) claimed[key].Unproved = true;
  for (const std::string& claim : claims_) claimed[claim].Unproved = true;
  const FileResult written = GalleryRecord::Write(folder_.Root(), claimed);
  if (!written) {
    // Stored for RecordFailure; claims_ stays filled, so the next call tries those names again.
    recordFailure_ = written;
    return written;
  }
  record_ = std::move(claimed);
  claims_.clear();
  return {};
}

bool TGalleryFiles::Unchanged(const std::string& sub, const std::string& name, const TFile& file) const {
  const platform::Folder* folder = folder_.Sub(sub);
  platform::FileStatus now;
  // A missing subfolder or a failed stat counts as changed.
  return folder != nullptr && folder->Stat(name, now) && SameFile(now, file.Status);
}

FileResult TGalleryFiles::Keep(const std::string& key) {
  // Each key is listed once in kept_; dropping it from files_ means later Holds, IsOwn and Remove
  // calls no longer see the file.
  if (std::find(kept_.begin(), kept_.end(), key) == kept_.end()) kept_.push_back(key);
  files_.erase(key);
  return platform::Refused(FileError::kNotOwn);
}

// Whether file may be written: holds is set when it holds its bytes
// already; a file the run may not replace is kept and refused.
FileResult TGalleryFiles::Check(const std::string& key, const TNewFile& file, bool& holds) {
  holds = false;
  const platform::Folder* folder = folder_.Sub(file.Sub);
  if (folder == nullptr) return platform::Failed(ENOENT);
  const auto known = files_.find(key);
  if (known == files_.end()) {
    // Nothing stood there at the scan: whatever stands there now is not the
    // run's.
    platform::FileStatus now;
    // Nothing stood there at the scan: a file present now makes the write refused, while a still
    // absent one may be written.
    return folder->Stat(file.Name, now) ? Keep(key) : FileResult{};
  }
  // Equal proofs mean the file already holds these bytes, which also covers an unproved file about
  // to receive exactly what it holds.
  if (known->second.Proof == GalleryRecord::ProofOf(file.Bytes)) {
    holds = true;
    return {};
  }
  // Only an own file unchanged since the scan may be overwritten.
  if (known->second.Trust != TTrust::kOwn || !Unchanged(file.Sub, file.Name, known->second)) return Keep(key);
  return {};
}

FileResult TGalleryFiles::WriteAll(const std::vector<TNewFile>& files, std::string& failed, int* written) {
  if (written != nullptr) *written = 0;
  std::vector<std::string> keys, subs, made;
  std::vector<platform::TReplacement> replacements;
  // Every file that holds its bytes is the run's own, whatever becomes of
  // the others.
  FileResult refused;
  for (const TNewFile& file : files) {
    const std::string key = Key(file.Sub, file.Name);
    bool holds = false;
    if (const FileResult checked = Check(key, file, holds); !checked) {
      // The first refusal is told; the files after it are looked at all the
      // same.
      if (refused) {
        // refused stays ok only until the first failure, so later failures do not overwrite the
        // result or the key reported in failed.
        refused = checked;
        failed = key;
      }
      continue;
    }
    if (holds) {
      // A file already holding its bytes becomes own even if it was unproved, so Finish records
      // its proof.
      TFile& held = files_[key];
      held.Trust = TTrust::kOwn;
      if (!file.Made.empty()) held.Proof.Made = file.Made;
      continue;
    }
    keys.push_back(key);
    subs.push_back(file.Sub);
    made.push_back(file.Made);
    replacements.push_back({folder_.Sub(file.Sub), file.Name, file.Bytes});
  }
  // Any refusal ends the call before the record or any file is touched.
  if (!refused) return refused;
  if (keys.empty()) return {};
  // Set before claiming, so a record failure names the first file to be written.
  failed = keys.front();
  if (const FileResult claimed = ClaimOnDisk(keys); !claimed) return claimed;
  // Injected failures fire before ReplaceAll, so no file is written when one is returned.
  if (const TWriteFailure failure = writeFailure.load()) {
    for (const std::string& key : keys) {
      if (const FileResult injected = failure(key); !injected) {
        failed = key;
        return injected;
      }
    }
  }
  // ReplaceAll reports how many replacements went in (replaced) and which one failed (index); the
  // first replaced entries of keys, subs and made line up with them.
  size_t replaced = 0, index = 0;
  const FileResult put = platform::ReplaceAll(replacements, replaced, index, platform::FolderFlush::kByCaller);
  for (size_t i = 0; i < replaced; ++i) {
    changed_.insert(subs[i]);
    TFile& file = files_[keys[i]];
    file.Trust = TTrust::kOwn;
    file.Proof = GalleryRecord::ProofOf(replacements[i].Bytes);
    file.Proof.Made = made[i];
    // The status is read again so a later Unchanged compares against the new file, not the scanned
    // one.
    replacements[i].In->Stat(replacements[i].Path, file.Status);
  }
  if (written != nullptr) *written = static_cast<int>(replaced);
  if (!put) {
    failed = keys[index];
    return put;
  }
  failed.clear();
  return {};
}

FileResult TGalleryFiles::Write(const std::string& sub, const std::string& name, std::string_view bytes,
                                bool* written) {
  std::string failed;
  int count = 0;
  // A single-file WriteAll; count > 0 tells whether the file went in.
  const FileResult result = WriteAll({{sub, name, bytes}}, failed, &count);
  if (written != nullptr) *written = count > 0;
  return result;
}

FileResult TGalleryFiles::Adopt(const std::string& sub, const std::string& name) {
  const auto known = files_.find(Key(sub, name));
  // Both own and unproved files may be adopted; an unknown or foreign one is refused.
  if (known == files_.end() || known->second.Trust == TTrust::kForeign) return platform::Refused(FileError::kNotOwn);
  known->second.Trust = TTrust::kOwn;
  return {};
}

FileResult TGalleryFiles::Remove(const std::string& sub, const std::string& name) {
  const std::string key = Key(sub, name);
  const auto known = files_.find(key);
  const platform::Folder* folder = folder_.Sub(sub);
  // A file unknown at the scan, or a missing subfolder, counts as nothing to remove.
  if (known == files_.end() || folder == nullptr) return {};
  if (known->second.Trust != TTrust::kOwn || !Unchanged(sub, name, known->second)) return Keep(key);
  const FileResult removed = folder->RemoveFile(name);
  if (removed) changed_.insert(sub);
  // A file already gone is dropped from files_ and reported as success.
  if (removed || removed.error == FileError::kMissing) files_.erase(key);
  return removed.error == FileError::kMissing ? FileResult{} : removed;
}

bool TGalleryFiles::IsOwn(const std::string& sub, const std::string& name) const {
  const auto known = files_.find(Key(sub, name));
  return known != files_.end() && known->second.Trust == TTrust::kOwn;
}

std::string TGalleryFiles::MadeFrom(const std::string& sub, const std::string& name) const {
  const auto known = files_.find(Key(sub, name));
  return known != files_.end() && known->second.Trust == TTrust::kOwn ? known->second.Proof.Made : std::string();
}

void TGalleryFiles::NoteMade(const std::string& sub, const std::string& name, const std::string& made) {
  const auto known = files_.find(Key(sub, name));
  if (known != files_.end() && known->second.Trust == TTrust::kOwn) known->second.Proof.Made = made;
}

bool TGalleryFiles::Holds(const std::string& sub, const std::string& name, std::string_view bytes) const {
  const auto known = files_.find(Key(sub, name));
  return known != files_.end() && known->second.Proof == GalleryRecord::ProofOf(bytes);
}

int64_t TGalleryFiles::SizeOf(const std::string& sub, const std::string& name) const {
  const auto known = files_.find(Key(sub, name));
  return known == files_.end() ? -1 : known->second.Status.size;
}

FileResult TGalleryFiles::Read(const std::string& sub, const std::string& name, size_t maxBytes,
                               std::string& bytes) const {
  const platform::Folder* folder = folder_.Sub(sub);
  if (folder == nullptr) return platform::Failed(ENOENT);
  return folder->ReadWhole(name, maxBytes, bytes);
}

FileResult TGalleryFiles::SyncChanged() {
  for (const std::string& sub : changed_) {
    const platform::Folder* folder = folder_.Sub(sub);
    // A subfolder missing at sync time fails with EBADF; changed_ is cleared only when every
    // subfolder synced, so a retry flushes each one again.
    if (const FileResult synced = folder != nullptr ? folder->Sync() : platform::Failed(EBADF); !synced)
      return synced;
  }
  changed_.clear();
  return {};
}

FileResult TGalleryFiles::Finish() {
  if (!folder_.IsOpen()) return {};
  if (const FileResult synced = SyncChanged(); !synced) return synced;
  // Built from files_ alone: removed files, foreign files and old record entries without a file in
  // files_ are left out.
  GalleryRecord::TRecord record;
  // A file the run did not come to keeps its name without proof.
  for (const auto& [key, file] : files_) {
    if (file.Trust == TTrust::kOwn)
      record[key].Proofs.push_back(file.Proof);
    else if (file.Trust == TTrust::kUnproved)
      record[key].Unproved = true;
  }
  const FileResult written = GalleryRecord::Write(folder_.Root(), record);
  // record_ is replaced only on success, so it keeps matching the disk.
  if (written) record_ = std::move(record);
  return written;
}
