// What the mirroring tests share: one SyncDirectory run against a server,
// what it reported through its callbacks and the client's log, and a remote
// folder compared with the local one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Win32CRC.h"
#include "gallery/publish/FTPFileMng.h"
#include "gallery/publish/FtpMng.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"

namespace ftpsync {

// What one SyncDirectory reported through its callbacks and the client log.
struct SyncRun {
  bool result = false;
  int total = -1;
  bool ended = false;
  std::vector<std::string> uploads, deletes;
  std::vector<std::string> sent;
  std::string error, clientError;  // LastError() of the manager and the client
  std::vector<std::string> lookalikes;  // TFTPManager::LookalikesLeft
  // Runs at each action, after it was recorded.
  std::function<void(int action, const std::string& path)> onAction;
};

inline void OnBegin(void* context, int total) { static_cast<SyncRun*>(context)->total = total; }
inline void OnEnd(void* context) { static_cast<SyncRun*>(context)->ended = true; }
inline void OnAction(void* context, int action, const std::string& path, int64_t) {
  SyncRun* run = static_cast<SyncRun*>(context);
  if (action == FtpMng::kActionUpload) run->uploads.push_back(path);
  if (action == FtpMng::kActionDelete) run->deletes.push_back(path);
  if (run->onAction) run->onAction(action, path);
}

// Every file below a folder, path relative to it -> content.
inline std::map<std::string, std::string> Tree(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] =
          testsupport::ReadFileBytes(entry.path().string());
  return files;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

inline std::string Bytes(size_t size, size_t seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed + i / 97) & 255);
  return bytes;
}

class FtpSyncTest : public ::testing::Test {
 protected:
  // Connects to the server, mirrors local_ into remote and disconnects;
  // setup, when given, sees the manager and the client before the connection.
  SyncRun Publish(int port, const std::string& remote) { return Publish(port, remote, local_.Path()); }
  SyncRun Publish(int port, const std::string& remote, const std::string& localFolder) {
    return Publish(ftptest::LocalSettings(port), remote, localFolder);
  }
  SyncRun Publish(const platform::FtpClientSettings& settings, const std::string& remote,
                  const std::string& localFolder,
                  const std::function<void(SyncRun&, TFTPManager&, platform::FtpClient&)>& setup = {}) {
    SyncRun run;
    platform::FtpClient client;
    client.Settings() = settings;
    client.Events().sent = [&run](const std::string& line) { run.sent.push_back(line); };
    TFTPManager manager(&run, OnEnd, OnAction, OnBegin, client);
    if (setup) setup(run, manager, client);
    if (!manager.Connect()) {
      ADD_FAILURE() << "cannot connect: " << manager.LastError();
      return run;
    }
    run.result = manager.SyncDirectory(localFolder, remote);
    run.error = manager.LastError();
    run.clientError = client.LastError();
    run.lookalikes = manager.LookalikesLeft();
    manager.Disconnect();
    return run;
  }

  // Remote folder matches local: same names lower-cased, same bytes, and a
  // cache naming each local file with its checksum.
  void ExpectMirrored(const std::string& remoteDir) { ExpectMirrored(remoteDir, local_.Path()); }
  void ExpectMirrored(const std::string& remoteDir, const std::string& localDir) {
    std::map<std::string, std::string> expected;
    for (const auto& [name, bytes] : Tree(localDir)) {
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
      expected[lower] = bytes;
    }
    std::map<std::string, std::string> actual = Tree(remoteDir);
    ASSERT_EQ(actual.count("ftpcache"), 1u);
    actual.erase("ftpcache");
    // Names compared, then each file's bytes: a failure names the file
    // rather than printing the bytes of all.
    const auto names = [](const std::map<std::string, std::string>& files) {
      std::vector<std::string> list;
      for (const auto& file : files) list.push_back(file.first);
      return list;
    };
    EXPECT_EQ(names(actual), names(expected));
    for (const auto& [name, bytes] : expected)
      EXPECT_TRUE(actual.count(name) && actual[name] == bytes) << name << " differs";
    TFTPDirectoryManager cache;
    cache.LoadFromFile(remoteDir);
    for (const FTPFileMng::TCheckerField& entry : cache.Entries())
      EXPECT_EQ(entry.crc, Win32CRC::FileCRC32(localDir + "/" + entry.name)) << entry.name;
    EXPECT_EQ(cache.Entries().size(), expected.size());
  }

  testsupport::ScopedHome scopedHome_;
  testsupport::TempDir serverHome_, local_;
};

}  // namespace ftpsync
