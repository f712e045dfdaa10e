// The file layer of a worked folder: hostile names and links against every
// call, a link swapped in between a check and the write, and the reasons of
// real failures. Every test runs twice: with openat2, and with the walk the
// layer falls back on where the kernel lacks it.
#include "platform/Folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/WorkFile.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::FileError;
using platform::FileResult;
using platform::Folder;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Each entry below a folder, links not followed: its kind and what it holds
// or points to.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string relative = fs::relative(it->path(), root).string();
    if (it->is_symlink())
      entries[relative] = "link " + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      entries[relative] = "folder";
    else
      entries[relative] = "file " + ReadFileBytes(it->path().string());
  }
  return entries;
}

std::string Why(const FileResult& result) {
  return std::to_string(static_cast<int>(result.error)) + " (errno " + std::to_string(result.code) +
         ")";
}

// One call of the layer on a path below the worked folder.
struct Call {
  const char* name;
  std::function<FileResult(const Folder&, const std::string&)> run;
  // What it gives for a link at the path's last part.
  FileError atLink;
};

FileResult Closing(FileResult result, int fd) {
  if (fd >= 0) close(fd);
  return result;
}

const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      {"OpenChild", [](const Folder& f, const std::string& p) { return Folder().OpenChild(f, p); },
       FileError::kLink},
      {"Stat",
       [](const Folder& f, const std::string& p) {
         platform::FileStatus status;
         return f.Stat(p, status);
       },
       FileError::kNone},
      {"OpenForReading",
       [](const Folder& f, const std::string& p) {
         int fd = -1;
         const FileResult result = f.OpenForReading(p, fd);
         return Closing(result, fd);
       },
       FileError::kLink},
      {"ReadWhole",
       [](const Folder& f, const std::string& p) {
         std::string bytes;
         return f.ReadWhole(p, 100, bytes);
       },
       FileError::kLink},
      {"CreateNew",
       [](const Folder& f, const std::string& p) {
         int fd = -1;
         const FileResult result = f.CreateNew(p, fd);
         return Closing(result, fd);
       },
       FileError::kExists},
      {"WriteNew", [](const Folder& f, const std::string& p) { return f.WriteNew(p, "new"); },
       FileError::kExists},
      {"Replace", [](const Folder& f, const std::string& p) { return f.Replace(p, "new"); },
       FileError::kNone},
      {"WorkFile",
       [](const Folder& f, const std::string& p) {
         platform::WorkFile work;
         const FileResult created = work.CreateIn(f, p);
         return created ? work.Commit() : created;
       },
       FileError::kNone},
      {"RenameNoReplace from",
       [](const Folder& f, const std::string& p) { return f.RenameNoReplace(p, "renamed"); },
       FileError::kNone},
      {"RenameNoReplace to",
       [](const Folder& f, const std::string& p) { return f.RenameNoReplace("photo.jpg", p); },
       FileError::kExists},
      {"RenameReplace from",
       [](const Folder& f, const std::string& p) { return f.RenameReplace(p, "renamed"); },
       FileError::kNone},
      {"RenameReplace to",
       [](const Folder& f, const std::string& p) { return f.RenameReplace("photo.jpg", p); },
       FileError::kNone},
      {"RemoveFile", [](const Folder& f, const std::string& p) { return f.RemoveFile(p); },
       FileError::kNone},
      {"RemoveFolder", [](const Folder& f, const std::string& p) { return f.RemoveFolder(p); },
       FileError::kLink},
      {"MakeFolder", [](const Folder& f, const std::string& p) { return f.MakeFolder(p); },
       FileError::kExists},
      {"SetModifiedTime",
       [](const Folder& f, const std::string& p) { return f.SetModifiedTime(p, 86400); },
       FileError::kNone},
  };
  return calls;
}

