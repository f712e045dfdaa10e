// FTP operations of publishing, and the mirroring of one local folder into a
// remote folder with the checksum cache of FTPFileMng.
//
// Remote paths use "/". A path that does not begin with "/" is taken below
// the current remote directory, which every operation that takes a path
// keeps up to date; after Connect it is the folder the server put the user
// in. Every operation returns false when the FTP client failed; none throws.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "gallery/publish/FTPFileMng.h"
#include "platform/RunFolder.h"
#include "platform/ftp/FtpClient.h"

namespace FtpMng {

// Actions reported through the action callback.
constexpr int kActionUpload = 0;
constexpr int kActionDownload = 1;
constexpr int kActionDelete = 2;
constexpr int kActionRename = 3;
constexpr int kActionMakeDir = 4;
constexpr int kActionRemoveDir = 5;
constexpr int kActionChangeDir = 6;
constexpr int kActionScanDir = 7;

// True when a file of this name goes as text (TYPE A): the extensions
// "TXT", "HTM", "HTML", "CSS" and "WML", trimmed, in any case.
bool IsAsciiName(const std::string& name);

// The name a file is sent under before it is renamed over name in the same
// folder: "~qm-upload-" + name, or "~qm-upload<n>-" + name when that is
// taken; empty when none fits in a name. A name left by a cut-off upload is
// no kept name, so the next mirror of the folder deletes it as stale.
std::string UploadName(const std::string& name, int attempt);

}  // namespace FtpMng

// How long one run (Connect to Disconnect) may last: an allowance at its
// start, one more for each folder mirrored or file sent, and the time the
// bytes it sends take at the minimum rate; waiting for the local disk does
// not count. However slowly a server answers, the run ends at that deadline.
struct TFtpRunLimits {
  int64_t startMs = 120000;  // 0 or less: no deadline
  int64_t perFolderMs = 30000;
  int64_t minBytesPerSecond = 1024;
};

// Callbacks of TFTPManager; each may be null and gets the manager's context.
using TFTPBeginEvent = void (*)(void* context, int total);
// size: for an upload the local file's size in bytes, otherwise 0.
using TFTPActionEvent = void (*)(void* context, int action, const std::string& path, int64_t size);
using TFTPEndEvent = void (*)(void* context);

class TFTPManager {
 public:
  // The client is not owned and must outlive the manager.
  TFTPManager(void* context, TFTPEndEvent onEnd, TFTPActionEvent onAction, TFTPBeginEvent onBegin,
              platform::FtpClient& client);

  // Connects and logs in with the client's settings (closing an open
  // connection first) and asks the server for the login folder, which
  // becomes the current directory. Without an answer it disconnects and
  // fails: relative upload folders would land in the wrong place. The run's
  // deadline (Limits) starts here, and an earlier Stop is forgotten.
  bool Connect();
  // Quits when connected and removes the run's work folder; always true.
  bool Disconnect();

  // The limits of the run; set before Connect.
  TFtpRunLimits& Limits() { return limits_; }
  // Ends the running operation at once (from an event while it runs), and
  // the run with it.
  void Stop() { client_.Stop(); }
  // The run ended by Stop, or by its deadline: every later operation fails.
  bool Stopped() const { return client_.Stopped(); }
  bool PastDeadline() const { return client_.PastDeadline(); }

  // Changes into path; on success it becomes the current directory.
  bool ChangeDir(const std::string& path);
  // Makes a folder; path is sent as given.
  bool MakeDir(const std::string& path);
  // Makes path and every missing parent; true when it exists afterwards.
  // The current directory is the same afterwards.
  bool ForceDirectories(const std::string& path);
  // The entries of a remote directory with their kinds, in the server's
  // order. False, without listing anything, when the directory cannot be
  // entered or the connection is lost (a listing that broke it off names
  // the directory in LastError()); a listing the server refuses (some do for
  // an empty folder) gives no entries. The current directory and transfer
  // type are the same afterwards.
  bool ListEntries(const std::string& directory, std::vector<platform::FtpListEntry>& entries);
  // The names of the links in a remote directory. A directory that cannot
  // be entered has none; false only when the connection is lost.
  bool ListLinks(const std::string& directory, std::vector<std::string>& links);

  // Retrieves remotePath into localFile, replacing it; a file longer than
  // maxBytes (when not negative) fails and leaves no local file.
  bool Download(const std::string& remotePath, const std::string& localFile,
                int64_t maxBytes = -1);
  bool Delete(const std::string& remotePath);

