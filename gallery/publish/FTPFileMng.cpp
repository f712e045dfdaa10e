/*
 * Builds the local and remote checksum lists of one published folder and decides from them what
 * FTP publishing deletes, sends and leaves. The local list comes from ScanLocal; the remote list
 * comes from a fetched "ftpcache" (LoadFromFile) and must then go through MergeRemoteListing,
 * which reconciles it with the server listing and records which names the cache vouched for. Only
 * after both does TFTPFileManager classify each remote name against the kept names (KeptNames,
 * KindOf) into the delete, upload and look-alike lists. SaveLocalCache writes the local list back
 * as the new cache.
 */
#include "gallery/publish/FTPFileMng.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "foundation/DosFunc.h"
#include "foundation/LittleEndian.h"
#include "foundation/StrFunc.h"
#include "foundation/Win32CRC.h"
#include "gallery/projects/FixedText.h"
#include "gallery/publish/FtpRemoteName.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

using FTPFileMng::TCheckerField;

namespace {

// The name field fills bytes 0 to 127 and the crc bytes 128 to 131; the assert ties them to the
// 132-byte record.
constexpr size_t kNameAt = 0, kNameSize = 128, kCrcAt = 128;
static_assert(kNameAt + kNameSize == kCrcAt && kCrcAt + 4 == kFtpCacheRecordSize);

using RecordBytes = std::span<unsigned char, kFtpCacheRecordSize>;

void Encode(const TCheckerField& entry, RecordBytes r) {
  FixedText::Put(r.subspan<kNameAt, kNameSize>(), entry.name);
  // The crc is stored as its unsigned bit pattern; Decode casts it back to signed, so -1 (unknown)
  // survives the round trip.
  LittleEndian::Put32(r.subspan<kCrcAt, 4>(), static_cast<uint32_t>(entry.crc));
}

TCheckerField Decode(std::span<const unsigned char, kFtpCacheRecordSize> r) {
  return {FixedText::Get(r.subspan<kNameAt, kNameSize>()),
          static_cast<int32_t>(LittleEndian::Get32(r.subspan<kCrcAt, 4>()))};
}

// Files of a published folder that are never sent.
bool IsSkippedName(const std::string& name) {
  // Empty and dot names are skipped before trimming; the others are compared trimmed and
  // lower-cased, so " FtpCache" is skipped as well.
  if (name.empty() || name[0] == '.') return true;
  const std::string lower = StrFunc::LowerCaseCz(StrFunc::Trim(name));
  return lower == "ignore.list" || lower == "quillmarsh.cache" || lower == kFtpCacheName;
}

// A regular file, also behind a link: a pipe or device named like a photo
// would block or never end when read.
bool IsRegularFile(const std::string& path) {
  platform::FileStatus status;
  return platform::StatPath(path, status) && status.isRegular;
}

std::string CacheFilePath(const std::string& path) {
  // A folder gets the cache name appended; any other path is used as it stands.
  if (DosFunc::DirectoryExistsLong(path)) return StrFunc::IncludeBackslash(path) + kFtpCacheName;
  return path;
}

}  // namespace

std::string FtpNameKey(const std::string& name) {
  return StrFunc::UpperCaseCz(StrFunc::Trim(name));
}

void TFTPDirectoryManager::ScanLocal(const std::string& folder) {
  entries_.clear();
  DosFunc::TSearchRec rec;
  // The list is emptied first, so a folder that cannot be searched leaves it empty; FindCloseLong
  // runs even when nothing was found.
  int found = DosFunc::FindFirstLong(StrFunc::IncludeBackslash(folder) + "*.*",
                                     DosFunc::faAnyFile, rec);
  for (; found == DosFunc::kFindOk; found = DosFunc::FindNextLong(rec)) {
    // Folders and volume labels are left out by attribute before the name and regularity checks.
    if ((rec.Attr & (DosFunc::faDirectory | DosFunc::faVolumeID)) != 0) continue;
    const std::string path = StrFunc::IncludeBackslash(folder) + rec.Name;
    if (IsSkippedName(rec.Name) || !IsRegularFile(path)) continue;
    entries_.push_back({rec.Name, Win32CRC::FileCRC32(path)});
  }
  DosFunc::FindCloseLong(rec);
}

void TFTPDirectoryManager::LoadFromFile(const std::string& path) {
  entries_.clear();
  std::string bytes;
  // Anything but kOk, including a file past the record limit, leaves the list empty.
  if (platform::ReadWholeFile(CacheFilePath(path), kFtpCacheMaxRecords * kFtpCacheRecordSize,
                              bytes) != platform::ReadResult::kOk)
    return;
  const std::span data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // A trailing partial record is ignored, as in the projects file.
  for (size_t at = 0; at + kFtpCacheRecordSize <= data.size(); at += kFtpCacheRecordSize)
    entries_.push_back(Decode(data.subspan(at).first<kFtpCacheRecordSize>()));
}