class FolderLayer : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    platform::ForceOpenWalkForTesting(GetParam());
    Plant();
  }
  void TearDown() override { platform::ForceOpenWalkForTesting(false); }

  // The worked folder with a photo, a subfolder and links out of it, and
  // the folder outside that must never change.
  void Plant() {
    fs::remove_all(dir_.File("worked"));
    fs::remove_all(dir_.File("outside"));
    fs::create_directories(dir_.File("worked/foto"));
    fs::create_directories(dir_.File("worked/empty"));
    fs::create_directories(dir_.File("outside/inner"));
    WriteFileBytes(dir_.File("worked/photo.jpg"), "photo");
    WriteFileBytes(dir_.File("worked/foto/x.jpg"), "x");
    WriteFileBytes(dir_.File("outside/victim"), "victim");
    WriteFileBytes(dir_.File("outside/inner/keep"), "keep");
    fs::create_directory_symlink(dir_.File("outside"), dir_.File("worked/tolink"));
    fs::create_symlink(dir_.File("outside/victim"), dir_.File("worked/tofile"));
    fs::create_symlink(dir_.File("outside/none"), dir_.File("worked/dangling"));
    ASSERT_TRUE(worked_.OpenFollowingLink(dir_.File("worked")));
  }

  std::string Worked(const std::string& name) const { return dir_.File("worked/" + name); }
  std::string Outside(const std::string& name) const { return dir_.File("outside/" + name); }

  testsupport::TempDir dir_;
  Folder worked_;
};

