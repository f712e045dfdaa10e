// The projects file: its record layout, the round trip of every field,
// storing, deleting and finding projects, and writes that fail or are
// killed half-way.
#include "gallery/projects/HtmlProjectSettings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "gallery/projects/HtmlProjectRec.h"
#include "platform/FileSystem.h"
#include "platform/WorkFile.h"
#include "tests/support/TestSupport.h"

namespace {

using HtmlProjectRec::kRecordSize;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Builds a project whose shortcut is its name and whose output is html inside its photo folder;
// for example, Project("lower", "/x/trip/") gives "/x/trip//html", which OutputFolders later
// returns unchanged.
THtmlProject Project(const std::string& name, const std::string& folder) {
  THtmlProject p;
  p.ProjectName = name;
  p.PhotoFolder = folder;
  p.HtmlDir = folder + "/html";
  p.Shortcut = name;
  return p;
}

// Reads all stored projects, requires the read to succeed, and returns their names in file order.
std::vector<std::string> Names() {
  std::vector<THtmlProject> projects;
  EXPECT_TRUE(HtmlProjectSettings::ReadProjects(projects));
  std::vector<std::string> names;
  for (const THtmlProject& p : projects) names.push_back(p.ProjectName);
  return names;
}

// In each test the projects file is first absent, as the checks of a count of 0 and a missing file
// show. Store saves a project as a new one, index -1, and stops the test if the save fails.
class ProjectsFile : public ::testing::Test {
 protected:
  std::string File() const { return HtmlProjectSettings::GetProjectsFileName(); }
  void Store(const THtmlProject& project) {
    int index = -1;
    ASSERT_TRUE(HtmlProjectSettings::WriteProject(project, index));
  }
  testsupport::ScopedHome home_;
};

// Texts sit as a length byte followed by that many bytes, and the lambda below reads them that
// way; for example, text(2) takes r[2] as the length and reads the bytes from r[3].
TEST(HtmlProjectRec, FieldsLieAtTheirOffsetsAndComeBack) {
  THtmlProject p;
  p.PhotoFolder = "/photos/Výlet";
  p.ProjectName = "Šumava 2024";
  p.BrowseFolder = "/web";
  p.HtmlDir = "/web/sumava";
  p.ImageCompression = 33;
  p.TbCompression = 44;
  p.CharCode = 0;
  p.KeepMaxImgSize = false;
  p.KeepTbMaxSize = true;
  p.TbMaxSize = "2560 ";
  p.ImgMaxSize = "40  ";
  p.ImgTolerance = "2";
  p.TbTolerance = "512";
  p.PhotoQualityStep = 8;
  p.ThumbQualityStep = 3;
  p.WebLanguage = -1;
  p.FName = "trip";
  p.FromID = "10";
  p.Step = "5";
  p.ForceNote = true;
  p.Shortcut = "sumava";
  p.DetailExifForWeb = false;
  const HtmlProjectRec::THtmlProjectRec r = HtmlProjectRec::Pack(p);
  static_assert(sizeof(r) == 2243);
  const auto text = [&r](size_t at) {
    return std::string(reinterpret_cast<const char*>(&r[at + 1]), r[at]);
  };
  // The first two bytes, read as a little-endian 16-bit number, must be 1.
  EXPECT_EQ(r[0] | r[1] << 8, 1);
  EXPECT_EQ(text(2), p.PhotoFolder);
  EXPECT_EQ(text(258), p.ProjectName);
  EXPECT_EQ(text(770), p.HtmlDir);
  EXPECT_EQ(r[1026], 33);
  EXPECT_EQ(r[1034], 0);
  EXPECT_EQ(r[1038], 0);
  EXPECT_EQ(r[1039], 1);
  EXPECT_EQ(text(1061), "40  ");
  EXPECT_EQ(r[1124], 8);
  // 0xFF here is the -1 of WebLanguage, the only negative value set above.
  EXPECT_EQ(r[1132], 0xFF);
  EXPECT_EQ(text(1136), "trip");
  EXPECT_EQ(r[1219], 1);
  EXPECT_EQ(text(1220), "sumava");
  EXPECT_EQ(r[1237], 0);
  // 2243 minus 1238 is 1005, so every byte from 1238 to the end must be zero.
  EXPECT_EQ(std::count(r.begin() + 1238, r.end(), 0), 1005);

  // Unpack followed by Pack must give back the same bytes, including the -1 that WebLanguage
  // holds.
  const THtmlProject back = HtmlProjectRec::Unpack(r);
  EXPECT_EQ(HtmlProjectRec::Pack(back), r);
  EXPECT_EQ(back.ProjectName, p.ProjectName);
  EXPECT_EQ(back.WebLanguage, -1);
  EXPECT_EQ(back.ThumbQualityStep, 3);
}

// The shortcut has 15 two-byte letters, 30 bytes in all, and only 8 whole letters fit its 16
// bytes. The name is 254 'a' plus a two-byte "č", 256 bytes, so the "č" is dropped whole rather
// than split.
TEST(HtmlProjectRec, LongTextIsCutOnACharacterAndOldTextIsWindows1250) {
  THtmlProject p;
  p.Shortcut = "ščřžýáíéščřžýáí";  // 30 bytes in 16 bytes: eight letters fit
  p.ProjectName = std::string(254, 'a') + "č";
  HtmlProjectRec::THtmlProjectRec r = HtmlProjectRec::Pack(p);
  EXPECT_EQ(HtmlProjectRec::Unpack(r).Shortcut, "ščřžýáíé");
  EXPECT_EQ(HtmlProjectRec::Unpack(r).ProjectName, std::string(254, 'a'));
  // "Výlet" as an older version wrote it.
  const std::string old = "V\xFDlet";
  // Overwrites the name field with single-byte text, which Unpack must read as Windows-1250 and
  // return as UTF-8.
  r[258] = static_cast<unsigned char>(old.size());
  std::copy(old.begin(), old.end(), r.begin() + 259);
  EXPECT_EQ(HtmlProjectRec::Unpack(r).ProjectName, "Výlet");
}

// The first save appends at index 0, makes the file one record long and sets it read-only. A save
// at index 0 writes over that record. Index 7, beyond the end, appends and reports 1. Reads at 2
// and -1 fail.
TEST_F(ProjectsFile, SavingAppendsOnceThenWritesOverTheSameRecord) {
  EXPECT_EQ(HtmlProjectSettings::GetProjectCount(), 0);
  int index = -1;
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("first", "/a"), index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(DosFunc::GetFileSize64(File()), static_cast<int64_t>(kRecordSize));
  EXPECT_EQ(DosFunc::GetFileAttr(File()) & DosFunc::faReadOnly, DosFunc::faReadOnly);
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("renamed", "/a"), index));
  EXPECT_EQ(index, 0);
  int beyond = 7;
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("second", "/b"), beyond));
  EXPECT_EQ(beyond, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"renamed", "second"}));
  THtmlProject read;
  ASSERT_TRUE(HtmlProjectSettings::ReadProject(1, read));
  EXPECT_EQ(read.PhotoFolder, "/b");
  EXPECT_FALSE(HtmlProjectSettings::ReadProject(2, read));
  EXPECT_FALSE(HtmlProjectSettings::ReadProject(-1, read));
}

