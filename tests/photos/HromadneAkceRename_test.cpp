// Renaming by photo date (code 2), by file date (code 9) and in name order:
// bursts of one second, the name formats, second runs, leftovers of a
// stopped run and names held by others.
#include <gtest/gtest.h>

#include "photos/batch/HromadneAkceRename.h"
#include "photos/batch/HromadneAkceRenameName.h"
#include "photos/batch/HromadneAkceStopped.h"
#include "photos/batch/HromadneAkceWalk.h"
#include "platform/FileSystem.h"
#include "tests/photos/BatchTree.h"

namespace {

using namespace HromadneAkce;
using batchtest::At;
using batchtest::Media;
using batchtest::Photo;
using batchtest::Tree;
using Names = std::vector<std::string>;

// Each test gets a fresh home and temporary folder, default options and one progress recorder
// whose counts add up over every run the test makes.
class HromadneAkceRename : public ::testing::Test {
 protected:
  std::string Root() const { return dir_.Path(); }

  // Runs over the fixture's whole folder with options_, so an option a test changes holds for all
  // its later runs.
  TRunResult Run(TActionCode code) { return RunAction(code, options_, FolderTarget(Root()), progress_); }

  // A photo taken at taken whose DateTime tells it apart from the others
  // taken in the same second.
  std::string Marked(const std::string& name, TDateTime taken, int mark) {
    const std::string path = Photo(Root(), name, taken);
    // The mark goes into DateTime as a day of June 2000; the other two EXIF dates hold the taken
    // time.
    batchtest::WriteExifDates(path, {At(2000, 6, mark), taken, taken});
    // The file date gets the same time, so a rename by file date sees the same second as one by
    // photo date.
    DosFunc::SetFileDateTime(path, taken);
    return path;
  }
  // A rename moves the photo's bytes, so the mark read back names the photo that now stands under
  // a name: mark 3 is stored as 3 June 2000, and this returns 3.
  int MarkOf(const std::string& name) {
    int y = 0, m = 0, d = 0;
    DateFunc::DayNumToYMD(DateFunc::DateTimeToDayNum(batchtest::ReadExifDates(Root() + "/" + name).dateTime), d, m, y);
    return d;
  }