bool TFTPDirectoryManager::SaveToFile(const std::string& path) const {
  // The buffer is zero-filled to the exact size, and each Encode fills its own 132 bytes.
  std::string bytes(entries_.size() * kFtpCacheRecordSize, '\0');
  const std::span data(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  for (size_t i = 0; i < entries_.size(); ++i)
    Encode(entries_[i], data.subspan(i * kFtpCacheRecordSize).first<kFtpCacheRecordSize>());
  return platform::ReplaceFile(CacheFilePath(path), bytes);
}

bool TFTPDirectoryManager::FindSameNames(std::string& first, std::string& second) const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const TCheckerField& entry : entries_) names.push_back(entry.name);
  return FTPFileMng::FindSameNames(names, first, second);
}

bool FTPFileMng::FindSameNames(const std::vector<std::string>& names, std::string& first,
                               std::string& second) {
  // Maps each key to the first name that had it; the pointers point into names, which outlives the
  // map.
  std::unordered_map<std::string, const std::string*> seen;
  for (const std::string& name : names) {
    const auto [found, added] = seen.emplace(FtpNameKey(name), &name);
    // A new key, or the very same spelling again, passes; "Photo.jpg" and then "photo.JPG " share
    // the key "PHOTO.JPG" but differ, so they are returned as first and second.
    if (added || *found->second == name) continue;
    first = *found->second;
    second = name;
    return true;
  }
  return false;
}

std::string FtpPublishedName(const std::string& localName) {
  return StrFunc::LowerCaseCz(localName);
}

struct TFTPFileManager::TKept {
  std::unordered_set<std::string> names;  // as published, and the cache
  std::unordered_map<std::string, std::string> byKey;  // FtpNameKey -> name
  std::unordered_set<std::string> lookalikes;  // FtpRemoteName::LookalikeKey
};

TFTPFileManager::TKept TFTPFileManager::KeptNames() const {
  TKept kept;
  // Each kept name goes into all three sets; emplace keeps the first name for a key in byKey.
  const auto keep = [&kept](const std::string& name) {
    kept.names.insert(name);
    kept.byKey.emplace(FtpNameKey(name), name);
    kept.lookalikes.insert(FtpRemoteName::LookalikeKey(name));
  };
  // The cache name goes in first, so a remote "FTPCACHE" is a twin of "ftpcache" and is never
  // stale.
  keep(kFtpCacheName);
  for (const TCheckerField& entry : local_.Entries()) keep(FtpPublishedName(entry.name));
  return kept;
}

TFTPFileManager::TKind TFTPFileManager::KindOf(const std::string& remoteName,
                                               const TKept& kept) const {
  // The order sets precedence: an exact name is kept even when its key or look-alike key also
  // matches, and a twin is never reported as a look-alike.
  if (kept.names.count(remoteName)) return TKind::kKept;
  if (kept.byKey.count(FtpNameKey(remoteName))) return TKind::kTwin;
  if (kept.lookalikes.count(FtpRemoteName::LookalikeKey(remoteName))) return TKind::kLookalike;
  return TKind::kStale;
}

void TFTPFileManager::MergeRemoteListing(const std::vector<std::string>& names,
                                         const std::vector<std::string>& links) {
  links_ = std::unordered_set<std::string>(links.begin(), links.end());
  std::vector<TCheckerField>& remote = remote_.Entries();
  cached_.clear();
  // Taken before the entries are pruned, so RemoteRecordsAny still knows what the fetched cache
  // vouched for, even for names the listing no longer shows.
  for (const TCheckerField& entry : remote)
    if (entry.crc != -1) cached_.insert(FtpPublishedName(entry.name));
  // A file hand-renamed to "INDEX.HTM" or "photo.jpg " is not the file
  // published as "index.htm": the cache's word on it no longer holds.
  const std::unordered_set<std::string> listed(names.begin(), names.end());
  // Cache entries are compared under their published names: "Photo.JPG" becomes "photo.jpg".
  for (TCheckerField& entry : remote) entry.name = FtpPublishedName(entry.name);
  std::unordered_set<std::string> known;
  // An entry stays only when the listing holds that exact name and it is no link; of two entries
  // that lower-case alike, the first is kept.
  std::erase_if(remote, [&](const TCheckerField& entry) {
    return !listed.count(entry.name) || links_.count(entry.name) ||
           !known.insert(entry.name).second;
  });
  // known also drops names listed twice; each new name gets crc -1, so a local file published
  // there is sent again.
  for (const std::string& name : names)
    if (known.insert(name).second) remote.push_back({name, -1});
}