// Deleting keeps the order of the rest and refuses an index past the end. The file stays
// read-only.
TEST_F(ProjectsFile, DeletingTheMiddleRecordKeepsTheOthersInOrder) {
  for (const char* name : {"a", "b", "c"}) Store(Project(name, std::string("/") + name));
  ASSERT_TRUE(HtmlProjectSettings::DeleteProject(1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
  ASSERT_TRUE(HtmlProjectSettings::DeleteProject(0));
  EXPECT_EQ(Names(), (std::vector<std::string>{"c"}));
  EXPECT_FALSE(HtmlProjectSettings::DeleteProject(1));
  EXPECT_EQ(HtmlProjectSettings::GetProjectCount(), 1);
  EXPECT_EQ(DosFunc::GetFileAttr(File()) & DosFunc::faReadOnly, DosFunc::faReadOnly);
  // No copy file and no work file is left beside it.
  EXPECT_EQ(DosFunc::FindFiles(StrFunc::ExtractDir(File()), false),
            (std::vector<std::string>{HtmlProjectSettings::kProjectsFileName}));
}

// Neither a search nor a read may create a missing file. The attribute is cleared first only so
// the test can append the 4 bytes of "tail".
TEST_F(ProjectsFile, ReadersNeitherCreateNorCutTheFile) {
  THtmlProject found;
  EXPECT_EQ(HtmlProjectSettings::FindProjectByDir("/a", found), -1);
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(DosFunc::FileExistsLong(File()));
  Store(Project("a", "/a"));
  // Bytes short of a record are no project, and stay.
  std::string bytes = ReadFileBytes(File()) + "tail";
  DosFunc::SetFileAttr(File(), 0);
  WriteFileBytes(File(), bytes);
  EXPECT_EQ(HtmlProjectSettings::GetProjectCount(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(ReadFileBytes(File()) == bytes);
}

// The last name must be "p19999", so this test requires kMaxProjects to be 20000. In every case
// the new project is refused, index stays -1 and the bytes are unchanged. Only a file that reads
// as full sets refusedAsFull, and a file with one record too many fails to read at all.
TEST_F(ProjectsFile, AFullFileRefusesANewProjectAndStaysReadable) {
  using HtmlProjectSettings::kMaxProjects;
  std::string full;
  full.reserve(kMaxProjects * kRecordSize);
  for (size_t i = 0; i < kMaxProjects; ++i) {
    const HtmlProjectRec::THtmlProjectRec r = HtmlProjectRec::Pack(Project("p" + std::to_string(i), "/p"));
    full.append(reinterpret_cast<const char*>(r.data()), r.size());
  }
  const struct {
    const char* what;
    std::string bytes;
    bool readable;
  } files[] = {
      {"as many records as allowed", full, true},
      {"and bytes short of one more", full + "tail", true},
      {"one record too many, from elsewhere", full + full.substr(0, kRecordSize), false},
  };
  for (const auto& f : files) {
    DosFunc::SetFileAttr(File(), 0);
    WriteFileBytes(File(), f.bytes);
    int index = -1;
    bool refusedAsFull = false;
    EXPECT_FALSE(HtmlProjectSettings::WriteProject(Project("new", "/n"), index, &refusedAsFull)) << f.what;
    EXPECT_EQ(refusedAsFull, f.readable) << f.what;
    EXPECT_EQ(index, -1) << f.what;
    EXPECT_TRUE(ReadFileBytes(File()) == f.bytes) << f.what;
    std::vector<THtmlProject> projects;
    EXPECT_EQ(HtmlProjectSettings::ReadProjects(projects), f.readable) << f.what;
    if (f.readable) {
      ASSERT_EQ(projects.size(), kMaxProjects) << f.what;
      EXPECT_EQ(projects.back().ProjectName, "p19999") << f.what;
    }
  }
  // A full file still takes changes to its records.
  DosFunc::SetFileAttr(File(), 0);
  WriteFileBytes(File(), full);
  // A full file still accepts a write at an existing index, here the last one.
  int last = static_cast<int>(kMaxProjects) - 1;
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("changed", "/p"), last));
  THtmlProject read;
  ASSERT_TRUE(HtmlProjectSettings::ReadProject(last, read));
  EXPECT_EQ(read.ProjectName, "changed");
}

// The same inode and modification time show that an unchanged save neither rewrites nor replaces
// the file.
TEST_F(ProjectsFile, SavingAnUnchangedProjectLeavesTheFileAlone) {
  Store(Project("a", "/a"));
  Store(Project("b", "/b"));
  platform::FileStatus before, after;
  ASSERT_TRUE(platform::StatPath(File(), before));
  int index = 1;
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("b", "/b"), index));
  EXPECT_EQ(index, 1);
  ASSERT_TRUE(platform::StatPath(File(), after));
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.modifiedSeconds, before.modifiedSeconds);
  EXPECT_EQ(after.modifiedNanoseconds, before.modifiedNanoseconds);
  // The same record as a new project is a new record.
  int added = -1;
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("b", "/b"), added));
  EXPECT_EQ(added, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "b"}));
}

