// The gallery's record is trusted only for files still holding what the
// program wrote: a record line naming a file of the user's never gets it
// replaced or removed, whatever the line claims; a gallery whose record an
// earlier version wrote, without proofs, is taken over file by file where a
// file holds what the run writes there anyway.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gallery/generate/GalleryRecord.h"
#include "gallery/generate/GalleryRun.h"
#include "photos/FileProblem.h"
#include "platform/Folder.h"
#include "platform/TextLines.h"
#include "tests/gallery/GalleryRunFixture.h"
#include "tests/gallery/GalleryTestFiles.h"
#include "tests/support/TestSupport.h"
#include "texts/Language.h"

namespace {

namespace fs = std::filesystem;
using GalleryRun::TOutcome;
using galleryruntest::GalleryRunTest;
using galleryruntest::States;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

constexpr int kTextNotProved = 431;

// Adds lines to the gallery's record as they would stand in the file.
void PlantLines(const std::string& htmlDir, const std::vector<std::string>& lines) {
  const std::string path = htmlDir + "/" + GalleryRecord::kRecordName;
  WriteFileBytes(path, ReadFileBytes(path) + platform::JoinLines(lines));
}

TEST_F(GalleryRunTest, ARecordLineNamingAUsersFileNeverGetsItReplacedOrRemoved) {
  AddCameraPhotos(3);
  ASSERT_EQ(Run().Outcome, TOutcome::kDone);
  const std::string holiday = ReadFileBytes(testsupport::PhotoPath("Nikon_D70.jpg"));
  const std::string other = GalleryRecord::ProofOf("what the program wrote").Hash;
  const struct {
    const char* what;
    const char* file;   // the user's file
    std::string line;   // the record's line naming it
    TOutcome outcome;
    std::vector<std::string> foreign, kept, failed;
  } cases[] = {
      {"a proof of other bytes: the file is the user's", "foto/holiday.jpg",
       "foto\tholiday.jpg\t22\t" + other, TOutcome::kForeignFiles, {"foto/holiday.jpg"}, {}, {}},
      {"no proof, an orphan the clean-up would remove", "foto/holiday.jpg", "foto\tholiday.jpg",
       TOutcome::kDone, {}, {"foto/holiday.jpg"}, {}},
      {"no proof, where a photo's image goes", "foto/canon-ixus.jpg", "foto\tcanon-ixus.jpg", TOutcome::kDone, {},
       {"foto/canon-ixus.jpg"}, {"canon-ixus.jpg  (" + Language::GetText(kTextNotProved) + ")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(Html(c.file), holiday);
    PlantLines(Html(""), {c.line});
    const GalleryRun::TReport report = Run();
    EXPECT_EQ(report.Outcome, c.outcome);
    EXPECT_EQ(report.Foreign, c.foreign);
    EXPECT_EQ(report.Kept, c.kept);
    EXPECT_EQ(report.Failed, c.failed);
    EXPECT_TRUE(ReadFileBytes(Html(c.file)) == holiday);
    // Kept once, the file is the user's from then on: listed, never touched.
    const GalleryRun::TReport again = Run();
    EXPECT_EQ(again.Outcome, TOutcome::kForeignFiles);
    EXPECT_EQ(again.Foreign, std::vector<std::string>{c.file});
    EXPECT_TRUE(ReadFileBytes(Html(c.file)) == holiday);
    fs::remove(Html(c.file));
    ASSERT_EQ(Run().Outcome, TOutcome::kDone);
  }
}

// The record as an earlier version wrote it: the files' names alone.
void WriteUnprovedRecord(const std::string& htmlDir) {
  std::vector<std::string> lines = {"Quillmarsh gallery"};
  for (const auto& [key, entry] : gallerytest::ReadRecord(htmlDir)) {
    std::string sub, name;
    ASSERT_TRUE(GalleryRecord::SplitKey(key, sub, name));
    lines.push_back(sub + "\t" + name);
  }
  WriteFileBytes(htmlDir + "/" + GalleryRecord::kRecordName, platform::JoinLines(lines));
}

TEST_F(GalleryRunTest, AGalleryRecordedWithoutProofsIsTakenOverWhereItHoldsWhatTheRunWrites) {
  AddCameraPhotos(4);
  ASSERT_EQ(Run().Outcome, TOutcome::kDone);
  const std::map<std::string, std::string> made = Files();
  WriteUnprovedRecord(Html(""));
  // A file the earlier version made that the run would make otherwise now.
  WriteFileBytes(Html("800x600/olympus-c960.htm"), "an older page");
  Age();

  const GalleryRun::TReport report = Run();
  ASSERT_EQ(report.Outcome, TOutcome::kDone);
  // Every other file is taken over as it is: the images are made again to
  // tell, and come out the same; nothing is written but the record.
  EXPECT_GT(encodings_, 0);
  EXPECT_EQ(Changed(), std::set<std::string>{GalleryRecord::kRecordName});
  EXPECT_EQ(report.Kept, std::vector<std::string>{"800x600/olympus-c960.htm"});
  EXPECT_EQ(ReadFileBytes(Html("800x600/olympus-c960.htm")), "an older page");
  const GalleryRecord::TRecord record = gallerytest::ReadRecord(Html(""));
  for (const auto& [rel, bytes] : Files()) {
    if (rel == GalleryRecord::kRecordName || rel == "800x600/olympus-c960.htm") continue;
    EXPECT_TRUE(record.count(rel) > 0 && record.at(rel).Holds(GalleryRecord::ProofOf(bytes))) << rel;
    EXPECT_TRUE(bytes == made.at(rel)) << rel;
  }
  EXPECT_EQ(record.count("800x600/olympus-c960.htm"), 0u);

  // From then on a run over the same photos writes nothing.
  fs::remove(Html("800x600/olympus-c960.htm"));
  ASSERT_EQ(Run().Outcome, TOutcome::kDone);
  const auto before = States(Html(""));
  ASSERT_EQ(Run().Outcome, TOutcome::kDone);
  EXPECT_EQ(encodings_, 0);
  EXPECT_EQ(States(Html("")), before);
}

}  // namespace