std::vector<std::string> TFTPFileManager::GetFilesToDelete() const {
  const TKept kept = KeptNames();
  std::vector<std::string> names;
  for (const TCheckerField& entry : remote_.Entries()) {
    const TKind kind = KindOf(entry.name, kept);
    // A kept name that is a link is deleted too, so that the upload replaces the link rather than
    // writes through it.
    const bool unwanted = kind == TKind::kTwin || kind == TKind::kStale ||
                          (kind == TKind::kKept && links_.count(entry.name));
    if (unwanted && FtpRemoteName::IsDeletable(entry.name)) names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> TFTPFileManager::GetFilesToUpload() const {
  const TKept kept = KeptNames();
  // The first remote entry of a name counts, as in a search from the top.
  std::unordered_map<std::string, int32_t> remote;
  // Deleting a twin or a link may take the kept file with it on a server
  // that reads names leniently: the kept file goes again after it.
  std::unordered_set<std::string> again;
  for (const TCheckerField& entry : remote_.Entries()) {
    // emplace keeps the first entry of a name, as the comment above says.
    remote.emplace(entry.name, entry.crc);
    const TKind kind = KindOf(entry.name, kept);
    if (kind == TKind::kTwin && FtpRemoteName::IsDeletable(entry.name))
      again.insert(kept.byKey.at(FtpNameKey(entry.name)));
    if (kind == TKind::kKept && links_.count(entry.name)) again.insert(entry.name);
  }
  std::vector<std::string> names;
  for (const TCheckerField& entry : local_.Entries()) {
    const std::string published = FtpPublishedName(entry.name);
    const auto found = remote.find(published);
    // A local file is sent when its published name is absent, has a different crc, or its twin or
    // link is deleted in this run.
    if (found == remote.end() || found->second != entry.crc || again.count(published))
      names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> TFTPFileManager::GetLookalikes() const {
  const TKept kept = KeptNames();
  std::vector<std::string> names;
  for (const TCheckerField& entry : remote_.Entries()) {
    const TKind kind = KindOf(entry.name, kept);
    // A twin that cannot be deleted stays on the server, so it is reported beside the look-alikes.
    if (kind == TKind::kLookalike ||
        (kind == TKind::kTwin && !FtpRemoteName::IsDeletable(entry.name)))
      names.push_back(entry.name);
  }
  return names;
}

bool TFTPFileManager::RemoteRecordsAny(const std::vector<std::string>& localNames) const {
  // Looks in cached_, the names the fetched cache vouched for, not in the pruned remote list.
  return std::any_of(localNames.begin(), localNames.end(), [this](const std::string& name) {
    return cached_.count(FtpPublishedName(name)) != 0;
  });
}

bool TFTPFileManager::IsListed(const std::string& remoteName) const {
  const std::vector<TCheckerField>& remote = remote_.Entries();
  // Exact spelling only: a twin in another case is not the listed name.
  return std::any_of(remote.begin(), remote.end(),
                     [&remoteName](const TCheckerField& e) { return e.name == remoteName; });
}

std::unordered_set<std::string> TFTPFileManager::TakenKeys() const {
  std::unordered_set<std::string> taken;
  const auto take = [&taken](const std::string& name) {
    // Tagged, so that a key of one kind never meets one of the other.
    taken.insert("n" + FtpNameKey(name));
    taken.insert("l" + FtpRemoteName::LookalikeKey(name));
  };
  // Keys come from the cache name, every local file as published and every listed remote name.
  take(kFtpCacheName);
  for (const TCheckerField& entry : local_.Entries()) take(FtpPublishedName(entry.name));
  for (const TCheckerField& entry : remote_.Entries()) take(entry.name);
  return taken;
}

bool TFTPFileManager::IsTaken(const std::string& name,
                              const std::unordered_set<std::string>& taken) {
  // A match on either tagged key makes the name taken.
  return taken.count("n" + FtpNameKey(name)) || taken.count("l" + FtpRemoteName::LookalikeKey(name));
}

void TFTPFileManager::MarkNotSent(const std::string& name) {
  // Every entry of exactly that name is marked.
  for (TCheckerField& entry : local_.Entries())
    if (entry.name == name) entry.crc = -1;
}

std::string TFTPFileManager::SaveLocalCache(const std::string& folder,
                                            const std::vector<std::string>& leftOut) const {
  // An empty path is what callers treat as a cache that could not be written.
  if (folder.empty()) return std::string();
  const std::unordered_set<std::string> left(leftOut.begin(), leftOut.end());
  TFTPDirectoryManager cache;
  for (const TCheckerField& entry : local_.Entries())
    if (!left.count(entry.name)) cache.Entries().push_back(entry);
  const std::string path = StrFunc::IncludeBackslash(folder) + kFtpCacheName;
  return cache.SaveToFile(path) ? path : std::string();
}