  testsupport::ScopedHome home_;
  testsupport::TempDir dir_;
  TOptions options_;
  batchtest::RecordingProgress progress_;
};

// Three photos share 10:00:00 and the fourth holds 10:00:01, so the burst spreads backwards: marks
// 1, 2 and 3 take 09:59:58, 09:59:59 and 10:00:00. The clip is named by its own date, with a
// lower-case extension.
TEST_F(HromadneAkceRename, BurstOfOneSecondSpreadsInOrderAndStaysOnASecondRun) {
  const TDateTime ten = At(2013, 10, 5, 10, 0, 0);
  Marked("IMG_1.jpg", ten, 1);
  Marked("IMG_2.jpg", ten, 2);
  Marked("IMG_3.jpg", ten, 3);
  Marked("IMG_4.JPG", At(2013, 10, 5, 10, 0, 1), 4);
  Media(Root(), "clip.MOV", At(2014, 3, 1, 12, 0, 0));
  const Names expected = {"20131005_095958.jpg", "20131005_095959.jpg", "20131005_100000.jpg",
                          "20131005_100001.jpg", "20140301_120000.mov"};
  // The second run meets the names the first gave and must leave them, and the burst's order,
  // unchanged.
  for (int run = 0; run < 2; ++run) {
    const TRunResult result = Run(kRenameByPhotoDate);
    EXPECT_EQ(result.status, TRunStatus::Done);
    // The clip counts among the files met, five in all.
    EXPECT_EQ(result.filesMet, 5u);
    EXPECT_TRUE(result.failures.empty());
    ASSERT_EQ(Tree(Root()), expected) << "run " << run;
    EXPECT_EQ(MarkOf(expected[0]), 1);
    EXPECT_EQ(MarkOf(expected[1]), 2);
    EXPECT_EQ(MarkOf(expected[2]), 3);
    EXPECT_EQ(MarkOf(expected[3]), 4);
  }
  // Reading, sorting, and the two passes of the rename.
  EXPECT_EQ(progress_.maxima, (std::vector<size_t>{16, 16}));
  // Both runs go to the recorder: each announces a maximum of 16 and makes 16 steps, 32 in all.
  EXPECT_EQ(progress_.steps, 32u);
}

// A burst copied newest first: its photos are numbered in the order the
// camera took them, by the fraction of the second it wrote, SubSecTime when
// there is no SubSecTimeOriginal, and by name without either; whether the
// photos are renamed by their EXIF date or their file date.
TEST_F(HromadneAkceRename, ABurstTakesTheCameraOrderHoweverItWasCopied) {
  using batchtest::BurstPhoto;
  // The second case shows the worked order: the original fractions 7, 05 and 50 read as 0.7, 0.05
  // and 0.50, so b, then c, then a, giving {1, 2, 0}. Without originals (third case), SubSecTime
  // 9, 15 and 0 give c, b, a. With neither, the names decide.
  const struct {
    std::vector<BurstPhoto> burst;
    // order[i] is the index into photos of the photo expected under the i-th name.
    std::vector<size_t> order;  // of the burst's photos, as they are to be numbered
  } cases[] = {
      {{{"DSC_0001.JPG", "10", "10"}, {"DSC_0002.JPG", "20", "20"}, {"DSC_0003.JPG", "30", "30"}},
       {0, 1, 2}},
      // Hundredths against tenths; the original's fraction before the other.
      {{{"a.jpg", "7", "05"}, {"b.jpg", "05", "9"}, {"c.jpg", "50", "0"}}, {1, 2, 0}},
      {{{"a.jpg", "", "9"}, {"b.jpg", "", "15"}, {"c.jpg", "", "0"}}, {2, 1, 0}},
      {{{"IMG_7.jpg", "", ""}, {"IMG_8.jpg", "", ""}, {"IMG_9.jpg", "", ""}}, {0, 1, 2}},
  };
  // Names of date and day counter depend only on the order, not on free seconds.
  options_.renameFormat = TRenameFormat::DatePerDay;
  const TDateTime taken = At(2013, 10, 5, 10, 0, 0);
  for (const auto& c : cases) {
    const std::vector<std::string> photos = batchtest::BurstPhotos(c.burst, taken);
    for (const TActionCode code : {kRenameByPhotoDate, kRenameByFileDate}) {
      SCOPED_TRACE(std::to_string(int(code)) + " " + c.burst[0].name + " " + c.burst[0].original);
      // Emptied for each case and code, so one run's names never meet the next run's photos.
      DosFunc::DeleteDirContents(Root(), true);
      batchtest::CopyBurst(Root(), c.burst, photos, taken);
      EXPECT_TRUE(Run(code).failures.empty());
      const Names expected = {"20131005_img0001.jpg", "20131005_img0002.jpg",
                              "20131005_img0003.jpg"};
      ASSERT_EQ(Tree(Root()), expected);
      for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(testsupport::ReadFileBytes(Root() + "/" + expected[i]), photos[c.order[i]])
            << expected[i];
    }
  }
}

// Six photos share 10:00:00 while 09:59:59 and 10:00:01 are held, so there is no free second to
// spread into.
TEST_F(HromadneAkceRename, BurstWithoutFreeSecondsKeepsNumbersInOrder) {
  // Every neighbouring second is held by another photo.
  for (int i = 1; i <= 6; ++i) Marked("p" + std::to_string(i) + ".jpg", At(2013, 10, 5, 10, 0, 0), i);
  Marked("before.jpg", At(2013, 10, 5, 9, 59, 59), 7);
  Marked("after.jpg", At(2013, 10, 5, 10, 0, 1), 8);
  for (int run = 0; run < 2; ++run) {
    Run(kRenameByPhotoDate);
    Names expected{"20131005_095959.jpg"};
    // The six keep their second with suffixes -0001 to -0006, numbered in mark order.
    for (int i = 1; i <= 6; ++i) expected.push_back("20131005_100000-000" + std::to_string(i) + ".jpg");
    expected.push_back("20131005_100001.jpg");
    ASSERT_EQ(Tree(Root()), expected);
    // expected[1] to expected[6] are the suffixed names, so the i-th one must hold mark i.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(MarkOf(expected[size_t(i)]), i);
  }
}

// The four formats run one after another on the same files, each renaming what the run before
// left.
TEST_F(HromadneAkceRename, FormatsAndMidnight) {
  Marked("p1.jpg", At(2013, 10, 5, 8, 0, 0), 1);
  Marked("p2.jpg", At(2013, 10, 5, 9, 0, 0), 2);
  Marked("p3.jpg", At(2013, 10, 6, 0, 0, 0), 3);
  Marked("p4.jpg", At(2013, 10, 6, 7, 0, 0), 4);
  // Under Date, p3, taken at exactly midnight, gets a day counter instead of 000000. Index runs
  // twice so the second run has to keep the numbers the first gave.
  const struct {
    TRenameFormat format;
    Names names;
  } runs[] = {
      {TRenameFormat::Date,
       {"20131005_080000.jpg", "20131005_090000.jpg", "20131006_070000.jpg",
        "20131006_img0001.jpg"}},
      {TRenameFormat::DatePerDay,
       {"20131005_img0001.jpg", "20131005_img0002.jpg", "20131006_img0001.jpg",
        "20131006_img0002.jpg"}},
      {TRenameFormat::Index, {"img_0001.jpg", "img_0002.jpg", "img_0003.jpg", "img_0004.jpg"}},
      {TRenameFormat::Index, {"img_0001.jpg", "img_0002.jpg", "img_0003.jpg", "img_0004.jpg"}},
  };
  for (const auto& run : runs) {
    options_.renameFormat = run.format;
    Run(kRenameByPhotoDate);
    ASSERT_EQ(Tree(Root()), run.names);
  }
  // After four renames, the index names still follow the taken times: marks 1 to 4.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MarkOf(runs[3].names[size_t(i)]), i + 1);
}

TEST_F(HromadneAkceRename, LeftoversOfAStoppedRunAreFinished) {
  Marked("x.jpg", At(2013, 10, 5, 8, 0, 0), 1);
  Marked("y.jpg", At(2013, 10, 5, 9, 0, 0), 2);
  Marked("w.jpg", At(2013, 10, 5, 11, 0, 0), 3);
  Marked("v.jpg", At(2013, 10, 5, 12, 0, 0), 4);
  // Work suffixes of a stopped run are taken off in either letter case, and also when doubled.
  ASSERT_TRUE(DosFunc::RenameFileLong(Root() + "/x.jpg", Root() + "/x.jpg.~qm.tmp"));
  ASSERT_TRUE(DosFunc::RenameFileLong(Root() + "/w.jpg", Root() + "/w.jpg.~QM.TMP"));
  ASSERT_TRUE(DosFunc::RenameFileLong(Root() + "/v.jpg", Root() + "/v.JPG.~qm.tmp.~qm.TMP"));
  const TRunResult result = Run(kRenameByPhotoDate);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(Tree(Root()), (Names{"20131005_080000.jpg", "20131005_090000.jpg",
                                 "20131005_110000.jpg", "20131005_120000.jpg"}));
  // w and v take the names of their own times, so the photos behind the suffixed files come back
  // whole.
  EXPECT_EQ(MarkOf("20131005_110000.jpg"), 3);
  EXPECT_EQ(MarkOf("20131005_120000.jpg"), 4);
}

// A rename leaves a folder where a stopped rename waits as it is, and says
// so. Finishing it leaves a record that does not read as it is, and is told;
// a line that would take a file out of its folder, or put it between the
// passes under a name that is no work name of the program, is refused and
// listed, and nothing it names is touched.
TEST_F(HromadneAkceRename, ARecordOfAStoppedRenameIsReadAsUntrustedInput) {
  Marked("a.jpg", At(2013, 10, 5, 10, 0, 0), 1);
  const std::string journal = Root() + "/.~qm-batch-rename";
  const struct {
    const char* record;
    bool reads;
  } records[] = {
      {"garbage", false},
      {"Quillmarsh batch rename\r\npass 3\r\n", false},
      {"Quillmarsh batch rename\r\npass 1\r\n../a.jpg\ta.jpg.~qm.tmp\tb.jpg\r\n", true},
      {"Quillmarsh batch rename\r\npass 2\r\na.jpg\tb.jpg\tc.jpg\r\n", true},
  };
  options_.sortByExif = false;
  // Each record, readable or not, makes both kinds of rename refuse the folder: one StoppedRunLeft
  // failure on the folder itself, and nothing moved.
  for (const auto& [record, reads] : records) {
    SCOPED_TRACE(record);
    testsupport::WriteFileBytes(journal, record);
    for (int byName = 0; byName < 2; ++byName) {
      const TRunResult result = byName ? RunRenameByName(options_, FolderTarget(Root()), progress_)
                                       : Run(kRenameByPhotoDate);
      ASSERT_EQ(result.failures.size(), 1u);
      EXPECT_EQ(result.failures[0].kind, TFailureKind::StoppedRunLeft);
      EXPECT_EQ(result.failures[0].path, Root());
      EXPECT_EQ(Tree(Root()), (Names{".~qm-batch-rename", "a.jpg"}));
    }
    // The search finds the journal and hands it to FinishStoppedRenames.
    const std::vector<TStoppedRename> stopped = FindStoppedRenames(FolderTarget(Root()), true, false);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].folder, Root());
    const TFinishedRenames finished = FinishStoppedRenames(stopped);
    // A readable record: its one line (out of the folder in pass 1, a non-work middle name in pass
    // 2) is refused and the journal goes. An unreadable one fails as JournalFailed on the
    // journal's path and stays.
    if (reads) {
      EXPECT_TRUE(finished.failures.empty());
      EXPECT_EQ(finished.refused.size(), 1u);
      EXPECT_EQ(Tree(Root()), (Names{"a.jpg"}));
    } else {
      ASSERT_EQ(finished.failures.size(), 1u);
      EXPECT_EQ(finished.failures[0].kind, TFailureKind::JournalFailed);
      EXPECT_EQ(finished.failures[0].path, journal);
      EXPECT_EQ(Tree(Root()), (Names{".~qm-batch-rename", "a.jpg"}));
    }
    // In every case a.jpg keeps its bytes, mark 1.
    EXPECT_EQ(MarkOf("a.jpg"), 1);
  }
}

