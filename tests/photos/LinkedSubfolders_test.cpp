// Subfolders of a worked folder that are links, or that are swapped for a
// link while a tool runs: renaming by date, splitting, dating, special
// renumbering and the Batch menu's separating, side files and dating never
// reach through one, so the folder it points to stays byte for byte as it
// was, its dates included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "photos/batchmenu/BatchMenu.h"
#include "photos/batch/HromadneAkceWalk.h"
#include "photos/renumber/edit_speccislovaniWork.h"
#include "tests/photos/PlantedTree.h"

namespace {

using batchtest::At;
using batchtest::Photo;

// A photo folder root with a subfolder "sub", and the victim folder a link
// comes to stand for.
class LinkedSubfolders : public ::testing::Test {
 protected:
  LinkedSubfolders() {
    Photo(Root(), "img_1.jpg", At(2013, 10, 5, 10), At(2020, 1, 1));
    for (const char* name : {"img_2.jpg", "img_3.jpg"}) {
      Photo(Root(), std::string("sub/") + name, At(2013, 10, 6, 10), At(2020, 1, 1));
      Photo(Victim(), name, At(2013, 10, 7, 10), At(2020, 2, 2));
    }
  }

  std::string Root() const { return dir_.Path() + "/root"; }
  std::string Victim() const { return dir_.Path() + "/victim"; }
  // Puts a link to the victim where the subfolder name of root stands.
  void SwapForLink(const std::string& name) const {
    const std::string path = Root() + "/" + name;
    std::rename(path.c_str(), (path + ".moved").c_str());
    ASSERT_EQ(symlink(Victim().c_str(), path.c_str()), 0);
  }
  // The tree as it was made.
  void Restore() const {
    const std::string sub = Root() + "/sub";
    if (unlink(sub.c_str()) == 0) std::rename((sub + ".moved").c_str(), sub.c_str());
  }

  testsupport::ScopedHome home_;
  testsupport::TempDir dir_;
};

// A progress that swaps "sub" for a link once the root's files are in hand,
// after the walk has seen "sub" as a folder.
class SwapAtRoot : public batchtest::RecordingProgress {
 public:
  explicit SwapAtRoot(std::function<void()> swap) : swap_(std::move(swap)) {}
  void BeginFolder(const std::string& folder, size_t folderSteps) override {
    RecordingProgress::BeginFolder(folder, folderSteps);
    if (swap_) std::exchange(swap_, nullptr)();
  }

 private:
  std::function<void()> swap_;
};

TEST_F(LinkedSubfolders, TheBatchActionsNeverReachThroughASubfolderSwappedForALink) {
  const HromadneAkce::TActionCode codes[] = {HromadneAkce::kRenameByPhotoDate, HromadneAkce::kSplitByMonth,
                                             HromadneAkce::kFileDateFromPhoto, HromadneAkce::kRenameByFileDate};
  const auto before = planted::Snapshot(Victim());
  for (const HromadneAkce::TActionCode code : codes) {
    SCOPED_TRACE(int(code));
    HromadneAkce::TOptions options;
    options.subdirs = true;
    SwapAtRoot progress([&] { SwapForLink("sub"); });
    HromadneAkce::RunAction(code, options, HromadneAkce::FolderTarget(Root()), progress);
    EXPECT_EQ(planted::Snapshot(Victim()), before);
    Restore();
  }
}

TEST_F(LinkedSubfolders, SpecialRenumberingNeverRenamesThroughASubfolderSwappedForALink) {
  const auto before = planted::Snapshot(Victim());
  edit_speccislovani::TOptions options;
  options.root = Root();
  options.subdirs = true;
  bool swapped = false;
  const edit_speccislovani::TResult result = edit_speccislovani::Run(options, [&](int, int) {
    if (!std::exchange(swapped, true)) SwapForLink("sub");
  });
  EXPECT_TRUE(swapped);
  EXPECT_EQ(planted::Snapshot(Victim()), before);
  EXPECT_FALSE(result.failed.empty());
}

TEST_F(LinkedSubfolders, TheBatchMenuNeverWritesThroughALinkedSubfolder) {
  const struct {
    int code;
    std::vector<const char*> links;
  } cases[] = {
      {BatchMenu::kSeparateByFlash, {"flash", "noflash", "unknown"}},
      {BatchMenu::kSeparateByGps, {"gps", "nogps", "unkwn-gps"}},
      {BatchMenu::kExtractExif, {"exif"}},
  };
  for (const auto& c : cases) {
    for (const bool move : {true, false}) {
      SCOPED_TRACE(std::to_string(c.code) + (move ? " moving" : " copying"));
      for (const char* link : c.links) ASSERT_EQ(symlink(Victim().c_str(), (Root() + "/" + link).c_str()), 0);
      const auto before = planted::Snapshot(Victim());
      const auto photos = planted::Snapshot(Root());
      const BatchMenu::TReport report = BatchMenu::Run(c.code, {Root() + "/img_1.jpg"}, {Root(), move}, nullptr);
      EXPECT_EQ(planted::Snapshot(Victim()), before);
      EXPECT_EQ(planted::Snapshot(Root()), photos);
      EXPECT_EQ(report.Failed.size(), 1u);
      for (const char* link : c.links) ASSERT_EQ(unlink((Root() + "/" + link).c_str()), 0);
    }
  }
}

TEST_F(LinkedSubfolders, TheBatchMenuDatesALinkedPhotoAsALinkNeverWhatItPointsTo) {
  ASSERT_EQ(symlink((Victim() + "/img_2.jpg").c_str(), (Root() + "/linked.jpg").c_str()), 0);
  const auto before = planted::Snapshot(Victim());
  BatchMenu::Run(BatchMenu::kFileDateByExposure, {Root() + "/linked.jpg"}, {}, nullptr);
  EXPECT_EQ(planted::Snapshot(Victim()), before);
}

}  // namespace
