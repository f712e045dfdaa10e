// A mirror that does not run to its end: cut off by the server, ended by the
// run's deadline or by the user's Stop, or running beside another copy's.
// Whatever ends it, the next run leaves the server equal to the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RunFolder.h"
#include "tests/ftp/FtpSyncFixture.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"
#include "texts/Language.h"

namespace fs = std::filesystem;

namespace {

using ftpsync::Bytes;
using ftpsync::SyncRun;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

using FtpInterrupted = ftpsync::FtpSyncTest;
using Clock = std::chrono::steady_clock;

// A changed photo whose upload the server cuts off, then the change undone:
// the photo on the server must not stay what the cut left. On a server that
// refuses renaming the files go to their names directly.
TEST_F(FtpInterrupted, AnUploadCutOffAndThenUndoneIsSentAgain) {
  const struct {
    const char* server;
    std::vector<std::string> options;
  } cases[] = {{"renaming", {}}, {"refusing to rename", {"--refuse", "RNFR"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    TempDir home, local;
    WriteFileBytes(local.File("index.htm"), "<p>\n");
    WriteFileBytes(local.File("small.jpg"), Bytes(100000, 1));
    WriteFileBytes(local.File("photo.jpg"), Bytes(400000, 2));
    const auto publish = [&](std::vector<std::string> extra) {
      extra.insert(extra.end(), c.options.begin(), c.options.end());
      ftptest::RealServer server(home.Path(), extra);
      return Publish(ftptest::LocalSettings(server.Port()), "/gal", local.Path());
    };
    ASSERT_TRUE(publish({}).result);
    WriteFileBytes(local.File("small.jpg"), Bytes(100000, 3));
    WriteFileBytes(local.File("photo.jpg"), Bytes(400000, 4));
    EXPECT_FALSE(publish({"--drop-stor-after", "150000"}).result);
    WriteFileBytes(local.File("photo.jpg"), Bytes(400000, 2));  // undone
    const SyncRun mended = publish({});
    ASSERT_TRUE(mended.result) << mended.error;
    ExpectMirrored(home.File("gal"), local.Path());
  }
}

// A server slow in every reply holds a run of many small files for many
// seconds; the run's deadline, which grows with the bytes to send, ends it
// and names the folder. Bytes enough give a run the time they take.
TEST_F(FtpInterrupted, TheRunEndsAtADeadlineThatGrowsWithItsBytes) {
  const struct {
    const char* what;
    size_t files;
    size_t size;
    bool done;
  } cases[] = {{"many small files", 40, 100, false}, {"a few large ones", 2, 1500000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home, local;
    for (size_t i = 0; i < c.files; ++i)
      WriteFileBytes(local.File("p" + std::to_string(i) + ".jpg"), Bytes(c.size, i));
    ftptest::RealServer server(home.Path(), {"--reply-delay", "0.03"});
    const auto start = Clock::now();
    const SyncRun run = Publish(ftptest::LocalSettings(server.Port()), "/gal", local.Path(),
                                [](SyncRun&, TFTPManager& manager, platform::FtpClient&) {
                                  manager.Limits().startMs = 1000;
                                  manager.Limits().perFolderMs = 0;
                                  manager.Limits().minBytesPerSecond = 1000000;
                                });
    const auto took = Clock::now() - start;
    if (c.done) {
      EXPECT_TRUE(run.result) << run.error;
      ExpectMirrored(home.File("gal"), local.Path());
      continue;
    }
    EXPECT_FALSE(run.result);
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    EXPECT_EQ(run.error, Language::GetText(654) + " /gal");
  }
}

// Stop, pressed while a run waits for a slow server, ends it within a
// second; the next run completes the folder.
TEST_F(FtpInterrupted, StopEndsTheRunWithinASecond) {
  for (size_t i = 0; i < 40; ++i)
    WriteFileBytes(local_.File("p" + std::to_string(i) + ".jpg"), Bytes(100, i));
  Clock::time_point uploading{}, stoppedAt{};
  {
    ftptest::RealServer server(serverHome_.Path(), {"--reply-delay", "0.2"});
    const auto setup = [&](SyncRun& r, TFTPManager& manager, platform::FtpClient& client) {
      r.onAction = [&](int action, const std::string&) {
        if (action == FtpMng::kActionUpload && uploading == Clock::time_point{})
          uploading = Clock::now();
      };
      // Pressed while the run waits for a reply, as a window's button is.
      client.Events().pump = [&] {
        if (uploading == Clock::time_point{} || stoppedAt != Clock::time_point{} ||
            Clock::now() - uploading < std::chrono::milliseconds(100))
          return;
        stoppedAt = Clock::now();
        manager.Stop();
      };
    };
    const SyncRun run =
        Publish(ftptest::LocalSettings(server.Port()), "/gal", local_.Path(), setup);
    ASSERT_NE(stoppedAt, Clock::time_point{});
    EXPECT_LT(Clock::now() - stoppedAt, std::chrono::seconds(1));
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.error, Language::GetText(653));
  }
  ftptest::RealServer server(serverHome_.Path());
  ASSERT_TRUE(Publish(server.Port(), "/gal").result);
  ExpectMirrored(serverHome_.File("gal"));
}

// Two copies of the program publishing at once each keep their caches in a
// folder of their own: here the second runs whole while the first is about
// to send its cache.
TEST_F(FtpInterrupted, TwoRunsAtOnceEachSendTheirOwnCache) {
  ftptest::RealServer server(serverHome_.Path());
  TempDir first, second;
  WriteFileBytes(first.File("a.jpg"), Bytes(2000, 1));
  WriteFileBytes(second.File("b.jpg"), Bytes(3000, 2));
  WriteFileBytes(second.File("c.jpg"), Bytes(4000, 3));
  SyncRun inner;
  std::vector<std::string> privateFolders;
  const SyncRun outer = Publish(
      ftptest::LocalSettings(server.Port()), "/one", first.Path(),
      [&](SyncRun& r, TFTPManager&, platform::FtpClient&) {
        r.onAction = [&](int action, const std::string& path) {
          if (action != FtpMng::kActionUpload || path != "/one/ftpcache") return;
          for (const auto& entry : fs::directory_iterator(scopedHome_.Path() + "/tmp"))
            privateFolders.push_back(entry.path().filename().string() +
                                     (entry.is_directory() ? "/" : ""));
          inner = Publish(server.Port(), "/two", second.Path());
        };
      });
  ASSERT_TRUE(outer.result) << outer.error;
  ASSERT_TRUE(inner.result) << inner.error;
  ExpectMirrored(serverHome_.File("one"), first.Path());
  ExpectMirrored(serverHome_.File("two"), second.Path());
  // Meanwhile the first run's files were in a folder of its own.
  ASSERT_EQ(privateFolders.size(), 1u);
  EXPECT_TRUE(privateFolders[0].ends_with("/"));
  EXPECT_TRUE(platform::IsRunFolderName(privateFolders[0].substr(0, privateFolders[0].size() - 1)));
  EXPECT_TRUE(fs::is_empty(scopedHome_.Path() + "/tmp"));
}

}  // namespace
