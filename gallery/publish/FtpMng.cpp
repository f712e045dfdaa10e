#include "gallery/publish/FtpMng.h"

#include <algorithm>
#include <array>
#include <future>
#include <string_view>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/Win32CRC.h"
#include "gallery/publish/FtpRemoteName.h"
#include "platform/ftp/FtpPace.h"
#include "texts/Language.h"

namespace FtpMng {

bool IsAsciiName(const std::string& name) {
  static constexpr std::array<std::string_view, 5> kTextExtensions = {"TXT", "HTM", "HTML",
                                                                     "CSS", "WML"};
  const std::string ext = StrFunc::UpperCaseCz(StrFunc::Trim(StrFunc::ExtractExt(name)));
  for (std::string_view text : kTextExtensions)
    if (ext == text) return true;
  return false;
}

std::string UploadName(const std::string& name, int attempt) {
  std::string upload = "~qm-upload";
  if (attempt > 0) upload += std::to_string(attempt);
  upload += "-" + name;
  return upload.size() <= FtpRemoteName::kMaxNameBytes ? upload : std::string();
}

}  // namespace FtpMng

namespace {

// The fetched remote cache while one folder is mirrored.
constexpr const char* kFetchedCacheName = "ftpcontent.tmp";
// Temporary names tried for one upload before the file goes to its name.
constexpr int kUploadNameAttempts = 8;

constexpr int kTextRunStopped = 653;
constexpr int kTextPastDeadline = 654;

bool IsRoot(const std::string& path) {
  const std::string trimmed = StrFunc::Trim(path);
  return trimmed.empty() || trimmed == "/" || trimmed == "\\";
}

}  // namespace

TFTPManager::TFTPManager(void* context, TFTPEndEvent onEnd, TFTPActionEvent onAction,
                         TFTPBeginEvent onBegin, platform::FtpClient& client)
    : client_(client), onBegin_(onBegin), onAction_(onAction), onEnd_(onEnd), context_(context) {}

std::string TFTPManager::Absolute(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return path;
  return StrFunc::IncludeBackslash(currentDir_) + path;
}

void TFTPManager::Action(int action, const std::string& path, int64_t size) const {
  if (onAction_) onAction_(context_, action, path, size);
}

bool TFTPManager::Result(bool ok) {
  if (ok)
    error_.clear();
  else
    error_ = client_.LastError();
  return ok;
}

bool TFTPManager::SetTypeFor(const std::string& name) {
  return client_.SetTransferType(FtpMng::IsAsciiName(name) ? platform::FtpTransferType::Ascii
                                                           : platform::FtpTransferType::Binary);
}

bool TFTPManager::Connect() {
  if (client_.IsConnected()) client_.Disconnect();
  client_.ResetStop();
  client_.SetDeadline(limits_.startMs > 0 ? platform::FtpNowMs() + limits_.startMs : 0);
  renameRefused_ = false;
  currentDir_.assign(1, '/');  // assigning "/" trips a false -Wrestrict of GCC 12
  loginDir_ = currentDir_;
  // Relative folders are the server's: below the folder it puts the user in,
  // which is "/" only where it locks users into their home.
  std::string home;
  const bool ok = client_.Connect() && client_.CurrentDir(home);
  Result(ok);
  if (!ok) {
    client_.Disconnect();
    return false;
  }
  loginDir_ = currentDir_ = home;
  return true;
}

bool TFTPManager::Disconnect() {
  if (client_.IsConnected()) client_.Disconnect();
  client_.SetDeadline(0);
  workFolder_.Remove();
  return true;
}

std::string TFTPManager::WorkFolder() {
  if (!workFolder_.IsOpen()) {
    const std::string temp = StrFunc::GetTempDir();
    if (temp.empty() || !workFolder_.Create(temp)) return std::string();
  }
  return workFolder_.Path();
}

void TFTPManager::Allow(int64_t bytes) {
  const int64_t deadline = client_.Deadline();
  if (deadline <= 0) return;
  const int64_t rate = std::max<int64_t>(limits_.minBytesPerSecond, 1);
  constexpr int64_t kMaxMs = int64_t{1} << 52;  // far beyond any run, far from overflow
  const int64_t bytesMs = std::min(std::max<int64_t>(bytes, 0), kMaxMs / 1000) * 1000 / rate;
  client_.SetDeadline(std::min(deadline + std::max<int64_t>(limits_.perFolderMs, 0) + bytesMs,
                               deadline + kMaxMs));
}

