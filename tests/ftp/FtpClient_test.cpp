/*
 * Tests the FTP client against a real local FTP server, in both passive and active data modes, and
 * against a scripted peer that records every command line or misbehaves on purpose by staying
 * silent, flooding, dribbling, trickling or never replying. A Recorder replaces the client's event
 * handlers so a test can check what was sent and received, how often the client connected,
 * disconnected and pumped, and what work progress it reported. Each test builds its own server and
 * client and fills Settings before Connect; the time and rate limits in Settings decide when a
 * wait gives up. Outcomes are read from the return value, LastError text and IsConnected, since
 * many failures must also close the connection.
 */
#include "platform/ftp/FtpClient.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::FtpClient;
using platform::FtpEntryKind;
using platform::FtpTransferType;
using platform::FtpWorkMode;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Everything the client reported through its events.
struct Recorder {
  // Each command and reply line is kept in order as the client reported it, so a test can check
  // the last line sent or search all of them.
  std::vector<std::string> sent, received, status;
  int connected = 0, disconnected = 0, pumps = 0;
  // -1 means no workBegin or work event has arrived yet; lastWork keeps only the newest count, and
  // the store test expects it to equal the file size, so the counts are running totals.
  int64_t workMaximum = -1, lastWork = -1;
  int workEnds = 0;

  // Every handler is replaced, so call this before Connect to catch the connected event and the
  // login lines; the handlers capture this, so the Recorder must stay alive while the client can
  // still fire them.
  void Attach(FtpClient& client) {
    auto& e = client.Events();
    e.sent = [this](const std::string& l) { sent.push_back(l); };
    e.received = [this](const std::string& l) { received.push_back(l); };
    e.status = [this](const std::string& t) { status.push_back(t); };
    e.connected = [this] { ++connected; };
    e.disconnected = [this] { ++disconnected; };
    e.pump = [this] { ++pumps; };
    e.workBegin = [this](FtpWorkMode, int64_t max) { workMaximum = max; };
    e.work = [this](FtpWorkMode, int64_t bytes) { lastWork = bytes; };
    e.workEnd = [this](FtpWorkMode) { ++workEnds; };
  }
};

// Gives the same bytes on every run: byte i is (7i + i/251) mod 256, for example i=1 gives 7 and
// i=251 gives 1758 mod 256 = 222. The run covers every byte value, zero, CR and LF included, so
// any change in transfer shows up in the comparison.
std::string BinaryBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 255);
  return bytes;
}

// The test parameter is the passive flag; each test below runs once per data mode.
class FtpClientRealServer : public ::testing::TestWithParam<bool> {
 protected:
  // The server serves home_ as its root; SetUp logs in, and a failed ASSERT here stops the test
  // before its body runs.
  void SetUp() override {
    server_ = std::make_unique<ftptest::RealServer>(home_.Path());
    client_.Settings() = ftptest::LocalSettings(server_->Port());
    client_.Settings().passive = GetParam();
    recorder_.Attach(client_);
    ASSERT_TRUE(client_.Connect()) << client_.LastError();
  }

  // Members are destroyed in reverse order, so the client goes first, then the server stops, and
  // only then are the local and home folders removed.
  TempDir home_, local_;
  std::unique_ptr<ftptest::RealServer> server_;
  FtpClient client_;
  Recorder recorder_;
};