// A path that is no plain relative path, or leads through a link, is
// refused by every call with its reason, and nothing anywhere changes.
TEST_P(FolderLayer, HostilePathsAreRefusedByEveryCallAndTouchNothing) {
  const struct {
    std::string path;
    FileError error;
  } kPaths[] = {
      {"", FileError::kBadName},
      {"/etc/passwd", FileError::kBadName},
      {dir_.File("outside/victim"), FileError::kBadName},
      {"..", FileError::kBadName},
      {".", FileError::kBadName},
      {"../outside/victim", FileError::kBadName},
      {"foto/../photo.jpg", FileError::kBadName},
      {"./photo.jpg", FileError::kBadName},
      {"foto//x.jpg", FileError::kBadName},
      {"foto/", FileError::kBadName},
      {"line\nbreak.jpg", FileError::kBadName},
      {"bell\x07.jpg", FileError::kBadName},
      {"foto/del\x7f.jpg", FileError::kBadName},
      {"tolink/victim", FileError::kLink},
      {"tolink/inner/keep", FileError::kLink},
      {"tolink/new.jpg", FileError::kLink},
      {"tofile/x", FileError::kLink},
      {"dangling/x", FileError::kLink},
  };
  const std::map<std::string, std::string> before = Snapshot(dir_.Path());
  for (const Call& call : Calls()) {
    for (const auto& c : kPaths) {
      const FileResult result = call.run(worked_, c.path);
      EXPECT_EQ(result.error, c.error) << call.name << " " << c.path << ": " << Why(result);
    }
  }
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

// A link at the last part is acted on as itself where the entry is meant
// (its status, a rename, a removal, a replacement), and refused where a
// file or folder would be opened or made through it; what it points to
// never changes.
TEST_P(FolderLayer, ALinkAtTheLastPartIsNeverFollowed) {
  for (const char* link : {"tolink", "tofile", "dangling"}) {
    for (const Call& call : Calls()) {
      Plant();
      const std::map<std::string, std::string> outside = Snapshot(dir_.File("outside"));
      const FileResult result = call.run(worked_, link);
      EXPECT_EQ(result.error, call.atLink) << call.name << " " << link << ": " << Why(result);
      EXPECT_EQ(Snapshot(dir_.File("outside")), outside) << call.name << " " << link;
    }
  }
  // A replacement puts a file of its own in the link's place.
  Plant();
  ASSERT_TRUE(worked_.Replace("tofile", "new"));
  EXPECT_FALSE(fs::is_symlink(Worked("tofile")));
  EXPECT_EQ(ReadFileBytes(Worked("tofile")), "new");
  EXPECT_EQ(ReadFileBytes(Outside("victim")), "victim");
  // A date given to a link stays with the link.
  platform::FileStatus status;
  ASSERT_TRUE(worked_.SetModifiedTime("tolink", 86400, 5));
  ASSERT_TRUE(worked_.SetModifiedTime("foto/x.jpg", 86400, 5));
  ASSERT_TRUE(platform::LinkStatPath(Outside(""), status));
  EXPECT_NE(status.modifiedSeconds, 86400);
  ASSERT_TRUE(worked_.Stat("foto/x.jpg", status));
  EXPECT_EQ(status.modifiedSeconds, 86400);
  EXPECT_EQ(status.modifiedNanoseconds, 5);
}

// A subfolder swapped for a link after it was looked at: a path through it
// is refused, and a handle or work file opened before the swap stays with
// the real folder wherever it went. Nothing outside is written.
TEST_P(FolderLayer, ALinkSwappedInAfterTheCheckIsNeverFollowed) {
  const auto swap = [this] {
    fs::rename(Worked("foto"), Worked("foto.real"));
    fs::create_directory_symlink(dir_.File("outside"), Worked("foto"));
  };
  platform::FileStatus status;
  ASSERT_TRUE(worked_.Stat("foto", status));
  ASSERT_TRUE(status.isDirectory);
  Folder foto;
  ASSERT_TRUE(foto.OpenChild(worked_, "foto"));
  platform::WorkFile page;
  ASSERT_TRUE(page.CreateIn(worked_, "foto/page.htm"));
  const std::map<std::string, std::string> outside = Snapshot(dir_.File("outside"));
  swap();

  int fd = -1;
  EXPECT_EQ(worked_.CreateNew("foto/new.jpg", fd).error, FileError::kLink);
  EXPECT_EQ(worked_.Replace("foto/victim", "overwritten").error, FileError::kLink);
  EXPECT_EQ(worked_.RemoveFile("foto/victim").error, FileError::kLink);
  EXPECT_EQ(worked_.RenameReplace("photo.jpg", "foto/victim").error, FileError::kLink);
  ASSERT_TRUE(foto.WriteNew("held.jpg", "held"));
  ASSERT_TRUE(foto.RemoveFile("x.jpg"));
  ASSERT_TRUE(page.Commit());

  EXPECT_EQ(Snapshot(dir_.File("outside")), outside);
  EXPECT_EQ(ReadFileBytes(Worked("foto.real/held.jpg")), "held");
  EXPECT_TRUE(fs::exists(Worked("foto.real/page.htm")));
  EXPECT_FALSE(fs::exists(Worked("foto.real/x.jpg")));
  EXPECT_TRUE(fs::exists(Worked("photo.jpg")));
}

// What stood in the way of a call that reached the system, as the system
// told it.
TEST_P(FolderLayer, AFailureTellsItsReason) {
  const std::string tooLong = std::string(251, 'a') + ".jpg.new_ver";
  std::string scratch;
  const struct {
    const char* what;
    std::function<FileResult()> call;
    FileError error;
  } kCases[] = {
      {"no such file", [&] { return worked_.ReadWhole("foto/none.jpg", 10, scratch); },
       FileError::kMissing},
      {"no such folder on the way", [&] { return Folder().OpenChild(worked_, "none/deeper"); },
       FileError::kMissing},
      {"a new file where one is", [&] { return worked_.WriteNew("photo.jpg", "x"); },
       FileError::kExists},
      {"a rename onto a file", [&] { return worked_.RenameNoReplace("photo.jpg", "foto/x.jpg"); },
       FileError::kExists},
      {"a folder where one is", [&] { return worked_.MakeFolder("foto"); }, FileError::kExists},
      {"a file as a folder", [&] { return worked_.WriteNew("photo.jpg/x", "x"); },
       FileError::kNotFolder},
      {"a folder removed as a file", [&] { return worked_.RemoveFile("foto"); },
       FileError::kIsFolder},
      {"a folder read as a file", [&] { return worked_.ReadWhole("foto", 10, scratch); },
       FileError::kIsFolder},
      {"a folder that holds files", [&] { return worked_.RemoveFolder("foto"); },
       FileError::kNotEmpty},
      {"a name too long", [&] { return worked_.WriteNew(tooLong, "x"); }, FileError::kNameTooLong},
      {"a replacement named too long", [&] { return worked_.Replace("foto/" + tooLong, "x"); },
       FileError::kNameTooLong},
      {"a file larger than allowed", [&] { return worked_.ReadWhole("photo.jpg", 3, scratch); },
       FileError::kOther},
  };
  for (const auto& c : kCases) {
    const FileResult result = c.call();
    EXPECT_EQ(result.error, c.error) << c.what << ": " << Why(result);
  }
  // A folder that takes no changes, where permissions hold.
  ASSERT_EQ(chmod(Worked("foto").c_str(), 0555), 0);
  const std::string told = testsupport::InChildWithPermissions([this] {
    std::string out;
    for (const FileResult& result :
         {worked_.WriteNew("foto/new.jpg", "x"), worked_.Replace("foto/x.jpg", "x"),
          worked_.RemoveFile("foto/x.jpg"), worked_.RenameNoReplace("foto/x.jpg", "moved.jpg")})
      out += Why(result) + " ";
    return out;
  });
  chmod(Worked("foto").c_str(), 0755);
  const std::string readOnly = Why({FileError::kReadOnly, EACCES}) + " ";
  EXPECT_EQ(told, readOnly + readOnly + readOnly + readOnly);
  EXPECT_EQ(ReadFileBytes(Worked("foto/x.jpg")), "x");
}

// A whole-file write keeps the old file's permission bits, takes away the
// write bits when asked, and leaves no work file beside it.
TEST_P(FolderLayer, AReplacementKeepsTheModeAndLeavesNothingBeside) {
  ASSERT_EQ(chmod(Worked("photo.jpg").c_str(), 0640), 0);
  ASSERT_TRUE(worked_.Replace("photo.jpg", "new"));
  ASSERT_TRUE(worked_.Replace("foto/ro.dat", "ro", true));
  EXPECT_EQ(fs::status(Worked("photo.jpg")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::status(Worked("foto/ro.dat")).permissions() &
                (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write |
                 fs::perms::sticky_bit),
            fs::perms::none);
  EXPECT_TRUE(worked_.Holds("photo.jpg", "new"));
  EXPECT_FALSE(worked_.Holds("photo.jpg", "ne"));
  std::vector<std::string> names;
  ASSERT_TRUE(worked_.ListNames(names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "empty", "foto", "photo.jpg", "tofile",
                                             "tolink"}));
}

// Only a marked, unheld file of the program's own goes; anything else at a
// work file's name stays, and says why.
TEST_P(FolderLayer, OnlyTheProgramsOwnLeftoverIsRemoved) {
  const std::string work = platform::WorkFileName("photo.jpg", 0);
  testsupport::WriteLeftover(Worked("own"), "left over");
  testsupport::WriteLeftover(Worked("held"), "held");
  testsupport::WriteLeftover(Outside("marked"), "outside");
  WriteFileBytes(Worked(work), "the user's");
  fs::create_symlink(Outside("marked"), Worked("linked"));
  fs::create_directory(Worked("marked folder"));
  fs::permissions(Worked("marked folder"), fs::perms::sticky_bit, fs::perm_options::add);
  const int lock = open(Worked("held").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  const struct {
    std::string name;
    FileError error;
  } kCases[] = {
      {"own", FileError::kNone},
      {work, FileError::kNotOwn},
      {"linked", FileError::kLink},
      {"marked folder", FileError::kNotOwn},
      {"held", FileError::kHeld},
      {"none", FileError::kMissing},
      {"foto/x.jpg", FileError::kBadName},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(platform::RemoveOwnLeftover(worked_, c.name).error, c.error) << c.name;
  close(lock);
  EXPECT_FALSE(fs::exists(Worked("own")));
  EXPECT_EQ(ReadFileBytes(Worked(work)), "the user's");
  EXPECT_EQ(ReadFileBytes(Outside("marked")), "outside");
  EXPECT_TRUE(fs::is_symlink(Worked("linked")));
  EXPECT_TRUE(fs::is_directory(Worked("marked folder")));
  EXPECT_TRUE(fs::exists(Worked("held")));
}

INSTANTIATE_TEST_SUITE_P(Lookups, FolderLayer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& lookup) {
                           return lookup.param ? "Walk" : "Openat2";
                         });

}  // namespace
