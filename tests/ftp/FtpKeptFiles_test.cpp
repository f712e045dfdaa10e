// A mirror never loses a file it keeps: look-alike names of kept files are
// left on the server (a server that reads names leniently would delete the
// kept file by them), twins in other case or with blanks are mended, and a
// link at a published name is replaced, never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/ftp/FtpSyncFixture.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using ftpsync::Bytes;
using ftpsync::Sorted;
using ftpsync::SyncRun;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

using FtpKeptFiles = ftpsync::FtpSyncTest;

// The published files of the look-alike cases, and names a normalising or
// trimming server takes for them.
const std::vector<std::string> kKept = {"index.html", "caf\u00E9.htm", "file.jpg", "style.css"};
const std::vector<std::string> kLookalikes = {
    "\uFF49\uFF4E\uFF44\uFF45\uFF58.html",                            // full-width letters
    "\U0001D422\U0001D427\U0001D41D\U0001D41E\U0001D431.html",        // mathematical bold
    "cafe\u0301.htm",                                                 // a combining accent
    "\uFB01le.jpg",                                                   // a ligature
    "\u017Ftyle.css",                                                 // a long s
    "style.css\u00A0",                                                // a no-break space
};

TEST_F(FtpKeptFiles, LookalikesOfKeptFilesStayOnEveryServer) {
  const struct {
    const char* reading;
    std::vector<std::string> options;
  } servers[] = {
      {"exact", {}},
      {"NFKC-normalising", {"--nfkc-names"}},
      {"trimming", {"--trim-names"}},
      {"lenient", {"--lenient-names"}},
  };
  for (const std::string& name : kKept) WriteFileBytes(local_.File(name), "kept " + name);
  for (const auto& s : servers) {
    SCOPED_TRACE(s.reading);
    TempDir home;
    ftptest::RealServer server(home.Path(), s.options);
    ASSERT_TRUE(Publish(ftptest::LocalSettings(server.Port()), "/f", local_.Path()).result);
    for (const std::string& name : kLookalikes)
      WriteFileBytes(home.File("f/" + name), "look-alike " + name);
    WriteFileBytes(home.File("f/stale.jpg"), "stale");

    // Twice in one run: each look-alike is told once.
    SyncRun run;
    platform::FtpClient client;
    client.Settings() = ftptest::LocalSettings(server.Port());
    TFTPManager manager(&run, ftpsync::OnEnd, ftpsync::OnAction, ftpsync::OnBegin, client);
    ASSERT_TRUE(manager.Connect());
    for (int pass = 0; pass < 2; ++pass)
      EXPECT_TRUE(manager.SyncDirectory(local_.Path(), "/f")) << manager.LastError();
    std::vector<std::string> told;
    for (const std::string& name : kLookalikes) told.push_back("/f/" + name);
    EXPECT_EQ(Sorted(manager.LookalikesLeft()), Sorted(told));
    manager.Disconnect();

    EXPECT_EQ(run.deletes, std::vector<std::string>{"/f/stale.jpg"});
    for (const std::string& name : kKept)
      EXPECT_EQ(ReadFileBytes(home.File("f/" + name)), "kept " + name) << name;
    for (const std::string& name : kLookalikes)
      EXPECT_EQ(ReadFileBytes(home.File("f/" + name)), "look-alike " + name) << name;
    EXPECT_FALSE(fs::exists(home.File("f/stale.jpg")));
  }
}

// The servers a test runs on: the tests' own (started with options), and
// vsftpd where it can start, each serving a folder of its own in which "f"
// is writable. Both tell case and blanks apart.
struct Served {
  std::string home;  // the folder served as "/"
  std::string reading;
  platform::FtpClientSettings settings;
};

class BothServers {
 public:
  BothServers(const char* reading, const std::vector<std::string>& options)
      : py_(pyHome_.Path(), options), vs_(vsHome_.Path()) {
    list_.push_back({pyHome_.Path(), reading, ftptest::LocalSettings(py_.Port())});
    if (!vs_.Started()) {
      std::cout << "[ SKIPPED  ] the vsftpd case: " << vs_.Problem() << "\n";
      return;
    }
    vs_.MakeWritable("f");
    list_.push_back({vsHome_.Path(), "vsftpd", vs_.Settings()});
  }
  const std::vector<Served>& List() const { return list_; }