TEST_F(HromadneAkceRename, NamesHeldByOthersAreNeverTaken) {
  Marked("a.jpg", At(2013, 10, 5, 10, 0, 0), 1);
  Marked("B.JPG", At(2013, 10, 5, 12, 0, 0), 2);
  // A folder holds one new name, in another letter case.
  ASSERT_TRUE(DosFunc::ForceDirectoriesLong(Root() + "/20131005_100000.JPG"));
  // A second photo named only in another case than the first (made past the
  // file functions, which take such a name for the first).
  Marked("b_.jpg", At(2013, 10, 5, 12, 0, 0), 3);
  // RenameNoReplace gives b.jpg a name beside B.JPG that differs only in case.
  ASSERT_TRUE(platform::RenameNoReplace(Root() + "/b_.jpg", Root() + "/b.jpg"));
  const TRunResult result = Run(kRenameByPhotoDate);
  EXPECT_TRUE(result.failures.empty());
  // The folder 20131005_100000.JPG holds a.jpg's name in another case, so a.jpg takes the -0001
  // suffix. B.JPG and b.jpg share 12:00:00, and mark 3 spreads to 12:00:01.
  EXPECT_EQ(Tree(Root()), (Names{"20131005_100000-0001.jpg", "20131005_120000.jpg",
                                 "20131005_120001.jpg"}));
  // The folder that held the name is left in place.
  EXPECT_TRUE(DosFunc::DirectoryExistsLong(Root() + "/20131005_100000.JPG"));
  EXPECT_EQ(MarkOf("20131005_100000-0001.jpg"), 1);
  EXPECT_EQ(MarkOf("20131005_120000.jpg"), 2);
  EXPECT_EQ(MarkOf("20131005_120001.jpg"), 3);
}

