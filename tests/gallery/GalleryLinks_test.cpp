// A gallery subfolder that is a symbolic link is never followed: each of
// the six, linked to a folder of the user's (or to the photo folder
// itself), refuses a generation and its clean-up before anything is
// written, and a Batch menu rename leaves what it holds alone; a subfolder
// swapped for a link while a generation runs is not followed either, the
// run going on in the folder it opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gallery/generate/GalleryLayout.h"
#include "gallery/generate/GalleryRun.h"
#include "gallery/projects/HtmlProjectSettings.h"
#include "gallery/rename/PhotoRename.h"
#include "photos/FileProblem.h"
#include "photos/IgnoreList.h"
#include "photos/batchmenu/RenamePlan.h"
#include "tests/gallery/GalleryRunFixture.h"
#include "tests/gallery/RenameFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using GalleryRun::TOutcome;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// What the user keeps in a folder a gallery subfolder links to: files named
// as the subfolder's were (so the gallery's record names them), each
// holding the user's own bytes.
void MakeUsersFolder(const std::string& from, const std::string& victim) {
  fs::create_directories(victim);
  for (const auto& entry : fs::directory_iterator(from))
    WriteFileBytes(victim + "/" + entry.path().filename().string(), "the user's " + entry.path().filename().string());
}

enum class TOperation { kGenerate, kCleanUp, kRename };

const char* Name(TOperation operation) {
  switch (operation) {
    case TOperation::kGenerate: return "generate";
    case TOperation::kCleanUp: return "clean-up";
    case TOperation::kRename: return "Batch menu rename";
  }
  return "";
}

// The stored project of folder, generated as the main window generates it.
GalleryRun::TReport Generate(const std::string& folder) {
  THtmlProject project;
  EXPECT_GE(HtmlProjectSettings::FindProjectByDir(folder, project), 0);
  TIgnoreList ignore;
  ignore.Load(folder);
  return GalleryRun::Generate(project, folder, GalleryRun::ListPhotos(folder, ignore), ignore.Names(), {});
}

TEST(LinkedSubfolder, IsNeverFollowedByAGenerationItsCleanUpOrARename) {
  struct TCase {
    std::string sub;
    bool toPhotos;
    std::vector<TOperation> operations;
  };
  const std::vector<TOperation> all = {TOperation::kGenerate, TOperation::kCleanUp, TOperation::kRename};
  std::vector<TCase> cases;
  for (const char* sub : GalleryLayout::kSubfolders) cases.push_back({sub, false, all});
  // A "foto" link to the photo folder: the photos stand where the resized
  // ones would go.
  cases.push_back({GalleryLayout::kPhotoFolder, true, {TOperation::kGenerate, TOperation::kCleanUp}});
  for (const TCase& c : cases) {
    for (const TOperation operation : c.operations) {
      SCOPED_TRACE(c.sub + (c.toPhotos ? " to the photos, " : ", ") + Name(operation));
      testsupport::ScopedHome home;
      testsupport::TempDir dir;
      const std::string folder = dir.File("Fotky"), gallery = folder + "/html", link = gallery + "/" + c.sub;
      const std::string victim = c.toPhotos ? folder : dir.File("mine");
      renametest::MakeFolder(folder, gallery);
      if (!c.toPhotos) MakeUsersFolder(link, victim);
      fs::remove_all(link);
      fs::create_directory_symlink(victim, link);
      if (operation == TOperation::kCleanUp) fs::remove(folder + "/img10.jpg");
      const std::map<std::string, std::string> kept = renametest::Tree(victim);
      const std::map<std::string, std::string> photos = renametest::Tree(folder);
      if (operation == TOperation::kRename) {
        const BatchMenu::TRenamePlan plan =
            BatchMenu::PlanRenames(folder, renametest::ListPhotos(folder), renametest::kPattern, 1, 1);
        const PhotoRename::TResult result = PhotoRename::Run(folder, plan.Renames, {gallery}, {});
        EXPECT_EQ(result.Renamed, static_cast<int>(plan.Renames.size()));
        EXPECT_TRUE(result.Unfinished.empty());
      } else {
        const GalleryRun::TReport report = Generate(folder);
        EXPECT_EQ(report.Outcome, TOutcome::kLinkedFolder);
        EXPECT_EQ(report.Linked, std::vector<std::string>{link});
        EXPECT_EQ(renametest::Tree(folder), photos);
      }
      EXPECT_EQ(renametest::Tree(victim), kept);
      EXPECT_TRUE(fs::is_symlink(link));
    }
  }
}

// The moments of a run a subfolder is swapped at: once the gallery is
// looked at, and at the first photo, after the navigation images.
enum class TMoment { kScanned, kFirstPhoto };

using galleryruntest::GalleryRunTest;

TEST_F(GalleryRunTest, ASubfolderSwappedForALinkDuringTheRunIsNeverFollowed) {
  AddCameraPhotos(3);
  for (const TMoment moment : {TMoment::kScanned, TMoment::kFirstPhoto}) {
    for (const char* sub : GalleryLayout::kSubfolders) {
      SCOPED_TRACE(std::string(sub) + (moment == TMoment::kScanned ? " once scanned" : " at the first photo"));
      fs::remove_all(Html(""));
      for (const char* each : GalleryLayout::kSubfolders) fs::create_directories(Html(each));
      const std::string victim = out_.File("mine");
      fs::remove_all(victim);
      fs::create_directories(victim);
      WriteFileBytes(victim + "/mine.txt", "the user's own");
      const std::map<std::string, std::string> before = renametest::Tree(victim);
      bool swapped = false;
      const auto swap = [&] {
        if (swapped) return;
        swapped = true;
        fs::rename(Html(sub), Html(std::string(sub) + ".moved"));
        fs::create_directory_symlink(victim, Html(sub));
      };
      events_ = {};
      if (moment == TMoment::kScanned)
        events_.Scanned = swap;
      else
        events_.ShowPhoto = [&](const std::string&, const TExifReader&, const std::string&) { swap(); };
      const GalleryRun::TReport report = Run();
      ASSERT_TRUE(swapped);
      EXPECT_EQ(report.Outcome, TOutcome::kDone);
      EXPECT_EQ(renametest::Tree(victim), before);
      // What the run wrote there went into the folder it had opened, and
      // the user is told the folder was swapped.
      EXPECT_FALSE(fs::is_empty(Html(std::string(sub) + ".moved")));
      EXPECT_EQ(report.Failed, std::vector<std::string>{FileProblem::Line(std::string(sub) + "/",
                                                                          FileProblem::TProblem::kThroughLink)});
    }
  }
}

}  // namespace
