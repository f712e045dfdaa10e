// The checksum lists of FTP publishing. Every published folder holds a file
// "ftpcache" naming each file sent there with the CRC-32 of its content, so
// a later upload sends only what changed.
//
// "ftpcache" is a flat file of 132-byte records, no header:
//   offset 0, 128 bytes: name, a length byte and up to 127 bytes of UTF-8
//                        (the local name in its own case)
//   offset 128, 4 bytes: crc, signed 32-bit little-endian, Win32CRC::FileCRC32
//                        of the whole local file; -1 = unknown
//
// Names are compared trimmed and without regard to case (StrFunc::UpperCaseCz)
// where two local names could become one remote file; remote names are
// matched as the server spells them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace FTPFileMng {

// One record of "ftpcache".
struct TCheckerField {
  std::string name;
  int32_t crc = -1;
};

}  // namespace FTPFileMng

constexpr size_t kFtpCacheRecordSize = 132;
// A cache comes from the server; more records than any folder holds are not
// read, so a hostile file cannot exhaust memory or disk.
constexpr size_t kFtpCacheMaxRecords = 1000000;
constexpr const char* kFtpCacheName = "ftpcache";

// One list of cache entries.
class TFTPDirectoryManager {
 public:
  // Empties the list, then adds every regular file of folder (also behind a
  // link) with its checksum (-1 when it cannot be read), in name order.
  // Skipped: folders, pipes, devices, names beginning with ".", and
  // "ignore.list", "quillmarsh.cache", "ftpcache".
  void ScanLocal(const std::string& folder);
  // Empties the list and reads the records up to the last complete one. A
  // folder path means its "ftpcache". A file that cannot be read, is no
  // regular file or holds more than a million records leaves the list empty.
  void LoadFromFile(const std::string& path);
  // Writes every entry as a new file renamed over the old one (a folder path
  // means its "ftpcache"; a link there is replaced, not written through).
  // False when it cannot be written; the old file is then untouched.
  [[nodiscard]] bool SaveToFile(const std::string& path) const;
  // Two entries whose names compare equal (they would be one file on the
  // server); false when every name is unique.
  bool FindSameNames(std::string& first, std::string& second) const;

  std::vector<FTPFileMng::TCheckerField>& Entries() { return entries_; }
  const std::vector<FTPFileMng::TCheckerField>& Entries() const { return entries_; }

 private:
  std::vector<FTPFileMng::TCheckerField> entries_;
};

// The local and the remote list of one folder, and what tells them apart.
//
// A local file is published under its name lower-cased (FtpPublishedName),
// the kept names of the folder are those and "ftpcache", and every name
// the server lists is one of four kinds: a kept name; a twin of one, the
// same name in other case or with blanks around it, which is deleted (as
// listed) and the kept file sent again; a look-alike of one
// (FtpRemoteName::LookalikeKey), which is left on the server, since a
// server reading names leniently would delete the kept file by it; or a
// stale name, deleted when FtpRemoteName::IsDeletable.
class TFTPFileManager {
 public:
  void ScanLocal(const std::string& localFolder) { local_.ScanLocal(localFolder); }
  void LoadRemoteCache(const std::string& path) { remote_.LoadFromFile(path); }
  // Makes the remote list what the server shows (names: its files and
  // links; links: those of them that are links). An entry of the cache
  // counts only when the listing holds exactly the name it was published
  // under, as a file: otherwise the file is gone, renamed or replaced by a
  // link, and a local twin is sent again. Every other listed name is added
  // with crc -1.
  void MergeRemoteListing(const std::vector<std::string>& names,
                          const std::vector<std::string>& links = {});
  // Remote names, as the server spells them, to delete: stale names, twins
  // of kept names, and links standing at a kept name (a link is deleted,
  // never written through).
  std::vector<std::string> GetFilesToDelete() const;
  // Local names to send: those whose published name the remote list lacks
  // or records with another crc, and those with a twin or link to delete.
  std::vector<std::string> GetFilesToUpload() const;
  // Remote names left on the server as look-alikes of a kept name.
  std::vector<std::string> GetLookalikes() const;
  // True when the remote cache records a checksum for one of the local
  // names: a cache without them must be on the server before they are sent.
  bool RemoteRecordsAny(const std::vector<std::string>& localNames) const;
  // The keys (FtpNameKey and LookalikeKey) of every kept and listed name: a
  // file sent under a name with one of them could land on that file.
  std::unordered_set<std::string> TakenKeys() const;
  // True when name has one of taken's keys.
  static bool IsTaken(const std::string& name, const std::unordered_set<std::string>& taken);
  // True when the listing showed remoteName (as a file or a link).
  bool IsListed(const std::string& remoteName) const;
  // True when the listing showed remoteName as a link.
  bool IsLink(const std::string& remoteName) const { return links_.count(remoteName) != 0; }
  // Marks a local file as not sent (crc -1), so the next upload sends it.
  void MarkNotSent(const std::string& name);
  // Writes the local list, without the entries of the local names leftOut,
  // as "ftpcache" in folder and returns that path; empty when it cannot be
  // written.
  std::string SaveLocalCache(const std::string& folder,
                             const std::vector<std::string>& leftOut = {}) const;

  TFTPDirectoryManager& Local() { return local_; }
  TFTPDirectoryManager& Remote() { return remote_; }

 private:
  enum class TKind { kKept, kTwin, kLookalike, kStale };
  struct TKept;
  TKept KeptNames() const;
  TKind KindOf(const std::string& remoteName, const TKept& kept) const;

  TFTPDirectoryManager local_;
  TFTPDirectoryManager remote_;
  std::unordered_set<std::string> links_;
  // The published names the fetched cache recorded with a checksum.
  std::unordered_set<std::string> cached_;
};

// The name a local file is published under: lower-cased.
std::string FtpPublishedName(const std::string& localName);

// The key names are compared by: trimmed and upper-cased.
std::string FtpNameKey(const std::string& name);

namespace FTPFileMng {

// Two different names of names that compare equal (they would be one file
// to the program); false when there are none. A name given twice is one.
bool FindSameNames(const std::vector<std::string>& names, std::string& first,
                   std::string& second);

}  // namespace FTPFileMng