TEST_F(HromadneAkceRename, FileDateRenameWaitsForEveryFileToBeTaken) {
  // The first file's new name is the second file's present name.
  Media(Root(), "IMG_2.png", At(2013, 1, 1, 12, 0, 0));
  // This file holds the name the first file is to get; the rename must move it away before
  // IMG_2.png takes that name.
  Media(Root(), "20130101_120000.png", At(2014, 5, 5, 10, 0, 0));
  Media(Root(), "sub/c.mov", At(2015, 1, 1, 1, 1, 1));
  options_.subdirs = true;
  for (int run = 0; run < 2; ++run) {
    const TRunResult result = Run(kRenameByFileDate);
    EXPECT_TRUE(result.failures.empty());
    // The second run finds every name already right and changes nothing.
    EXPECT_EQ(Tree(Root()), (Names{"20130101_120000.png", "20140505_100000.png",
                                   "sub/20150101_010101.mov"}));
  }
  // The bytes under the contested name are IMG_2.png's, so the holder was moved, not overwritten.
  EXPECT_EQ(testsupport::ReadFileBytes(Root() + "/20130101_120000.png"), "media IMG_2.png");
}

TEST_F(HromadneAkceRename, StopWaitsForTheFolderInWork) {
  for (int i = 0; i < 5; ++i) Marked("IMG_" + std::to_string(i) + ".jpg", At(2013, 1, 1, 9, i), i + 1);
  Marked("sub/IMG_9.jpg", At(2013, 1, 1, 9, 9), 9);
  options_.subdirs = true;
  // Asked to stop early, the run still ends the folder it is in: the root is renamed and the
  // subfolder is not started.
  progress_.stopAfter = 1;
  EXPECT_EQ(Run(kRenameByPhotoDate).status, TRunStatus::Stopped);
  EXPECT_EQ(Tree(Root()), (Names{"20130101_090000.jpg", "20130101_090100.jpg",
                                 "20130101_090200.jpg", "20130101_090300.jpg",
                                 "20130101_090400.jpg", "sub/IMG_9.jpg"}));
}