  // Mirrors localFolder into remoteDirectory: creates the directory chain,
  // deletes remote files that have no local twin (by the name as listed),
  // sends new and changed files (by CRC-32 against the remote "ftpcache",
  // remote names lower-cased) and then the new cache. A file the cache lists
  // but the server does not list under the name it was published as is sent
  // again, and a twin of it in other case or with blanks around is deleted;
  // a look-alike of a kept name is left on the server (LookalikesLeft). Only
  // regular files are published, and only names that are surely files of
  // the folder deleted (TFTPFileManager::GetFilesToDelete); a link at a kept
  // name is deleted and the file sent afresh.
  //
  // Each file goes to a temporary name in the folder and is renamed over its
  // name (UploadName), so an upload cut off never leaves a published file
  // half-written; where the server refuses renaming, files go to their names
  // directly. Before a file the cache records is sent, a cache without it
  // is put on the server, so that however a run ends, a file whose upload
  // did not complete is sent again. A file that could not be sent is
  // recorded as unknown, so the next run sends it again, and the result is
  // false; so is it when a file could not be deleted. False at once, before
  // anything is deleted or sent, when two local names differ only in case
  // (they would be one remote file). False at once when the directory cannot
  // be made, entered or listed or the connection is lost, and when the run
  // is stopped or past its deadline (LastError then names the folder). A
  // remoteDirectory without a leading "/" is taken from the login folder.
  bool SyncDirectory(const std::string& localFolder, const std::string& remoteDirectory);
  // Sends localFile into remoteDirectory (made when missing) under its name
  // lower-cased, as SyncDirectory sends a file, but only when the folder's
  // "ftpcache" does not record its bytes or the server does not list it;
  // the cache's entries for other files that are still listed stay. sent
  // tells whether the file went.
  bool SyncFile(const std::string& localFile, const std::string& remoteDirectory, bool& sent);

  const std::string& CurrentDir() const { return currentDir_; }
  // The new and changed files the mirrors of this manager sent (their
  // checksum caches not counted).
  int64_t FilesSent() const { return filesSent_; }
  // Why the last operation failed (for a sync, its first failure); empty
  // after one that succeeded.
  const std::string& LastError() const { return error_; }
  // The remote paths of the look-alikes of kept files that the mirrors of
  // this run left on the server, each once, in the order found.
  const std::vector<std::string>& LookalikesLeft() const { return lookalikes_; }
  // The run's own folder in the private temporary folder, made when first
  // asked for and removed at Disconnect (with a trailing "/"); empty when it
  // cannot be made.
  std::string WorkFolder();

 private:
  std::string Absolute(const std::string& path) const;
  void Action(int action, const std::string& path, int64_t size) const;
  bool SetTypeFor(const std::string& name);
  // Sets LastError() from the client's error when ok is false, else empties
  // it; returns ok.
  bool Result(bool ok);
  // Moves the run's deadline on by the allowance of a folder and the time
  // bytes take at the minimum rate.
  void Allow(int64_t bytes);
  // After a failure: LastError() says so when the run was stopped or is
  // past its deadline, naming the folder; true then.
  bool RunEnded(const std::string& dir);
  // The steps of SyncDirectory and SyncFile; each records why it failed in
  // LastError().
  bool FetchRemote(TFTPFileManager& files, const std::string& dir, const std::string& workDir);
  bool SendChanges(TFTPFileManager& files, const std::string& localFolder,
                   const std::string& dir, std::string& firstFailure);
  // Sends the cache file at path (empty: it could not be written) as the
  // folder's "ftpcache" and removes it.
  bool SendCacheFile(const std::string& path, const std::string& dir,
                     const std::unordered_set<std::string>& taken, bool report);
  // Sends localFile to dir + "/" + name through a temporary name (see
  // SyncDirectory) that takes none of taken (TFTPFileManager::TakenKeys);
  // report: tell the upload action.
  bool Store(const std::string& localFile, const std::string& dir, const std::string& name,
             const std::unordered_set<std::string>& taken, bool report);

  platform::FtpClient& client_;
  std::string currentDir_ = "/";
  std::string loginDir_ = "/";
  std::string error_;
  int64_t filesSent_ = 0;
  TFtpRunLimits limits_;
  platform::RunFolder workFolder_;
  // The server refused a rename: files go to their names directly.
  bool renameRefused_ = false;
  std::vector<std::string> lookalikes_;
  std::unordered_set<std::string> lookalikesSeen_;
  TFTPBeginEvent onBegin_;
  TFTPActionEvent onAction_;
  TFTPEndEvent onEnd_;
  void* context_;
};