TEST_P(FtpClientRealServer, StoresListsRetrievesAndDeletes) {
  const std::string bytes = BinaryBytes(300000);  // several chunks, every byte value
  WriteFileBytes(local_.File("in.bin"), bytes);
  std::filesystem::create_directory(home_.File("existing"));
  // The link's target is relative and names no file in the home root, so the listing must report
  // the link itself rather than follow it.
  std::filesystem::create_symlink("in.bin", home_.File("link"));

  // MakeDir works from the login folder, while Put gets an absolute remote path that lands in
  // home_/sub.
  ASSERT_TRUE(client_.MakeDir("sub")) << client_.LastError();
  ASSERT_TRUE(client_.SetTransferType(FtpTransferType::Binary));
  ASSERT_TRUE(client_.Put(local_.File("in.bin"), "/sub/in.bin")) << client_.LastError();
  EXPECT_EQ(ReadFileBytes(home_.File("sub/in.bin")), bytes);
  EXPECT_EQ(recorder_.workMaximum, 300000);
  EXPECT_EQ(recorder_.lastWork, 300000);

  // Only the current folder is listed, so the stored in.bin inside sub does not appear; each kind
  // is turned into its number so the whole list compares as strings.
  std::vector<platform::FtpListEntry> entries;
  ASSERT_TRUE(client_.List(entries)) << client_.LastError();
  std::vector<std::string> seen;
  for (const auto& e : entries) seen.push_back(e.name + ":" + std::to_string(int(e.kind)));
  const std::vector<std::string> expected = {
      "existing:" + std::to_string(int(FtpEntryKind::Folder)),
      "link:" + std::to_string(int(FtpEntryKind::Link)),
      "sub:" + std::to_string(int(FtpEntryKind::Folder))};
  // The server lists in no fixed order, so both sides are compared sorted.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected);

  // After ChangeDir, Get and Delete take names relative to sub.
  ASSERT_TRUE(client_.ChangeDir("sub"));
  ASSERT_TRUE(client_.Get("in.bin", local_.File("out.bin"))) << client_.LastError();
  EXPECT_EQ(ReadFileBytes(local_.File("out.bin")), bytes);
  ASSERT_TRUE(client_.Delete("in.bin"));
  EXPECT_FALSE(std::filesystem::exists(home_.File("sub/in.bin")));

  // QUIT is the last line Disconnect sends, and one connected and one disconnected event show a
  // single session.
  client_.Disconnect();
  EXPECT_FALSE(client_.IsConnected());
  EXPECT_EQ(recorder_.sent.back(), "QUIT");
  EXPECT_EQ(recorder_.connected, 1);
  EXPECT_EQ(recorder_.disconnected, 1);
}

TEST_P(FtpClientRealServer, AsciiTypeSendsLineEndsAsTextBinaryKeepsBytes) {
  // A mix of LF and CRLF line ends shows which mode converts text and which leaves bytes alone.
  WriteFileBytes(local_.File("page.htm"), "a\nb\r\nc\n");
  ASSERT_TRUE(client_.SetTransferType(FtpTransferType::Ascii));
  ASSERT_TRUE(client_.Put(local_.File("page.htm"), "ascii.htm"));
  ASSERT_TRUE(client_.SetTransferType(FtpTransferType::Binary));
  ASSERT_TRUE(client_.Put(local_.File("page.htm"), "binary.htm"));
  // The server stores text with its own (Unix) line ends.
  EXPECT_EQ(ReadFileBytes(home_.File("ascii.htm")), "a\nb\nc\n");
  // In binary mode the CR before the second LF survives.
  EXPECT_EQ(ReadFileBytes(home_.File("binary.htm")), "a\nb\r\nc\n");

  // A trailing empty line must survive an ASCII retrieval, so the client may not drop or add line
  // ends.
  WriteFileBytes(home_.File("lines.txt"), "x\ny\n\n");
  ASSERT_TRUE(client_.SetTransferType(FtpTransferType::Ascii));
  ASSERT_TRUE(client_.Get("lines.txt", local_.File("lines.txt")));
  EXPECT_EQ(ReadFileBytes(local_.File("lines.txt")), "x\ny\n\n");
}