TEST_F(HromadneAkceRename, NameOrderNumbersByStep) {
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "IMG_" + StrFunc::PadLeftCh(std::to_string(i), '0', 2) + ".JPG";
    Media(Root(), name, At(2013, 10, 5, 12, i));
  }
  Media(Root(), "sub/x.png", At(2013, 10, 6));
  options_.sortByExif = false;
  options_.renameFormat = TRenameFormat::Index;
  // The prefix's outer spaces are trimmed: dovolena.
  options_.prefix = " dovolena ";
  options_.startNumber = 1;
  // From 1 in steps of 10, the twelve files get 1, 11, … 111, three digits wide.
  options_.step = 10;
  const TTarget target = FolderTarget(Root());
  for (int run = 0; run < 2; ++run) {
    const TRunResult result = RunRenameByName(options_, target, progress_);
    EXPECT_EQ(result.status, TRunStatus::Done);
    const Names tree = Tree(Root());
    ASSERT_EQ(tree.size(), 13u);
    EXPECT_EQ(tree[0], "dovolena_img001.jpg");
    EXPECT_EQ(tree[1], "dovolena_img011.jpg");
    EXPECT_EQ(tree[11], "dovolena_img111.jpg");
    // Without subdirs, sub/x.png is not touched.
    EXPECT_EQ(tree[12], "sub/x.png");
    // IMG_02.JPG is second by name, so it gets 011.
    EXPECT_EQ(testsupport::ReadFileBytes(Root() + "/dovolena_img011.jpg"), "media IMG_02.JPG");
  }
  options_.prefix = "";
  // With subdirs and no prefix, each folder is numbered on its own from 1, so sub/x.png becomes
  // sub/img_001.png.
  options_.subdirs = true;
  RunRenameByName(options_, target, progress_);
  EXPECT_EQ(Tree(Root())[0], "img_001.jpg");
  EXPECT_EQ(Tree(Root())[12], "sub/img_001.png");
  // Per-day names take each file's date; start 0 with step 1 numbers from 000.
  options_.renameFormat = TRenameFormat::DatePerDay;
  options_.step = 1;
  options_.startNumber = 0;
  RunRenameByName(options_, target, progress_);
  EXPECT_EQ(Tree(Root())[0], "20131005_img000.jpg");
  EXPECT_EQ(Tree(Root())[12], "sub/20131006_img000.png");
}