 private:
  TempDir pyHome_, vsHome_;
  ftptest::RealServer py_;
  ftptest::VsftpdServer vs_;
  std::vector<Served> list_;
};

TEST_F(FtpKeptFiles, TwinsByCaseOrBlanksAreMendedInOnePublish) {
  const BothServers servers("pyftpdlib", {});
  for (const char* name : {"photo.jpg", "a.jpg", "b.jpg"})
    WriteFileBytes(local_.File(name), Bytes(3000, static_cast<size_t>(name[0])));
  WriteFileBytes(local_.File("index.htm"), "<p>index</p>\n");
  for (const Served& served : servers.List()) {
    SCOPED_TRACE(served.reading);
    const std::string f = served.home + "/f/";
    fs::create_directories(f);
    // A server holding the gallery's photo in capitals before it is published.
    WriteFileBytes(f + "PHOTO.JPG", "someone's upload");
    const SyncRun first = Publish(served.settings, "/f", local_.Path());
    ASSERT_TRUE(first.result) << first.error;
    EXPECT_EQ(first.deletes, std::vector<std::string>{"/f/PHOTO.JPG"});
    ExpectMirrored(f);

    // Hand-renamed in case and with a trailing blank; a twin beside its file.
    fs::rename(f + "index.htm", f + "INDEX.HTM");
    fs::rename(f + "a.jpg", f + "a.jpg ");
    WriteFileBytes(f + "B.JPG", "twin");
    const SyncRun mend = Publish(served.settings, "/f", local_.Path());
    ASSERT_TRUE(mend.result) << mend.error;
    EXPECT_EQ(Sorted(mend.deletes),
              (std::vector<std::string>{"/f/B.JPG", "/f/INDEX.HTM", "/f/a.jpg "}));
    ExpectMirrored(f);

    const SyncRun again = Publish(served.settings, "/f", local_.Path());
    ASSERT_TRUE(again.result) << again.error;
    EXPECT_EQ(again.uploads, std::vector<std::string>{"/f/ftpcache"});
    EXPECT_TRUE(again.deletes.empty());
  }
}

// vsftpd writes a STOR through a link at its name; so does the tests' own
// server, here one that refuses renaming. A link at a published name, the
// cache's included, is deleted and the file sent afresh, whether it changed
// or not; the link's target stays as it was.
TEST_F(FtpKeptFiles, ALinkAtAPublishedNameIsReplacedNotWrittenThrough) {
  const BothServers servers("pyftpdlib without renaming", {"--refuse", "RNFR"});
  for (const Served& served : servers.List()) {
    SCOPED_TRACE(served.reading);
    const std::string& home = served.home;
    WriteFileBytes(local_.File("index.htm"), "<p>list</p>\n");
    WriteFileBytes(local_.File("photo.jpg"), Bytes(5000, 1));
    ASSERT_TRUE(Publish(served.settings, "/f", local_.Path()).result);
    const std::string f = home + "/f/";
    for (const char* name : {"victim.txt", "victim.jpg", "victim.cache"}) {
      WriteFileBytes(home + "/" + name, "keep me");
      fs::permissions(home + "/" + name, fs::perms::all & ~fs::perms::owner_exec &
                                             ~fs::perms::group_exec & ~fs::perms::others_exec);
    }
    const struct {
      const char* name;
      const char* target;
    } links[] = {{"index.htm", "../victim.txt"}, {"photo.jpg", "../victim.jpg"},
                 {"ftpcache", "../victim.cache"}};
    for (const auto& l : links) {
      fs::remove(f + l.name);
      fs::create_symlink(l.target, f + l.name);
    }
    WriteFileBytes(local_.File("photo.jpg"), Bytes(5000, 2));  // changed; index.htm is not
    const SyncRun run = Publish(served.settings, "/f", local_.Path());
    ASSERT_TRUE(run.result) << run.error;
    for (const char* name : {"victim.txt", "victim.jpg", "victim.cache"})
      EXPECT_TRUE(ReadFileBytes(home + "/" + name) == "keep me") << name << " was written";
    for (const auto& l : links) EXPECT_FALSE(fs::is_symlink(f + l.name)) << l.name;
    ExpectMirrored(f);
    fs::remove_all(f);
  }
}

}  // namespace
