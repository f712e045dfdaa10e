/*
 * Tests a folder made fresh for each run below a given parent. Create makes it, and Path gives it
 * ending in "/". Remove deletes it with what it holds and empties Path. RemoveLeftoverRunFolders
 * sweeps the parent, and the second test forks a child that makes a folder and exits at once, so
 * that the folder is left behind.
 */
#include "platform/RunFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

TEST(RunFolder, IsMadeFreshAndGoesWithItsFiles) {
  TempDir parent;
  platform::RunFolder first, second;
  ASSERT_TRUE(first.Create(parent.Path()));
  // A parent given with a trailing slash still yields a folder directly below it, as the check
  // below confirms.
  ASSERT_TRUE(second.Create(parent.Path() + "/"));
  EXPECT_NE(first.Path(), second.Path());
  for (const platform::RunFolder* run : {&first, &second}) {
    ASSERT_TRUE(run->Path().ends_with("/"));
    // Since Path ends in "/", the first parent_path only drops the empty last part, and the
    // folder's own name comes from the filename after it.
    const std::string name = fs::path(run->Path()).parent_path().filename().string();
    EXPECT_TRUE(platform::IsRunFolderName(name)) << name;
    EXPECT_EQ(fs::path(run->Path()).parent_path().parent_path(), fs::path(parent.Path()));
  }
  WriteFileBytes(first.Path() + "ftpcache", "x");
  // A link inside the run folder points out of it: Remove must delete the link, not what it points
  // to.
  fs::create_symlink(parent.File("outside"), first.Path() + "link");
  WriteFileBytes(parent.File("outside"), "keep");
  const std::string path = first.Path();
  first.Remove();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(first.Path().empty());
  EXPECT_EQ(ReadFileBytes(parent.File("outside")), "keep");
  EXPECT_TRUE(fs::is_directory(second.Path()));
}

// A killed run leaves its folder unlocked: the sweep removes it, and no
// folder a running copy holds, nor anything not named as a run folder.
TEST(RunFolder, TheSweepTakesOnlyWhatKilledRunsLeft) {
  TempDir parent, outside;
  WriteFileBytes(outside.File("keep.txt"), "keep");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::RunFolder killed;
    if (!killed.Create(parent.Path())) _exit(1);
    WriteFileBytes(killed.Path() + "ftpcontent.tmp", "left");
    _exit(0);  // no destructor runs: as if killed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Status 1 means the child could not create its folder.
  ASSERT_EQ(WEXITSTATUS(status), 0);
  platform::RunFolder running;
  ASSERT_TRUE(running.Create(parent.Path()));
  WriteFileBytes(running.Path() + "ftpcache", "mine");
  const struct {
    std::string name;
    bool folder;
  } others[] = {{".~qm-run-0123456789abcde", true},   // one digit short
                {".~qm-run-0123456789ABCDEF", true},  // capitals
                {".~qm-run-0123456789abcdef", false}, // a file
                {".~qm-run-1111111111111111", true},  // no mark of the program's
                {"ftpcache", false}};
  for (const auto& o : others) {
    if (o.folder)
      fs::create_directory(parent.File(o.name));
    else
      WriteFileBytes(parent.File(o.name), "x");
  }
  // A link with a well-formed run-folder name must stay a link, and the folder it points to must
  // keep its file.
  fs::create_directory_symlink(outside.Path(), parent.File(".~qm-run-fedcba9876543210"));
  size_t before = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(parent.Path())) ++before;

  platform::RemoveLeftoverRunFolders(parent.Path());
  size_t after = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(parent.Path())) ++after;
  // Exactly one entry goes. The running copy's folder is still there, as the next check shows.
  EXPECT_EQ(after, before - 1);  // the killed run's folder
  EXPECT_EQ(ReadFileBytes(running.Path() + "ftpcache"), "mine");
  for (const auto& o : others) EXPECT_TRUE(fs::exists(parent.File(o.name))) << o.name;
  EXPECT_TRUE(fs::is_symlink(parent.File(".~qm-run-fedcba9876543210")));
  EXPECT_EQ(ReadFileBytes(outside.File("keep.txt")), "keep");
}

}  // namespace