TEST_F(HromadneAkceRename, NameOrderFinishesLeftoversOfAStoppedRun) {
  Media(Root(), "b.png", At(2013, 1, 1));
  Media(Root(), "a.png.~qm.tmp", At(2013, 1, 1));
  Media(Root(), "c.PNG.~qm.tmp.~qm.tmp", At(2013, 1, 1));
  options_.sortByExif = false;
  options_.renameFormat = TRenameFormat::Index;
  // a.png.~qm.tmp sorts as a.png and takes img_001; the doubled suffix of c is removed as well.
  const TRunResult result = RunRenameByName(options_, FolderTarget(Root()), progress_);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(Tree(Root()), (Names{"img_001.png", "img_002.png", "img_003.png"}));
  EXPECT_EQ(testsupport::ReadFileBytes(Root() + "/img_001.png"), "media a.png.~qm.tmp");
  EXPECT_EQ(testsupport::ReadFileBytes(Root() + "/img_003.png"), "media c.PNG.~qm.tmp.~qm.tmp");
}

TEST_F(HromadneAkceRename, NameOrderInFilesModeRunsOverEachFolderGiven) {
  Media(Root(), "one/b.png", At(2013, 1, 1));
  Media(Root(), "two/a.png", At(2013, 1, 1));
  Media(Root(), "loose.png", At(2013, 1, 1));
  options_.sortByExif = false;
  options_.renameFormat = TRenameFormat::Index;
  // A target of files alone names no folder, so nothing runs.
  EXPECT_EQ(RunRenameByName(options_, FilesTarget({Root() + "/loose.png"}), progress_).status,
            TRunStatus::NoFolder);
  const TRunResult result = RunRenameByName(
      options_, FilesTarget({Root() + "/one", Root() + "/loose.png", Root() + "/two"}), progress_);
  EXPECT_EQ(result.status, TRunStatus::Done);
  EXPECT_EQ(Tree(Root()), (Names{"loose.png", "one/img_001.png", "two/img_001.png"}));
  // A folder that does not exist gives NoFolder too.
  EXPECT_EQ(RunRenameByName(options_, FolderTarget(Root() + "/missing"), progress_).status,
            TRunStatus::NoFolder);
}

TEST(HromadneAkceRenameNumbers, WidthsPrefixesAndStartNumbers) {
  // The width is at least three digits, as (1, 1) shows; 98 files in steps of 10 need four.
  EXPECT_EQ(NumberWidth(12, 10), 3);
  EXPECT_EQ(NumberWidth(98, 10), 4);
  EXPECT_EQ(NumberWidth(1, 1), 3);
  // dovolena gets img added after the underscore; IMGx gets only the underscore.
  EXPECT_EQ(NamePrefix(TRenameFormat::Index, "dovolena", 0), "dovolena_img");
  EXPECT_EQ(NamePrefix(TRenameFormat::Index, "IMGx", 0), "IMGx_");
  EXPECT_EQ(NamePrefix(TRenameFormat::DatePerDay, "", At(2013, 10, 5)), "20131005_img");
  // Spaces are trimmed; text that is not a number, or a negative one, falls back to 1.
  EXPECT_EQ(GetStartNumber(" 25 "), 25);
  EXPECT_EQ(GetStartNumber("x"), 1);
  EXPECT_EQ(GetStartNumber("-3"), 1);
  // A blank prefix becomes img.
  EXPECT_EQ(GetPrefix("  "), "img");
  EXPECT_EQ(Pad4(7), "0007");
  // Pad4 pads to four digits and never cuts a longer number.
  EXPECT_EQ(Pad4(12345), "12345");
}

}  // namespace
