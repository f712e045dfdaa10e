/*
 * Runs one publishing upload over a TFTPManager that it owns and feeds with static callbacks that
 * forward to the caller's events. Connect records the login folder, which then anchors every
 * relative upload folder through Absolute and UploadRoot. UploadProject first checks the remote
 * name and any server links, then mirrors the gallery folders one by one. UploadFile and
 * UploadBytes send single files into the upload root. error_ is refreshed from the manager after
 * each manager call.
 */
#include "gallery/publish/FtpUpload.h"

#include <algorithm>
#include <vector>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "gallery/projects/HtmlProjectCheck.h"
#include "gallery/publish/FtpRemoteName.h"
#include "platform/TextFile.h"
#include "texts/Language.h"

namespace {

// Text id passed to Language::GetText for the message RefuseLinks gives when it finds a link.
constexpr int kTextLinkedFolder = 656;

// The first of names that a server could take for one of links; empty when
// there is none.
std::string LinkedOne(const std::vector<std::string>& names, const std::vector<std::string>& links) {
  // Names are matched by their LookalikeKey rather than by exact spelling; the outer loop makes
  // the result the earliest matching entry of names.
  for (const std::string& name : names)
    for (const std::string& link : links)
      if (FtpRemoteName::LookalikeKey(link) == FtpRemoteName::LookalikeKey(name)) return name;
  return std::string();
}

}  // namespace

namespace FtpUpload {

// Example: base " /pub// " trims to "/pub//", loses its trailing slashes down to "/pub", and gives
// "/pub/x" for name "x". Base "/" keeps its slash (size > 1), giving "/x".
std::string JoinRemote(std::string_view base, std::string_view name) {
  std::string joined = StrFunc::Trim(base);
  while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
  if (joined.empty()) return std::string(name);
  if (joined.back() != '/') joined += '/';
  return joined.append(name);
}

}  // namespace FtpUpload

TFtpUpload::TFtpUpload(platform::FtpClient& client, TFtpUploadEvents events)
    : events_(std::move(events)), manager_(this, OnEnd, OnAction, OnBegin, client) {}

TFtpUpload::~TFtpUpload() { Disconnect(); }

void TFtpUpload::OnBegin(void* context, int total) {
  // context is the this pointer handed to manager_ in the constructor.
  const auto* run = static_cast<TFtpUpload*>(context);
  if (run->events_.begin) run->events_.begin(total);
}

void TFtpUpload::OnAction(void* context, int action, const std::string& path, int64_t size) {
  const auto* run = static_cast<TFtpUpload*>(context);
  if (run->events_.action) run->events_.action(action, path, size);
}

void TFtpUpload::OnEnd(void* context) {
  const auto* run = static_cast<TFtpUpload*>(context);
  if (run->events_.end) run->events_.end();
}

bool TFtpUpload::Connect() {
  connected_ = manager_.Connect();
  // Copied whether or not the login worked.
  error_ = manager_.LastError();
  // The manager's folder right after the login is the login folder.
  if (connected_) loginDir_ = manager_.CurrentDir();
  return connected_;
}

void TFtpUpload::Disconnect() {
  if (connected_) manager_.Disconnect();
  connected_ = false;
}

std::string TFtpUpload::Absolute(const std::string& remotePath) const {
  // Otherwise joined below loginDir_, which stays "/" until a Connect succeeds.
  if (remotePath.starts_with('/')) return remotePath;
  return FtpUpload::JoinRemote(loginDir_, remotePath);
}

std::string TFtpUpload::UploadRoot(const std::string& uploadDir) const {
  std::string dir = StrFunc::Trim(uploadDir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // Example: "  site/ " becomes "site", then "/home/u/site" for login folder "/home/u"; blank
  // input gives the login folder itself.
  return dir.empty() ? loginDir_ : Absolute(dir);
}

bool TFtpUpload::UploadProject(const std::string& localWebFolder, const std::string& remoteName,
                               const std::string& uploadDir,
                               const std::function<void(int)>& folderStarts) {
  if (!connected_) {
    error_ = "Not connected";
    return false;
  }
  // Mirroring deletes what the local folder lacks: a name reaching outside
  // the upload folder would empty someone else's folders.
  if (!HtmlProjectCheck::IsPlainName(remoteName)) {
    error_ = "Not a plain folder name: \"" + remoteName + "\"";
    return false;
  }
  const std::string root = UploadRoot(uploadDir);
  const std::string remoteProject = FtpUpload::JoinRemote(root, remoteName);
  // Checked before any folder is synced, so a link refuses the whole project.
  if (!RefuseLinks(root, remoteProject)) return false;
  for (int i = 0; i < FtpUpload::kFolderCount; ++i) {
    // The callback gets a 1-based folder number.
    if (folderStarts) folderStarts(i + 1);
    const char* folder = FtpUpload::kFolders[i];
    const bool ok = manager_.SyncDirectory(StrFunc::IncludeBackslash(localWebFolder) + folder,
                                           FtpUpload::JoinRemote(remoteProject, folder));
    error_ = manager_.LastError();
    if (!ok) {
      // A stop or the deadline says so for the whole run, the folder named.
      if (!Ended()) error_ = std::string(folder) + ": " + (error_.empty() ? "failed" : error_);
      return false;
    }
  }
  return true;
}

bool TFtpUpload::RefuseLinks(const std::string& root, const std::string& remoteProject) {
  // The last part of remoteProject, which is remoteName.
  const std::string name = StrFunc::ExtractName(remoteProject);
  const std::vector<std::string> folders(std::begin(FtpUpload::kFolders),
                                         std::end(FtpUpload::kFolders));
  std::vector<std::string> links;
  std::string linked;
  // The upload root is listed for the project name first; the project folder is listed only when
  // that finds nothing. A failed listing in either step refuses the project.
  bool listed = manager_.ListLinks(root, links);
  if (listed) linked = LinkedOne({name}, links);
  if (listed && linked.empty()) {
    listed = manager_.ListLinks(remoteProject, links);
    if (listed) linked = LinkedOne(folders, links);
  }
  if (!listed) {
    error_ = manager_.LastError();
    return false;
  }
  if (linked.empty()) return true;
  error_ = Language::GetText(kTextLinkedFolder) + " " +
           (linked == name ? remoteProject : FtpUpload::JoinRemote(remoteProject, linked));
  return false;
}

bool TFtpUpload::UploadBytes(const std::string& name, const std::string& bytes,
                             const std::string& uploadDir) {
  const std::string folder = manager_.WorkFolder();
  // The plain-name check keeps the written file inside the work folder.
  if (folder.empty() || !HtmlProjectCheck::IsPlainName(name) ||
      !platform::ReplaceFile(folder + name, bytes)) {
    error_ = "Cannot write " + name + " into the temporary folder";
    return false;
  }
  const bool ok = UploadFile(folder + name, uploadDir);
  // The temporary copy is removed whether or not the upload worked.
  DosFunc::DeleteFileLong(folder + name);
  return ok;
}

bool TFtpUpload::UploadFile(const std::string& localFile, const std::string& uploadDir) {
  if (!connected_) {
    error_ = "Not connected";
    return false;
  }
  bool sent = false;
  const bool ok = manager_.SyncFile(localFile, UploadRoot(uploadDir), sent);
  error_ = manager_.LastError();
  // Counted here because FilesSent adds these single files to the manager's own count.
  if (sent) ++singleFilesSent_;
  return ok;
}