// A folder is matched with blanks trimmed and trailing slashes dropped, but case must match and a
// prefix such as "/x/Tri" matches nothing. An empty folder finds nothing.
TEST_F(ProjectsFile, FoldersAreFoundTrimmedWithoutATrailingSlashButNeverInAnotherCase) {
  Store(Project("trip", "/x/Trip"));
  Store(Project("lower", "/x/trip/"));
  const struct {
    const char* folder;
    int index;
  } cases[] = {
      {"/x/Trip", 0}, {"  /x/Trip/  ", 0}, {"/x/Trip//", 0}, {"/x/trip", 1},
      {"/X/TRIP", -1}, {"/x/Tri", -1},     {"", -1},
  };
  for (const auto& c : cases) {
    THtmlProject found;
    EXPECT_EQ(HtmlProjectSettings::FindProjectByDir(c.folder, found), c.index) << c.folder;
  }
  EXPECT_EQ(HtmlProjectSettings::OutputFolders(),
            (std::vector<std::string>{"/x/Trip/html", "/x/trip//html"}));
}

TEST_F(ProjectsFile, AFailedWriteLeavesTheOldFile) {
  Store(Project("a", "/a"));
  Store(Project("b", "/b"));
  const std::string before = ReadFileBytes(File());
  {
    testsupport::ScopedFileSizeLimit limit(kRecordSize / 2);
    int index = -1;
    EXPECT_FALSE(HtmlProjectSettings::WriteProject(Project("c", "/c"), index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(HtmlProjectSettings::DeleteProject(0));
  }
  EXPECT_TRUE(ReadFileBytes(File()) == before);
  EXPECT_EQ(DosFunc::GetFileAttr(File()) & DosFunc::faReadOnly, DosFunc::faReadOnly);
}

// In each round a child rewrites record 5 until it is killed after 0 to 3000 microseconds. The
// file must keep its size, record 5 must hold one of its three names, and record 6 must stay
// untouched. The fixed seed repeats the same moments on every run.
TEST_F(ProjectsFile, AKilledWriteLeavesTheOldOrTheNewFileWhole) {
  for (int i = 0; i < 20; ++i) Store(Project("p" + std::to_string(i), "/p"));
  const std::string before = ReadFileBytes(File());
  std::mt19937 random(24);
  std::uniform_int_distribution<int> moment(0, 3000);
  std::vector<std::string> seen;
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      // Rewrites record 5 again and again, alternating two names.
      for (int i = 0;; ++i) {
        int index = 5;
        // _exit ends the child without running the parent's exit handlers.
        if (!HtmlProjectSettings::WriteProject(Project(i % 2 ? "odd" : "even", "/p"), index))
          _exit(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string bytes = ReadFileBytes(File());
    ASSERT_EQ(bytes.size(), before.size()) << round;
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 20u);
    EXPECT_TRUE(names[5] == "p5" || names[5] == "odd" || names[5] == "even") << names[5];
    EXPECT_EQ(names[6], "p6");
  }
  int index = 0;
  EXPECT_TRUE(HtmlProjectSettings::WriteProject(Project("after", "/p"), index));
  EXPECT_EQ(Names()[0], "after");
}

// A save killed at any moment leaves its work file behind; the next save
// takes it away, so a data folder never fills with dead work files.
TEST_F(ProjectsFile, TheNextSaveRemovesTheWorkFileOfEveryKilledSave) {
  // About 300 KB, as a user with many projects has.
  constexpr int kProjects = 300 * 1024 / static_cast<int>(kRecordSize);
  for (int i = 0; i < kProjects; ++i) Store(Project("p" + std::to_string(i), "/p"));
  const std::string data = StrFunc::ExtractDir(File());
  // Lists the entries of the data folder whose names start with the prefix this test looks for.
  const auto workFiles = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(data))
      if (entry.path().filename().string().starts_with(".~qm"))
        found.push_back(entry.path().filename().string());
    return found;
  };
  // One save is timed so that kills can be spread from 0 to twice its length plus 100
  // microseconds, and some of them land mid-save.
  const auto start = std::chrono::steady_clock::now();
  Store(Project("timed", "/p"));
  const auto save = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start).count();
  std::mt19937 random(33);
  std::uniform_int_distribution<long> moment(0, 2 * save + 100);
  int leftBehind = 0;
  for (int round = 0; round < 200; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      for (int i = 0;; ++i) {
        int index = i % kProjects;
        if (!HtmlProjectSettings::WriteProject(Project(i % 2 ? "odd" : "even", "/p"), index))
          _exit(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Counts the rounds in which a kill left a work file. The save that follows must remove it.
    if (!workFiles().empty()) ++leftBehind;
    int first = 0;
    ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("after", "/p"), first));
    ASSERT_EQ(workFiles(), std::vector<std::string>{}) << "round " << round;
  }
  EXPECT_GT(leftBehind, 0);  // some kills did stop a save half-way
  EXPECT_EQ(Names().size(), static_cast<size_t>(kProjects) + 1);
}