bool TFTPManager::RunEnded(const std::string& dir) {
  if (client_.Stopped())
    error_ = Language::GetText(kTextRunStopped);
  else if (client_.PastDeadline())
    error_ = Language::GetText(kTextPastDeadline) + " " + dir;
  else
    return false;
  return true;
}

bool TFTPManager::ChangeDir(const std::string& path) {
  const std::string target = Absolute(path);
  Action(FtpMng::kActionChangeDir, target, 0);
  if (!Result(client_.ChangeDir(target))) return false;
  currentDir_ = target;
  return true;
}

bool TFTPManager::MakeDir(const std::string& path) {
  Action(FtpMng::kActionMakeDir, path, 0);
  return Result(client_.MakeDir(path));
}

bool TFTPManager::ForceDirectories(const std::string& path) {
  const std::string remembered = currentDir_;
  const std::string target = Absolute(path);
  if (IsRoot(path) || IsRoot(target)) return Result(true);
  bool result = ChangeDir(target);
  if (!result) {
    std::string trimmed = target;
    if (trimmed.back() == '/' || trimmed.back() == '\\') trimmed.pop_back();
    const size_t split = trimmed.find_last_of("/\\");
    const std::string parent = StrFunc::Trim(trimmed.substr(0, split + 1));
    const std::string name = StrFunc::Trim(trimmed.substr(split + 1));
    const bool inParent =
        ChangeDir(parent) || (client_.IsConnected() && ForceDirectories(parent) && ChangeDir(parent));
    result = inParent && MakeDir(name);
  }
  const std::string why = error_;
  ChangeDir(remembered);
  error_ = result ? std::string() : why;
  return result;
}

bool TFTPManager::ListEntries(const std::string& directory,
                              std::vector<platform::FtpListEntry>& entries) {
  entries.clear();
  const std::string remembered = currentDir_;
  const platform::FtpTransferType type = client_.TransferType();
  if (!ChangeDir(directory)) return false;
  const std::string folder = currentDir_;
  Action(FtpMng::kActionScanDir, folder, 0);
  const bool listed = client_.SetTransferType(platform::FtpTransferType::Ascii) &&
                      client_.List(entries);
  const std::string why = client_.LastError();
  client_.SetTransferType(type);
  ChangeDir(remembered);
  // Some servers refuse to list an empty folder: no names, but no failure.
  const bool ok = listed || client_.IsConnected();
  error_ = ok ? std::string() : "Cannot list " + folder + ": " + why;
  if (!listed) entries.clear();
  return ok;
}

bool TFTPManager::ListLinks(const std::string& directory, std::vector<std::string>& links) {
  links.clear();
  std::vector<platform::FtpListEntry> entries;
  // A folder that is not there holds no link.
  if (!ListEntries(directory, entries)) {
    if (client_.IsConnected()) return true;
    RunEnded(Absolute(directory));
    return false;
  }
  for (const platform::FtpListEntry& entry : entries)
    if (entry.kind == platform::FtpEntryKind::Link) links.push_back(entry.name);
  return true;
}

bool TFTPManager::Download(const std::string& remotePath, const std::string& localFile,
                           int64_t maxBytes) {
  const std::string source = Absolute(remotePath);
  if (!Result(SetTypeFor(remotePath))) return false;
  Action(FtpMng::kActionDownload, source, 0);
  return Result(client_.Get(source, localFile, maxBytes));
}

bool TFTPManager::Delete(const std::string& remotePath) {
  const std::string target = Absolute(remotePath);
  Action(FtpMng::kActionDelete, target, 0);
  return Result(client_.Delete(target));
}

bool TFTPManager::Store(const std::string& localFile, const std::string& dir,
                        const std::string& name, const std::unordered_set<std::string>& taken,
                        bool report) {
  const std::string remoteSlash = StrFunc::IncludeBackslash(dir);
  const std::string target = remoteSlash + name;
  if (!Result(SetTypeFor(localFile))) return false;
  if (report)
    Action(FtpMng::kActionUpload, target, std::max<int64_t>(DosFunc::GetFileSize64(localFile), 0));
  std::string upload;
  for (int attempt = 0; upload.empty() && attempt < kUploadNameAttempts; ++attempt) {
    const std::string candidate = FtpMng::UploadName(name, attempt);
    if (candidate.empty()) break;
    if (!TFTPFileManager::IsTaken(candidate, taken)) upload = candidate;
  }
  if (!renameRefused_ && !upload.empty()) {
    const std::string work = remoteSlash + upload;
    if (!Result(client_.Put(localFile, work))) {
      // Whatever a refused transfer left there goes now when it can; a cut
      // one is stale to the next mirror.
      const std::string why = error_;
      if (client_.IsConnected()) client_.Delete(work);
      error_ = why;
      return false;
    }
    if (Result(client_.Rename(work, target))) return true;
    if (!client_.IsConnected()) return false;
    renameRefused_ = true;
    client_.Delete(work);
  }
  return Result(client_.Put(localFile, target));
}