// Each refusal returns false but leaves the session usable, which the final ChangeDir proves.
TEST_P(FtpClientRealServer, RefusedCommandsKeepTheConnection) {
  EXPECT_FALSE(client_.ChangeDir("/missing"));
  // 550 is the FTP reply code for a file or folder that cannot be used; LastError begins with the
  // server's reply.
  EXPECT_EQ(client_.LastError().substr(0, 3), "550");
  EXPECT_FALSE(client_.Get("missing.jpg", local_.File("missing.jpg")));
  // A refused retrieval leaves no local file behind.
  EXPECT_FALSE(std::filesystem::exists(local_.File("missing.jpg")));
  EXPECT_FALSE(client_.Put(local_.File("no-such-file"), "x"));
  EXPECT_FALSE(client_.Put(local_.Path(), "x"));  // a folder is no file
  // Nor is a pipe (opening it would wait for a writer) or a device.
  ASSERT_EQ(mkfifo(local_.File("fifo.jpg").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", local_.File("zero.jpg"));
  EXPECT_FALSE(client_.Put(local_.File("fifo.jpg"), "x"));
  EXPECT_FALSE(client_.Put(local_.File("zero.jpg"), "x"));
  // A line break would smuggle a second command onto the wire.
  EXPECT_FALSE(client_.ChangeDir("sub\r\nDELE x"));
  // No recorded line contains DELE, so the second command never reached the wire in any form.
  for (const std::string& line : recorder_.sent) EXPECT_EQ(line.find("DELE"), std::string::npos);
  EXPECT_TRUE(client_.IsConnected());
  EXPECT_TRUE(client_.ChangeDir("/"));
}

// The parameter names the instances Passive and Active in test output.
INSTANTIATE_TEST_SUITE_P(Modes, FtpClientRealServer, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Passive" : "Active"; });

// The login is tried twice, once rightly and once with a wrong password, and every PASS line is
// checked in the log.
TEST(FtpClient, LogMasksThePasswordAndWrongLoginFails) {
  TempDir home;
  ftptest::RealServer server(home.Path());
  FtpClient client;
  Recorder recorder;
  recorder.Attach(client);
  client.Settings() = ftptest::LocalSettings(server.Port());
  ASSERT_TRUE(client.Connect());
  client.Disconnect();
  // The same client object reconnects after Disconnect, with only the password changed.
  client.Settings().login.password = "wrong";
  EXPECT_FALSE(client.Connect());
  EXPECT_FALSE(client.IsConnected());
  // 530 is the FTP code for a refused login, and the client is left disconnected.
  EXPECT_EQ(client.LastError().substr(0, 3), "530");
  int passLines = 0;
  for (const std::string& line : recorder.sent) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
    passLines += line == "PASS ***";
  }
  // Each login logs its PASS line masked, so two logins give two masked lines.
  EXPECT_EQ(passLines, 2);
  // connected is counted for the refused login too, so the event fires before the login is
  // accepted, and disconnected follows each session.
  EXPECT_EQ(recorder.connected, 2);
  EXPECT_EQ(recorder.disconnected, 2);
}

// The server drops the connection after 100000 bytes of a STOR; the 4 MB file makes sure the drop
// comes mid-transfer.
TEST(FtpClient, DroppedConnectionDuringStoreClosesTheClient) {
  TempDir home, local;
  ftptest::RealServer server(home.Path(), {"--drop-stor-after", "100000"});
  FtpClient client;
  Recorder recorder;
  recorder.Attach(client);
  client.Settings() = ftptest::LocalSettings(server.Port());
  WriteFileBytes(local.File("big.bin"), BinaryBytes(4000000));
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(client.SetTransferType(FtpTransferType::Binary));
  EXPECT_FALSE(client.Put(local.File("big.bin"), "big.bin"));
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(recorder.disconnected, 1);
  // Once closed, commands fail with "Not connected" instead of reconnecting.
  EXPECT_FALSE(client.ChangeDir("/"));
  EXPECT_EQ(client.LastError(), "Not connected");
}

// The third argument to Get caps the bytes accepted from the server.
TEST(FtpClient, RetrieveBeyondTheLimitFailsAndLeavesNoFile) {
  TempDir home, local;
  WriteFileBytes(home.File("big.bin"), BinaryBytes(200000));
  ftptest::RealServer server(home.Path());
  FtpClient client;
  client.Settings() = ftptest::LocalSettings(server.Port());
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(client.SetTransferType(FtpTransferType::Binary));
  // A 200000-byte file over a 100000-byte cap is refused and leaves no local file.
  EXPECT_FALSE(client.Get("big.bin", local.File("big.bin"), 100000));
  EXPECT_EQ(client.LastError(), "File too large");
  EXPECT_FALSE(std::filesystem::exists(local.File("big.bin")));
  // A cap equal to the size is accepted, and a success clears LastError.
  ASSERT_TRUE(client.Get("big.bin", local.File("big.bin"), 200000)) << client.LastError();
  EXPECT_EQ(ReadFileBytes(local.File("big.bin")).size(), 200000u);
  EXPECT_EQ(client.LastError(), "");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// The local file is written beside the target and renamed over it: a failed
// transfer keeps the old file, and a link there is replaced, not followed.
TEST(FtpClient, RetrieveReplacesTheLocalFileWhole) {
  // outside holds the file a link in local points to, to show the link is not written through.
  TempDir home, local, outside;
  WriteFileBytes(home.File("big.bin"), BinaryBytes(200000));
  ftptest::RealServer server(home.Path());
  FtpClient client;
  client.Settings() = ftptest::LocalSettings(server.Port());
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(client.SetTransferType(FtpTransferType::Binary));
  WriteFileBytes(local.File("old.bin"), "old");
  // A retrieval refused by the cap keeps the old file's contents.
  EXPECT_FALSE(client.Get("big.bin", local.File("old.bin"), 100000));
  EXPECT_EQ(ReadFileBytes(local.File("old.bin")), "old");

  WriteFileBytes(outside.File("victim"), "keep me");
  std::filesystem::create_symlink(outside.File("victim"), local.File("link.bin"));
  // The link at the target is replaced by a regular file holding the download, and the file it
  // pointed to stays as it was.
  ASSERT_TRUE(client.Get("big.bin", local.File("link.bin"))) << client.LastError();
  EXPECT_EQ(ReadFileBytes(outside.File("victim")), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(local.File("link.bin")));
  EXPECT_EQ(ReadFileBytes(local.File("link.bin")), BinaryBytes(200000));
}

TEST(FtpClient, CurrentDirIsTheFolderOfTheLogin) {
  TempDir home;
  // A space and quotes in the path make CurrentDir undo FTP's quoting of the PWD reply, where the
  // path stands in double quotes and quotes inside it are doubled.
  const std::string folder = "/users/the \"tester\"";
  std::filesystem::create_directories(home.Path() + folder);
  ftptest::RealServer server(home.Path(), {"--login-dir", folder});
  FtpClient client;
  client.Settings() = ftptest::LocalSettings(server.Port());
  ASSERT_TRUE(client.Connect());
  std::string path;
  ASSERT_TRUE(client.CurrentDir(path)) << client.LastError();
  EXPECT_EQ(path, folder);
}

// Each proxy method, spoken to the scripted peer, which records every line.
TEST(FtpClient, ProxyLoginDialogues) {
  TempDir dir;
  const std::string record = dir.File("record.txt");
  // The peer writes each line it receives into record, one per line.
  ftptest::ServerProcess peer("script_server.py", {"--record", record});
  // Each proxy method number, with the command lines the peer must see before the closing QUIT.
  const struct {
    int method;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"USER u@ftp.example", "PASS p"}},
      {1, {"USER pu", "PASS pp", "USER u@ftp.example", "PASS p"}},
      {2, {"USER pu", "PASS pp", "SITE ftp.example", "USER u", "PASS p"}},
      {3, {"USER pu", "PASS pp", "OPEN ftp.example", "USER u", "PASS p"}},
      {4, {"USER u@pu@ftp.example", "PASS p@pp"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(record);
    FtpClient client;
    auto& login = client.Settings().login;
    // The fields are the target host, port, user and password, then the proxy host, port, user and
    // password, then the method; the client connects to the peer as the proxy, so the target host
    // is never reached.
    login = {"ftp.example", 21, "u", "p", "127.0.0.1", peer.Port(), "pu", "pp", c.method};
    ASSERT_TRUE(client.Connect()) << "method " << c.method << ": " << client.LastError();
    client.Disconnect();
    std::vector<std::string> expected = c.lines;
    // Disconnect's QUIT closes every dialogue.
    expected.push_back("QUIT");
    EXPECT_EQ(ftptest::ReadLines(record), expected) << "method " << c.method;
  }
}

TEST(FtpClient, TransparentProxyLogsInOnTheServerItself) {
  TempDir dir;
  const std::string record = dir.File("record.txt");
  // The peer accepts USER pu without asking for a password.
  ftptest::ServerProcess peer("script_server.py", {"--record", record, "--user-ok", "pu"});
  FtpClient client;
  // The proxy address leads nowhere: the transparent method must not use it.
  client.Settings().login = {"127.0.0.1", peer.Port(), "u", "p", "127.0.0.1", 1, "pu", "pp", 5};
  ASSERT_TRUE(client.Connect()) << client.LastError();
  client.Disconnect();
  // The proxy user needed no password, so none was sent for it.
  const std::vector<std::string> expected = {"USER pu", "USER u", "PASS p", "QUIT"};
  EXPECT_EQ(ftptest::ReadLines(record), expected);
}

TEST(FtpClient, SilentOrFloodingServersTimeOutWhilePumping) {
  // silent never sends the greeting; longline sends a reply line longer than the client accepts.
  for (const char* mode : {"silent", "longline"}) {
    ftptest::ServerProcess peer("script_server.py", {"--mode", mode});
    FtpClient client;
    Recorder recorder;
    recorder.Attach(client);
    client.Settings() = ftptest::LocalSettings(peer.Port());
    // With a 300 ms read time-out, both cases must fail in well under 3 s.
    client.Settings().readTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Connect()) << mode;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << mode;
    EXPECT_FALSE(client.IsConnected()) << mode;
    EXPECT_EQ(recorder.disconnected, 1) << mode;
    if (std::string(mode) == "silent") {
      EXPECT_EQ(client.LastError(), "Timed out waiting for the server's greeting");
      // More than five pump calls show the wait kept pumping events instead of blocking in one
      // read.
      EXPECT_GT(recorder.pumps, 5);
    } else {
      EXPECT_EQ(client.LastError(), "Reply line too long");
    }
  }
}

// A server dribbling a byte now and then never lets one read time out: a
// reply must be complete within the read time-out, a transfer keep its
// minimum rate. Either failure closes the connection.
TEST(FtpClient, DribblingServersEndWithinTheirLimits) {
  TempDir local;
  const std::string bytes = BinaryBytes(8 * 1024 * 1024);  // more than the socket buffers hold
  WriteFileBytes(local.File("big.bin"), bytes);
  // Each case names the scripted mode, the call that must fail and the start of the expected
  // error; rfind at position 0 returns 0 only when LastError begins with it.
  const struct {
    const char* what;
    const char* mode;
    std::function<bool(FtpClient&)> run;
    const char* error;
  } cases[] = {
      {"greeting", "drip", [](FtpClient& c) { return c.Connect(); }, "Timed out"},
      {"listing", "slowdata",
       [](FtpClient& c) {
         std::vector<platform::FtpListEntry> entries;
         return c.Connect() && c.List(entries);
       },
       "Transfer too slow"},
      {"retrieve", "slowdata",
       [&](FtpClient& c) { return c.Connect() && c.Get("x.bin", local.File("x.bin")); },
       "Transfer too slow"},
      {"store", "slowdata",
       [&](FtpClient& c) { return c.Connect() && c.Put(local.File("big.bin"), "x.bin"); },
       "Transfer too slow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ftptest::ServerProcess peer("script_server.py", {"--mode", c.mode});
    FtpClient client;
    client.Settings() = ftptest::LocalSettings(peer.Port());
    // Both limits are 500 ms so each case must end under the 3 s bound.
    client.Settings().readTimeoutMs = 500;
    client.Settings().transferWindowMs = 500;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.run(client));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(client.LastError().rfind(c.error, 0), 0u) << client.LastError();
    EXPECT_FALSE(client.IsConnected());
  }
  // The failed retrieval leaves no x.bin behind.
  EXPECT_FALSE(std::filesystem::exists(local.File("x.bin")));
}

// A window shows the rate and the time left of a transfer from its work
// events: they keep coming while a slow peer holds the transfer waiting, and
// the pump keeps running meanwhile.
TEST(FtpClient, WorkIsReportedWhileASlowTransferWaits) {
  TempDir local;
  WriteFileBytes(local.File("big.bin"), BinaryBytes(8 * 1024 * 1024));
  // The same slow peer is tried while storing and while retrieving.
  for (const bool store : {true, false}) {
    SCOPED_TRACE(store ? "store" : "retrieve");
    ftptest::ServerProcess peer("script_server.py", {"--mode", "slowdata"});
    FtpClient client;
    client.Settings() = ftptest::LocalSettings(peer.Port());
    client.Settings().transferWindowMs = 700;
    client.Settings().transferMinBytes = int64_t{1} << 40;  // ends the run after one window
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> reports;
    Clock::time_point begun, ended;
    int pumps = 0;
    auto& e = client.Events();
    // The times of the begin event, every work report and the end event are kept to measure the
    // longest gap between reports.
    e.workBegin = [&](FtpWorkMode, int64_t) { begun = Clock::now(); };
    e.work = [&](FtpWorkMode, int64_t) { reports.push_back(Clock::now()); };
    e.workEnd = [&](FtpWorkMode) { ended = Clock::now(); };
    e.pump = [&pumps] { ++pumps; };
    ASSERT_TRUE(client.Connect()) << client.LastError();
    const bool done = store ? client.Put(local.File("big.bin"), "x.bin")
                            : client.Get("x.bin", local.File("x.bin"));
    EXPECT_FALSE(done);
    // At least four reports must come within the transfer's 700 ms window.
    ASSERT_GE(reports.size(), 4u);
    // A generous bound for loaded machines; without the repeats the gaps
    // last as long as the peer keeps the window shut.
    Clock::duration longest = reports.front() - begun;
    for (size_t i = 1; i < reports.size(); ++i)
      longest = std::max(longest, reports[i] - reports[i - 1]);
    longest = std::max(longest, ended - reports.back());
    EXPECT_LT(longest, std::chrono::milliseconds(250));
    // More than ten pumps show the pump kept running while the transfer waited.
    EXPECT_GT(pumps, 10);
    // The caller's pump is back in place once the transfer is over.
    const int before = pumps;
    client.Events().pump();
    EXPECT_EQ(pumps, before + 1);
  }
}

// A server trickling data just above the window's minimum rate keeps every
// window of the transfer; a listing or a retrieval ends once its average
// since the start falls below the minimum after the grace time, and one
// trickling steadily above that at its own time limit, as a dropped
// connection ends it.
TEST(FtpClient, TricklingDownloadsEndAtTheirAverageOrTimeLimit) {
  TempDir local;
  // Both actions connect first, so the limits apply to the data transfer that follows.
  const auto list = [](FtpClient& c) {
    std::vector<platform::FtpListEntry> entries;
    return c.Connect() && c.List(entries);
  };
  const auto retrieve = [&](FtpClient& c) {
    return c.Connect() && c.Get("ftpcache", local.File("ftpcache"));
  };
  const struct {
    const char* what;
    std::function<bool(FtpClient&)> run;
    // 64 bytes per 50 ms is 256 per 200 ms window and 1280 per second, above both the 20-byte
    // window minimum and the 512 bytes per second average, so only the 800 ms limit ends it. 10
    // bytes per 50 ms is 40 per window, still above 20, but 200 per second, below 512, so the
    // average check fails once the 400 ms grace is over.
    const char* bytes;  // sent per 50 ms
    const char* error;
  } cases[] = {
      {"listing", list, "64", "Timed out: LIST not complete within 800 ms"},
      {"retrieve", retrieve, "64", "Timed out: RETR ftpcache not complete within 800 ms"},
      {"slow listing", list, "10", "Transfer too slow: LIST moved "},
      {"slow retrieve", retrieve, "10", "Transfer too slow: RETR ftpcache moved "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ftptest::ServerProcess peer("script_server.py",
                                {"--mode", "trickle", "--trickle-bytes", c.bytes});
    FtpClient client;
    client.Settings() = ftptest::LocalSettings(peer.Port());
    client.Settings().transferWindowMs = 200;
    client.Settings().transferMinBytes = 20;
    client.Settings().transferGraceMs = 400;
    client.Settings().transferMinBytesPerSecond = 512;
    client.Settings().downloadLimitMs = 800;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.run(client));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(client.LastError().rfind(c.error, 0), 0u) << client.LastError();
    EXPECT_FALSE(client.IsConnected());
  }
  // Neither ending of the retrieval leaves the local file.
  EXPECT_FALSE(std::filesystem::exists(local.File("ftpcache")));
}

// A name from a listing may be of any length: a command line beyond the
// bound is refused without being sent, and the connection stays.
TEST(FtpClient, ACommandBeyondItsBoundIsNeverSent) {
  TempDir dir;
  const std::string record = dir.File("record.txt");
  ftptest::ServerProcess peer("script_server.py", {"--record", record});
  FtpClient client;
  client.Settings() = ftptest::LocalSettings(peer.Port());
  ASSERT_TRUE(client.Connect()) << client.LastError();
  // The path is five bytes shorter than the bound to leave room for "DELE ", so the command fills
  // the bound exactly and is still sent.
  const std::string longest(platform::kFtpMaxCommandBytes - 5, 'a');  // "DELE " and the path
  EXPECT_TRUE(client.Delete(longest)) << client.LastError();
  // One byte more is refused, and the error gives the length of the whole command line.
  EXPECT_FALSE(client.Delete(longest + "a"));
  EXPECT_EQ(client.LastError(), "Command too long: DELE of 8193 bytes");
  // A path of over a megabyte is refused the same way, and the session stays usable.
  EXPECT_FALSE(client.Delete("/f/" + std::string(1 << 20, 'x')));
  EXPECT_TRUE(client.IsConnected());
  EXPECT_TRUE(client.ChangeDir("/f"));
  client.Disconnect();
  const std::vector<std::string> lines = ftptest::ReadLines(record);
  ASSERT_GE(lines.size(), 3u);
  // The peer saw exactly one DELE, so neither refused command was sent in part.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("DELE"); }),
            1);
  // The line before the closing QUIT is the CWD sent after the refusals.
  EXPECT_EQ(lines[lines.size() - 2], "CWD /f");
}

TEST(FtpClient, ATimeOutNamesTheReplyItWaitedFor) {
  const struct {
    const char* what;
    std::function<bool(FtpClient&)> run;
    const char* error;
  } cases[] = {
      {"folder", [](FtpClient& c) { std::string dir; return c.CurrentDir(dir); },
       "Timed out waiting for the reply to PWD"},
      {"delete", [](FtpClient& c) { return c.Delete("/f/a.jpg"); },
       "Timed out waiting for the reply to DELE /f/a.jpg"},
      {"listing",
       [](FtpClient& c) {
         std::vector<platform::FtpListEntry> entries;
         return c.List(entries);
       },
       "Timed out waiting for the reply to PASV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // mute accepts the login, then never answers a command.
    ftptest::ServerProcess peer("script_server.py", {"--mode", "mute"});
    FtpClient client;
    client.Settings() = ftptest::LocalSettings(peer.Port());
    client.Settings().readTimeoutMs = 300;
    ASSERT_TRUE(client.Connect()) << client.LastError();
    // The time-out names the command that got no reply; for a listing that is the first command
    // sent for it, PASV.
    EXPECT_FALSE(c.run(client));
    EXPECT_EQ(client.LastError(), c.error);
    EXPECT_FALSE(client.IsConnected());
  }
}

TEST(FtpClient, EndlessWaitRepliesFailTheLogin) {
  // waiting sends replies that never complete the login, so only the read time-out can end it.
  ftptest::ServerProcess peer("script_server.py", {"--mode", "waiting"});
  FtpClient client;
  client.Settings() = ftptest::LocalSettings(peer.Port());
  client.Settings().readTimeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Connect());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(client.IsConnected());
}

// The window's event loop runs inside the pump: a second call is refused,
// and Disconnect (a cancel button) ends the wait at once.
TEST(FtpClient, PumpRefusesNestedCallsAndCanAbortTheWait) {
  // silent never greets, and the 20 s read time-out leaves only Disconnect to end the wait early.
  ftptest::ServerProcess peer("script_server.py", {"--mode", "silent"});
  FtpClient client;
  client.Settings() = ftptest::LocalSettings(peer.Port());
  client.Settings().readTimeoutMs = 20000;
  int pumps = 0;
  bool nestedResult = true;
  std::string nestedError;
  // The second pump call tries a command inside the wait, which must be refused with "Busy"; the
  // third one calls Disconnect, which ends Connect at once.
  client.Events().pump = [&] {
    if (++pumps == 2) {
      nestedResult = client.ChangeDir("/");
      nestedError = client.LastError();
    }
    if (pumps == 3) client.Disconnect();
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Connect());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(nestedResult);
  EXPECT_EQ(nestedError, "Busy");
  EXPECT_EQ(pumps, 3);
  EXPECT_FALSE(client.IsConnected());
}

// Stop, pressed in the pump, and the deadline of a run end a wait for a
// reply or for a transfer's data at once, whatever the wait's own time-out,
// and close the connection.
TEST(FtpClient, StopAndTheRunDeadlineEndEveryWait) {
  // mute makes the client wait for a reply and trickle for a transfer's data; each is ended either
  // by Stop or by a deadline.
  const struct {
    const char* mode;  // of the scripted server: a reply or data never ends
    bool stop;         // Stop, else the deadline
    const char* error;
  } cases[] = {{"mute", true, platform::kFtpStopped},
               {"mute", false, platform::kFtpPastDeadline},
               {"trickle", true, platform::kFtpStopped},
               {"trickle", false, platform::kFtpPastDeadline}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.stop ? " stopped" : " past the deadline"));
    ftptest::ServerProcess peer("script_server.py", {"--mode", c.mode});
    FtpClient client;
    client.Settings() = ftptest::LocalSettings(peer.Port());
    client.Settings().readTimeoutMs = 20000;
    ASSERT_TRUE(client.Connect()) << client.LastError();
    const auto start = std::chrono::steady_clock::now();
    if (c.stop) {
      // The pump calls Stop once 300 ms have passed since the call began.
      client.Events().pump = [&client, start] {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) client.Stop();
      };
    } else {
      // The deadline is an absolute time on FtpNowMs's clock, here 300 ms ahead.
      client.SetDeadline(platform::FtpNowMs() + 300);
    }
    std::vector<platform::FtpListEntry> entries;
    // Against mute the wait is for the reply to CWD; against trickle, for the listing's data.
    EXPECT_FALSE(std::string(c.mode) == "mute" ? client.ChangeDir("/x") : client.List(entries));
    // Both endings must come long before the 20 s read time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1300));
    EXPECT_EQ(client.LastError(), c.error);
    EXPECT_FALSE(client.IsConnected());
    // Stopped and PastDeadline tell which of the two ended the wait, and only one of them is set.
    EXPECT_EQ(client.Stopped(), c.stop);
    EXPECT_EQ(client.PastDeadline(), !c.stop);
  }
}

TEST(FtpClient, NoServerOnThePortFailsAtOnce) {
  // The peer process ends with its scope, so nothing listens on the port it used.
  int port = 0;
  {
    ftptest::ServerProcess peer("script_server.py", {});
    port = peer.Port();
  }
  FtpClient client;
  client.Settings() = ftptest::LocalSettings(port);
  EXPECT_FALSE(client.Connect());
  // A refused connect fails at once with an error beginning "Cannot connect".
  EXPECT_EQ(client.LastError().substr(0, 14), "Cannot connect");
}

}  // namespace