// The file is reached only through the data folder's handle: one standing
// elsewhere behind a link at its name is neither read nor written, and a
// file of the user's at a work file's name beside it (moved there through a
// link by a planted journal, say) outlives the sweep of a save.
TEST_F(ProjectsFile, TheFileIsNeverReachedThroughALinkAndTheSweepKeepsWhatIsNotItsOwn) {
  // A link at the file's name pointing elsewhere must make both reading and writing fail. The link
  // stays, and its target keeps its bytes.
  const HtmlProjectRec::THtmlProjectRec record = HtmlProjectRec::Pack(Project("elsewhere", "/e"));
  const std::string bytes(reinterpret_cast<const char*>(record.data()), record.size());
  testsupport::TempDir outside;
  WriteFileBytes(outside.File("projects"), bytes);
  ASSERT_EQ(symlink(outside.File("projects").c_str(), File().c_str()), 0);
  std::vector<THtmlProject> projects;
  EXPECT_FALSE(HtmlProjectSettings::ReadProjects(projects));
  int index = 0;
  EXPECT_FALSE(HtmlProjectSettings::WriteProject(Project("new", "/n"), index));
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_TRUE(ReadFileBytes(outside.File("projects")) == bytes);

  std::filesystem::remove(File());
  Store(Project("a", "/a"));
  // A file of the user's sits at the name of work file slot 1. It must outlive both the sweep of
  // an unchanged save and a real write.
  const std::string moved = StrFunc::ExtractDir(File()) + platform::WorkFileName(HtmlProjectSettings::kProjectsFileName, 1);
  WriteFileBytes(moved, "the user's");
  index = 0;
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("a", "/a"), index));  // unchanged: swept only
  ASSERT_TRUE(HtmlProjectSettings::WriteProject(Project("b", "/b"), index));  // written
  EXPECT_EQ(ReadFileBytes(moved), "the user's");
  EXPECT_EQ(Names(), std::vector<std::string>{"b"});
}

}  // namespace