bool TFTPManager::FetchRemote(TFTPFileManager& files, const std::string& dir,
                              const std::string& workDir) {
  if (!ForceDirectories(dir) || !ChangeDir(dir)) return false;
  std::vector<platform::FtpListEntry> entries;
  if (!ListEntries(dir, entries)) return false;
  std::vector<std::string> names, links;
  for (const platform::FtpListEntry& entry : entries) {
    if (entry.kind == platform::FtpEntryKind::Folder) continue;
    names.push_back(entry.name);
    if (entry.kind == platform::FtpEntryKind::Link) links.push_back(entry.name);
  }
  // A link at the cache's name is never read through: it counts as no cache.
  const bool cacheIsLink = std::find(links.begin(), links.end(), kFtpCacheName) != links.end();
  const std::string fetched = workDir + kFetchedCacheName;
  // A cache beyond what is ever read counts as missing; so does none at all
  // (a first publish), which is no failure.
  constexpr int64_t kMaxCacheBytes = kFtpCacheMaxRecords * kFtpCacheRecordSize;
  if (!cacheIsLink &&
      Download(StrFunc::IncludeBackslash(dir) + kFtpCacheName, fetched, kMaxCacheBytes))
    files.LoadRemoteCache(fetched);
  DosFunc::DeleteFileLong(fetched);
  if (!client_.IsConnected()) return false;
  files.MergeRemoteListing(names, links);
  return true;
}

bool TFTPManager::SendCacheFile(const std::string& path, const std::string& dir,
                                const std::unordered_set<std::string>& taken, bool report) {
  if (path.empty()) {
    error_ = "Cannot write the checksum cache";
    return false;
  }
  const bool sent = Store(path, dir, kFtpCacheName, taken, report);
  DosFunc::DeleteFileLong(path);
  return sent;
}

bool TFTPManager::SendChanges(TFTPFileManager& files, const std::string& localFolder,
                              const std::string& dir, std::string& firstFailure) {
  const std::vector<std::string> toDelete = files.GetFilesToDelete();
  const std::vector<std::string> toUpload = files.GetFilesToUpload();
  const std::string remoteSlash = StrFunc::IncludeBackslash(dir);
  for (const std::string& name : files.GetLookalikes())
    if (lookalikesSeen_.insert(remoteSlash + name).second) lookalikes_.push_back(remoteSlash + name);
  const std::string localSlash = StrFunc::IncludeBackslash(localFolder);
  int64_t bytes = 2 * static_cast<int64_t>(files.Local().Entries().size() * kFtpCacheRecordSize);
  for (const std::string& name : toUpload)
    bytes += std::max<int64_t>(DosFunc::GetFileSize64(localSlash + name), 0);
  Allow(bytes);
  if (onBegin_) onBegin_(context_, static_cast<int>(toDelete.size() + toUpload.size() + 1));
  // Each name as the server listed it: a case-sensitive server has no file
  // of the lower-cased name.
  for (const std::string& name : toDelete) {
    if (!Delete(remoteSlash + name) && firstFailure.empty())
      firstFailure = "Cannot delete " + name + ": " + error_;
    if (!client_.IsConnected()) return false;
  }
  const std::unordered_set<std::string> taken = files.TakenKeys();
  // The cache on the server must not vouch for a file while it changes: a
  // run that ends half-way would leave the file as it is for good.
  if (!toUpload.empty() && files.RemoteRecordsAny(toUpload) &&
      !SendCacheFile(files.SaveLocalCache(workFolder_.Path(), toUpload), dir, taken, false))
    return false;
  for (const std::string& name : toUpload) {
    if (Store(localSlash + name, dir, FtpPublishedName(name), taken, true)) {
      ++filesSent_;
    } else {
      if (firstFailure.empty()) firstFailure = name + ": " + error_;
      files.MarkNotSent(name);
    }
    if (!client_.IsConnected()) return false;
  }
  return true;
}

