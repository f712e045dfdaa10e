// The work files of a gallery's writes (platform/WorkFile.h): a write takes
// the first free slot only, so the run's scan of the subfolders clears what
// killed writes left at any other slot, and nothing that is not such a
// leftover.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "gallery/generate/GalleryRun.h"
#include "platform/WorkFile.h"
#include "tests/gallery/GalleryRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using GalleryRun::TOutcome;
using galleryruntest::GalleryRunTest;
using platform::WorkFileName;

std::set<std::string> WorkNamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (platform::IsWorkFileName(entry.path().filename().string())) names.insert(entry.path().filename());
  return names;
}

TEST_F(GalleryRunTest, ARunClearsTheWorkFilesOfKilledWritesAndNothingElse) {
  AddCameraPhotos(2);
  ASSERT_EQ(Run().Outcome, TOutcome::kDone);
  const std::string foto = Html("foto/");
  const std::string killed0 = WorkFileName("olympus-c960.jpg", 0), killed9 = WorkFileName("gone.jpg", 9),
                    held = WorkFileName("a.jpg", 3), users = WorkFileName("b.jpg", 1),
                    link = WorkFileName("c.jpg", 2);
  testsupport::WriteLeftover(foto + killed0, "killed");
  testsupport::WriteLeftover(foto + killed9, "killed");
  testsupport::WriteLeftover(foto + held, "being written");
  testsupport::WriteFileBytes(foto + users, "the user's");
  testsupport::WriteLeftover(out_.File("outside"), "not through a link");
  fs::create_symlink(out_.File("outside"), foto + link);
  const int lock = open((foto + held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);

  EXPECT_EQ(Run().Outcome, TOutcome::kDone);
  close(lock);
  EXPECT_EQ(WorkNamesIn(foto), (std::set<std::string>{held, users, link}));
  EXPECT_EQ(testsupport::ReadFileBytes(out_.File("outside")), "not through a link");
}

}  // namespace