bool TFTPManager::SyncDirectory(const std::string& localFolder,
                                const std::string& remoteDirectory) {
  // Relative to the login folder, not to wherever the previous folder of the
  // run left the current directory.
  const std::string dir = remoteDirectory.starts_with('/')
                              ? remoteDirectory
                              : StrFunc::IncludeBackslash(loginDir_) + remoteDirectory;
  error_.clear();
  // A missing folder (an unmounted disk) is not an empty one: mirroring it
  // would delete the whole published folder.
  if (!DosFunc::DirectoryExistsLong(localFolder)) {
    error_ = "Folder not found: " + localFolder;
    return false;
  }
  const std::string workDir = WorkFolder();
  if (workDir.empty()) {
    error_ = "No temporary folder";
    return false;
  }
  Allow(0);
  // Checksumming the local files is the slow part of a run with few changes,
  // so a worker does it while the server is asked. It touches nothing but the
  // local list, and the future waits for it on every way out. Without a
  // thread to spare the scan runs at get().
  TFTPFileManager files;
  std::future<void> scan = std::async(std::launch::async | std::launch::deferred,
                                      [&files, &localFolder] { files.ScanLocal(localFolder); });
  if (!FetchRemote(files, dir, workDir)) {
    RunEnded(dir);
    return false;
  }
  // The time spent waiting for the local disk is not the server's.
  const int64_t scanStart = platform::FtpNowMs();
  scan.get();
  if (client_.Deadline() > 0)
    client_.SetDeadline(client_.Deadline() + platform::FtpNowMs() - scanStart);
  std::string first, second;
  if (files.Local().FindSameNames(first, second)) {
    error_ = "Two files differ only in case and would be one on the server: \"" + first +
             "\" and \"" + second + "\"";
    return false;
  }
  std::string firstFailure;
  if (!SendChanges(files, localFolder, dir, firstFailure) ||
      !SendCacheFile(files.SaveLocalCache(workDir), dir, files.TakenKeys(), true)) {
    if (!RunEnded(dir) && !firstFailure.empty()) error_ = firstFailure;
    return false;
  }
  error_ = firstFailure;
  if (onEnd_) onEnd_(context_);
  return error_.empty();
}

bool TFTPManager::SyncFile(const std::string& localFile, const std::string& remoteDirectory,
                           bool& sent) {
  sent = false;
  const std::string dir = remoteDirectory.starts_with('/')
                              ? remoteDirectory
                              : StrFunc::IncludeBackslash(loginDir_) + remoteDirectory;
  error_.clear();
  const std::string workDir = WorkFolder();
  if (workDir.empty()) {
    error_ = "No temporary folder";
    return false;
  }
  Allow(std::max<int64_t>(DosFunc::GetFileSize64(localFile), 0));
  const std::string name = StrFunc::ExtractName(localFile);
  const std::string published = FtpPublishedName(name);
  const int32_t crc = Win32CRC::FileCRC32(localFile);
  TFTPFileManager files;
  files.Local().Entries() = {{name, crc}};
  if (!FetchRemote(files, dir, workDir)) {
    RunEnded(dir);
    return false;
  }
  // The folder is no mirror: its other files, and the cache's word on them,
  // stay as they are.
  TFTPDirectoryManager others;
  int32_t cachedCrc = -1;
  for (const FTPFileMng::TCheckerField& entry : files.Remote().Entries()) {
    if (entry.name == published)
      cachedCrc = entry.crc;
    else if (entry.crc != -1 && entry.name != kFtpCacheName)
      others.Entries().push_back(entry);
  }
  const std::string remoteSlash = StrFunc::IncludeBackslash(dir);
  // What a cut-off upload of the file left is stale.
  for (int attempt = 0; attempt < kUploadNameAttempts; ++attempt) {
    const std::string upload = FtpMng::UploadName(published, attempt);
    if (upload.empty() || !files.IsListed(upload)) continue;
    if (!Delete(remoteSlash + upload) && !client_.IsConnected()) {
      RunEnded(dir);
      return false;
    }
  }
  if (crc != -1 && cachedCrc == crc) return true;
  const std::unordered_set<std::string> taken = files.TakenKeys();
  const auto sendCache = [&](const TFTPDirectoryManager& list) {
    const std::string path = workDir + kFtpCacheName;
    return SendCacheFile(list.SaveToFile(path) ? path : std::string(), dir, taken, false);
  };
  // A link at the file's or the cache's name is removed, never written
  // through; the cache stops vouching for the file before it changes.
  const auto unlink = [&](const std::string& remoteName) {
    return !files.IsLink(remoteName) || Delete(remoteSlash + remoteName);
  };
  const bool ok = unlink(published) && unlink(kFtpCacheName) &&
                  (!files.RemoteRecordsAny({name}) || sendCache(others)) &&
                  Store(localFile, dir, published, taken, true);
  if (ok) {
    sent = true;
    TFTPDirectoryManager all = others;
    all.Entries().push_back({name, crc});
    if (sendCache(all)) return true;
  }
  RunEnded(dir);
  return false;
}
