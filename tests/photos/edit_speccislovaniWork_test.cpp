/*
 * Tests for the special renumbering work. Each test plants files in a temporary folder, each file
 * holding its own first name, and builds options from a mode. It runs edit_speccislovani::Run,
 * mostly with an empty progress argument, and compares the folder's relative paths and contents
 * with an expected map. Some tests use the progress callback to act in the middle of a run, by
 * making a folder or ending the process, to check that a name taken mid-run sends a file back and
 * that FinishStoppedRun completes a killed run. The rest check ParseNumbered, ReadNumbers,
 * Question and Summary without renaming anything.
 */
#include "photos/renumber/edit_speccislovaniWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "platform/FileSystem.h"
#include "tests/support/TestSupport.h"

namespace {

using edit_speccislovani::TMode;
using edit_speccislovani::TOptions;
using edit_speccislovani::TResult;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Each file holds its first name, so a test can tell where every file went.
void MakeFiles(const TempDir& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::string path = dir.File(name);
    // The folder is made first so that nested names such as "sub/c.jpg" or "img_3.jpg/inside.txt"
    // can be written.
    DosFunc::ForceDirectoriesLong(StrFunc::ExtractDir(path));
    WriteFileBytes(path, name);
  }
}

// Every file below dir (relative path) with what it holds.
std::map<std::string, std::string> Contents(const TempDir& dir) {
  std::map<std::string, std::string> out;
  // The keys come back relative to dir, as the expected maps ("sub/img_1.jpg") show. A std::map
  // compares sorted, so the order FindFiles yields does not matter.
  for (const std::string& rel : DosFunc::FindFiles(dir.Path(), true))
    out[rel] = ReadFileBytes(dir.File(rel));
  return out;
}

// Only root and mode are set; every other field keeps its TOptions default. The expected names
// show that with defaults, Renumber starts at 1 with step 1 and the prefix "img".
TOptions Options(const TempDir& dir, TMode mode) {
  TOptions o;
  o.root = dir.Path();
  o.mode = mode;
  return o;
}

// Passes an empty progress argument, so nothing runs between the passes.
TResult RunQuietly(const TOptions& o) { return edit_speccislovani::Run(o, {}); }

// Each test gets its own home scope and temporary folder, built in this order and torn down in
// reverse after the test.
class SpecialRenumbering : public ::testing::Test {
 protected:
  testsupport::ScopedHome home_;
  TempDir dir_;
};

TEST_F(SpecialRenumbering, RenumbersEveryFileByNameAndLeavesTheProgramsOwn) {
  // A camera's JPEG and raw files, a film and a scan of one shoot: every one
  // takes its number, so that the pairs stay together.
  MakeFiles(dir_, {"DSC_0001.jpg", "DSC_0002.NEF", "DSC_0003.CR2", "DSC_0004.AVI", "DSC_0005.tif",
                   "notes.txt", "ignore.list", "QUILLMARSH.CACHE", "DSC_0006.jpg.~qm-new",
                   "thumbs/thumb_DSC_0001.jpg", "exif/dsc_0001.exif", "sub/c.jpg"});
  // Subfolders are walked, but continuous is left off, so "sub" counts again from 1.
  TOptions o = Options(dir_, TMode::Renumber);
  o.subdirs = true;
  const TResult r = RunQuietly(o);
  // Six top-level files (the five DSC_ files and notes.txt) take img_1 to img_6, and sub/c.jpg
  // takes sub/img_1: seven in all. The ignore list, the cache, the ".~qm-new" file, thumbs/ and
  // exif/ are left as they are.
  EXPECT_EQ(r.renamed, 7);
  EXPECT_TRUE(r.failed.empty());
  const std::map<std::string, std::string> expected = {
      {"img_1.jpg", "DSC_0001.jpg"},
      {"img_2.NEF", "DSC_0002.NEF"},
      {"img_3.CR2", "DSC_0003.CR2"},
      {"img_4.AVI", "DSC_0004.AVI"},
      {"img_5.tif", "DSC_0005.tif"},
      {"img_6.txt", "notes.txt"},
      {"ignore.list", "ignore.list"},
      {"QUILLMARSH.CACHE", "QUILLMARSH.CACHE"},
      {"DSC_0006.jpg.~qm-new", "DSC_0006.jpg.~qm-new"},
      {"thumbs/thumb_DSC_0001.jpg", "thumbs/thumb_DSC_0001.jpg"},
      {"exif/dsc_0001.exif", "exif/dsc_0001.exif"},
      {"sub/img_1.jpg", "sub/c.jpg"}};
  EXPECT_EQ(Contents(dir_), expected);
}

TEST_F(SpecialRenumbering, WidthFollowsTheLastNumber) {
  struct Case {
    int count, start, step;
    const char* first;
    const char* last;
  };
  // The width is that of the last number given out. Step 1 over 120 files ends at 120, so three
  // digits (img_001). Step 10 ends at 1 + 119*10 = 1191, so four digits. Start 0 over 9 files ends
  // at 8, so one digit. Start 98 over 3 files ends at 100, so img_098.
  const Case cases[] = {{120, 1, 1, "img_001.jpg", "img_120.jpg"},
                        {120, 1, 10, "img_0001.jpg", "img_1191.jpg"},
                        {9, 0, 1, "img_0.jpg", "img_8.jpg"},
                        {3, 98, 1, "img_098.jpg", "img_100.jpg"}};
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> names;
    // The names p1000 to p1119 all have the same length, so name order is creation order and p1000
    // comes first.
    for (int i = 0; i < c.count; ++i) names.push_back("p" + std::to_string(1000 + i) + ".jpg");
    MakeFiles(dir, names);
    TOptions o = Options(dir, TMode::Renumber);
    o.start = c.start;
    o.step = c.step;
    RunQuietly(o);
    const auto files = Contents(dir);
    // The count check makes sure no file was lost or merged into another under a shared name.
    ASSERT_EQ(files.size(), static_cast<size_t>(c.count));
    EXPECT_EQ(files.at(c.first), "p1000.jpg") << c.count << " " << c.step;
    EXPECT_EQ(files.at(c.last), names.back()) << c.count << " " << c.step;
  }
}

TEST_F(SpecialRenumbering, DateOrderTakesTheLastWriteTime) {
  MakeFiles(dir_, {"a.jpg", "b.jpg", "c.jpg"});
  DosFunc::SetFileDateTime(dir_.File("a.jpg"), testsupport::At(2020, 5, 3, 10, 0, 0));
  DosFunc::SetFileDateTime(dir_.File("b.jpg"), testsupport::At(2020, 5, 1, 10, 0, 0));
  DosFunc::SetFileDateTime(dir_.File("c.jpg"), testsupport::At(2020, 5, 2, 10, 0, 0));
  TOptions o = Options(dir_, TMode::Renumber);
  // Ordered by last-write time, b (May 1) comes before c (May 2) and a (May 3), whatever their
  // names.
  o.byTime = true;
  // The spaces around the prefix are trimmed, as the expected "dovolena_1.jpg" shows.
  o.prefix = " dovolena ";
  RunQuietly(o);
  const std::map<std::string, std::string> expected = {
      {"dovolena_1.jpg", "b.jpg"}, {"dovolena_2.jpg", "c.jpg"}, {"dovolena_3.jpg", "a.jpg"}};
  EXPECT_EQ(Contents(dir_), expected);
}

TEST_F(SpecialRenumbering, SubfoldersPerFolderContinuousOrNotAtAll) {
  struct Case {
    bool subdirs, continuous;
    std::map<std::string, std::string> expected;
  };
  // In the continuous case, one count runs across folders in plain file-name order: s/a=1, b=2,
  // s/c=3, d=4. The folder does not group the files. Without subfolders, s/ is not touched.
  const Case cases[] = {
      {true,
       false,
       {{"img_1.jpg", "b.jpg"},
        {"img_2.jpg", "d.jpg"},
        {"s/img_1.jpg", "s/a.jpg"},
        {"s/img_2.jpg", "s/c.jpg"}}},
      {true,
       true,
       {{"img_2.jpg", "b.jpg"},
        {"img_4.jpg", "d.jpg"},
        {"s/img_1.jpg", "s/a.jpg"},
        {"s/img_3.jpg", "s/c.jpg"}}},
      {false,
       true,
       {{"img_1.jpg", "b.jpg"},
        {"img_2.jpg", "d.jpg"},
        {"s/a.jpg", "s/a.jpg"},
        {"s/c.jpg", "s/c.jpg"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeFiles(dir, {"b.jpg", "d.jpg", "s/a.jpg", "s/c.jpg"});
    TOptions o = Options(dir, TMode::Renumber);
    o.subdirs = c.subdirs;
    o.continuous = c.continuous;
    RunQuietly(o);
    EXPECT_EQ(Contents(dir), c.expected) << c.subdirs << c.continuous;
  }
}

TEST_F(SpecialRenumbering, ShiftOpensAGapFromANumberOn) {
  std::vector<std::string> names;
  for (int i = 1; i <= 9; ++i) names.push_back("img_00" + std::to_string(i) + ".jpg");
  MakeFiles(dir_, names);
  MakeFiles(dir_, {"dsc_007.jpg"});
  // Only names with the default prefix "img" that are numbered from 5 up move by +1: img_005 to
  // img_009 make five renames. dsc_007 keeps its name because of its prefix, and img_005 ends up
  // free, which is the gap.
  TOptions o = Options(dir_, TMode::Shift);
  o.from = 5;
  o.shift = 1;
  const TResult r = RunQuietly(o);
  EXPECT_EQ(r.renamed, 5);
  const auto files = Contents(dir_);
  EXPECT_EQ(files.at("img_004.jpg"), "img_004.jpg");
  EXPECT_EQ(files.at("img_006.jpg"), "img_005.jpg");
  EXPECT_EQ(files.at("img_010.jpg"), "img_009.jpg");
  EXPECT_EQ(files.count("img_005.jpg"), 0u);
  EXPECT_EQ(files.at("dsc_007.jpg"), "dsc_007.jpg");
}

TEST_F(SpecialRenumbering, ShiftBelowOneIsRefusedBeforeAnyRename) {
  MakeFiles(dir_, {"img_1.jpg", "img_2.jpg", "img_3.jpg", "img_9.jpg"});
  const auto before = Contents(dir_);
  TOptions o = Options(dir_, TMode::Shift);
  o.from = 2;
  // img_2 would become img_0. The run refuses, naming that file, before any rename; img_1 lies
  // below "from" and is not considered.
  o.shift = -2;
  const TResult r = RunQuietly(o);
  EXPECT_NE(r.refusal.text.find("img_2.jpg"), std::string::npos);
  EXPECT_EQ(r.renamed, 0);
  EXPECT_EQ(Contents(dir_), before);
}

TEST_F(SpecialRenumbering, ClosingAGapPutsDashesBeforeAKeptFileInTheWay) {
  MakeFiles(dir_, {"img_1.jpg", "img_2.jpg", "img_4.jpg", "img_5.jpg", "--img_2.jpg"});
  TOptions o = Options(dir_, TMode::Shift);
  o.from = 4;
  // img_4 and img_5 drop to img_2 and img_3. The kept img_2 stands in the way, so it steps aside
  // with dashes in front. "--img_2.jpg" already exists, so a third dash is added, and that path is
  // reported as displaced.
  o.shift = -2;
  const TResult r = RunQuietly(o);
  const std::map<std::string, std::string> expected = {{"img_1.jpg", "img_1.jpg"},
                                                       {"img_2.jpg", "img_4.jpg"},
                                                       {"img_3.jpg", "img_5.jpg"},
                                                       {"--img_2.jpg", "--img_2.jpg"},
                                                       {"---img_2.jpg", "img_2.jpg"}};
  EXPECT_EQ(Contents(dir_), expected);
  EXPECT_EQ(r.displaced, std::vector<std::string>{dir_.File("---img_2.jpg")});
  EXPECT_FALSE(edit_speccislovani::Summary(r).empty());
}

TEST_F(SpecialRenumbering, ANameHeldOutsideTheRunIsFreedButAFolderStays) {
  MakeFiles(dir_, {"a.jpg", "b.jpg", "elsewhere/target.jpg", "img_3.jpg/inside.txt"});
  // The link's target is relative, so it resolves inside dir. It takes the name img_1.jpg, which
  // the first renumbered file needs.
  ASSERT_EQ(symlink("elsewhere/target.jpg", dir_.File("img_1.jpg").c_str()), 0);
  TOptions o = Options(dir_, TMode::Renumber);
  // Only a.jpg and b.jpg are renumbered, so the folder named img_3.jpg is not yet in the way.
  const TResult r = RunQuietly(o);
  // The link is not renumbered; it steps aside as a link, its target stays.
  EXPECT_TRUE(DosFunc::IsReparsePoint(dir_.File("--img_1.jpg")));
  EXPECT_EQ(ReadFileBytes(dir_.File("img_1.jpg")), "a.jpg");
  EXPECT_EQ(ReadFileBytes(dir_.File("img_2.jpg")), "b.jpg");
  EXPECT_EQ(ReadFileBytes(dir_.File("elsewhere/target.jpg")), "elsewhere/target.jpg");
  EXPECT_TRUE(r.failed.empty());
  // With c.jpg first in order, the file now img_2.jpg is to become img_3.jpg,
  // the name of a folder: it keeps its name, and so do the files that would
  // take the names kept, reported; nothing is left under a temporary name,
  // and the next run renumbers the others.
  MakeFiles(dir_, {"c.jpg"});
  const auto before = Contents(dir_);
  const TResult again = RunQuietly(o);
  // c.jpg would take img_1 and the old img_1.jpg would take img_2. Since img_2.jpg cannot become
  // the folder img_3.jpg, every name it would have freed stays held, and all three are reported as
  // failed.
  EXPECT_EQ(again.failed, (std::vector<std::string>{dir_.File("c.jpg"), dir_.File("img_1.jpg"),
                                                    dir_.File("img_2.jpg")}));
  EXPECT_TRUE(again.displaced.empty());
  EXPECT_EQ(Contents(dir_), before);
  EXPECT_NE(edit_speccislovani::Summary(again).find("nepodařilo přejmenovat"), std::string::npos);
  // The run that failed left no stopped run behind, so a third run is not a finishing run.
  EXPECT_FALSE(RunQuietly(o).interrupted);
  EXPECT_EQ(Contents(dir_), before);
}

// A folder made at a new name while the run is between its passes: the
// file goes back under its old name, reported, and no temporary name stays
// for a later run to refuse over.
TEST_F(SpecialRenumbering, ANameTakenDuringTheRunSendsTheFileBack) {
  MakeFiles(dir_, {"a.jpg", "b.jpg"});
  const TResult r = edit_speccislovani::Run(Options(dir_, TMode::Renumber), [&](int at, int of) {
    // Halfway through the reported progress, a folder is made at the name b.jpg is meant to take.
    if (at == of / 2) DosFunc::ForceDirectoriesLong(dir_.File("img_2.jpg"));
  });
  EXPECT_EQ(r.failed, std::vector<std::string>{dir_.File("b.jpg")});
  EXPECT_EQ(Contents(dir_), (std::map<std::string, std::string>{{"img_1.jpg", "a.jpg"},
                                                                {"b.jpg", "b.jpg"}}));
  // A later run is not treated as finishing a stopped one, so no journal or temporary name was
  // left.
  EXPECT_FALSE(RunQuietly(Options(dir_, TMode::Renumber)).interrupted);
}

TEST_F(SpecialRenumbering, DigitsAndPrefixChanges) {
  struct Case {
    TMode mode;
    std::vector<std::string> names;
    std::map<std::string, std::string> expected;
  };
  // With the default prefix "img", MoreDigits adds one leading zero and FewerDigits removes one.
  // In the last FewerDigits case, img_005 keeps its zeros when img_100 beside it has none to drop.
  // ChangePrefix rewrites only names that ParseNumbered accepts, so a sign or "$FF" leaves the
  // name as it is.
  const Case cases[] = {
      {TMode::MoreDigits,
       {"img_7.jpg", "img_0123.jpg", "dsc_1.jpg"},
       {{"img_07.jpg", "img_7.jpg"},
        {"img_00123.jpg", "img_0123.jpg"},
        {"dsc_1.jpg", "dsc_1.jpg"}}},
      {TMode::FewerDigits,
       {"img_007.jpg", "img_012.jpg"},
       {{"img_07.jpg", "img_007.jpg"}, {"img_12.jpg", "img_012.jpg"}}},
      {TMode::FewerDigits,
       {"img_0100.jpg", "img_0005.jpg"},
       {{"img_100.jpg", "img_0100.jpg"}, {"img_005.jpg", "img_0005.jpg"}}},
      {TMode::FewerDigits,
       {"img_100.jpg", "img_005.jpg"},
       {{"img_100.jpg", "img_100.jpg"}, {"img_005.jpg", "img_005.jpg"}}},
      {TMode::ChangePrefix,
       {"abc_01.jpg", "x y _5.png", "plain.jpg", "img_-3.jpg", "img_$FF.jpg"},
       {{"img_01.jpg", "abc_01.jpg"},
        {"img_5.png", "x y _5.png"},
        {"plain.jpg", "plain.jpg"},
        {"img_-3.jpg", "img_-3.jpg"},
        {"img_$FF.jpg", "img_$FF.jpg"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeFiles(dir, c.names);
    RunQuietly(Options(dir, c.mode));
    EXPECT_EQ(Contents(dir), c.expected) << static_cast<int>(c.mode);
  }
}

TEST_F(SpecialRenumbering, WildcardCharactersInNamesAreJustCharacters) {
  MakeFiles(dir_, {"a?b_1.jpg", "aXb_01.jpg"});
  TOptions o = Options(dir_, TMode::MoreDigits);
  // The prefix "a?b" matches only that literal text, so aXb_01.jpg keeps its name.
  o.prefix = "a?b";
  const TResult r = RunQuietly(o);
  EXPECT_TRUE(r.failed.empty());
  EXPECT_TRUE(r.displaced.empty());
  EXPECT_EQ(Contents(dir_), (std::map<std::string, std::string>{{"a?b_01.jpg", "a?b_1.jpg"},
                                                                {"aXb_01.jpg", "aXb_01.jpg"}}));
}

TEST_F(SpecialRenumbering, BadOptionsAreRefusedAndNothingMoves) {
  MakeFiles(dir_, {"a.jpg"});
  struct Case {
    TOptions options;
    const char* says;
  };
  TOptions missing = Options(dir_, TMode::Renumber);
  missing.root = dir_.File("missing");
  TOptions slash = Options(dir_, TMode::Renumber);
  slash.prefix = "../img";
  TOptions negative = Options(dir_, TMode::Renumber);
  negative.start = -1;
  TOptions noStep = Options(dir_, TMode::Renumber);
  noStep.step = 0;
  // Each case is refused with an error caption and a text naming the fault: a missing root, a "/"
  // in the prefix, a negative start, or a zero step.
  const Case cases[] = {
      {missing, "nalezena"}, {slash, "/"}, {negative, "záporný"}, {noStep, "Krok"}};
  for (const Case& c : cases) {
    const TResult r = RunQuietly(c.options);
    EXPECT_NE(r.refusal.text.find(c.says), std::string::npos) << r.refusal.text;
    EXPECT_EQ(r.refusal.caption, "Chyba");
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("a.jpg")), "a.jpg");
}

// A run killed after its first pass leaves every file under a temporary
// name; the next run finishes them, which completes the killed run, and
// does no more: the user starts the next operation anew.
TEST_F(SpecialRenumbering, ARunKilledBetweenItsPassesIsFinishedByTheNext) {
  MakeFiles(dir_, {"a.jpg", "b.jpg", "c.jpg", "s/d.jpg", "other_1.jpg"});
  TOptions o = Options(dir_, TMode::Renumber);
  o.subdirs = true;
  o.continuous = true;
  EXPECT_EXIT(edit_speccislovani::Run(o,
                                      [](int position, int maximum) {
                                        // EXPECT_EXIT runs the call in a child process. The child
                                        // ends with code 7 halfway through the progress, and its
                                        // renames are left on disk for the parent to inspect.
                                        if (position == maximum / 2) std::_Exit(7);
                                      }),
              ::testing::ExitedWithCode(7), "");
  auto stopped = Contents(dir_);
  // The journal, and the files under their temporary names.
  ASSERT_EQ(stopped.erase(".~qm-renumber"), 1u);
  ASSERT_EQ(stopped.size(), 5u);
  EXPECT_EQ(std::count_if(stopped.begin(), stopped.end(),
                          [](const auto& f) { return f.first.find(".~qm") != std::string::npos; }),
            5);

  o.continuous = false;
  o.prefix = "p";
  // A run over the root refuses while the stopped one waits.
  const auto waiting = Contents(dir_);
  // A plain run refuses while the journal waits, and the files are untouched.
  EXPECT_FALSE(RunQuietly(o).refusal.text.empty());
  EXPECT_EQ(Contents(dir_), waiting);
  ASSERT_TRUE(edit_speccislovani::HasStoppedRun(o));
  // The files are finished to the killed run's plan (continuous, prefix img), not to the new
  // options. In name order a, b, c, d, other_1 they become 1 to 5, so s/d.jpg becomes s/img_4.jpg.
  const TResult r = edit_speccislovani::FinishStoppedRun(o);
  EXPECT_EQ(r.finished, 5);
  EXPECT_TRUE(r.interrupted);
  EXPECT_TRUE(r.failed.empty());
  const std::map<std::string, std::string> finished = {{"img_1.jpg", "a.jpg"},
                                                       {"img_2.jpg", "b.jpg"},
                                                       {"img_3.jpg", "c.jpg"},
                                                       {"img_5.jpg", "other_1.jpg"},
                                                       {"s/img_4.jpg", "s/d.jpg"}};
  EXPECT_EQ(Contents(dir_), finished);
  EXPECT_NE(edit_speccislovani::Summary(r).find("nebyla spuštěna"), std::string::npos);

  // Only now do the new options apply: per-folder counting with the prefix "p".
  const TResult next = RunQuietly(o);
  EXPECT_FALSE(next.interrupted);
  const std::map<std::string, std::string> renumbered = {{"p_1.jpg", "a.jpg"},
                                                         {"p_2.jpg", "b.jpg"},
                                                         {"p_3.jpg", "c.jpg"},
                                                         {"p_4.jpg", "other_1.jpg"},
                                                         {"s/p_1.jpg", "s/d.jpg"}};
  EXPECT_EQ(Contents(dir_), renumbered);
}

TEST_F(SpecialRenumbering, AShiftKilledBetweenItsPassesIsNotShiftedTwice) {
  MakeFiles(dir_, {"img_1.jpg", "img_2.jpg", "img_3.jpg", "img_4.jpg"});
  TOptions o = Options(dir_, TMode::Shift);
  o.from = 2;
  o.shift = 1;
  EXPECT_EXIT(edit_speccislovani::Run(o,
                                      [](int position, int maximum) {
                                        if (position == maximum / 2) std::_Exit(7);
                                      }),
              ::testing::ExitedWithCode(7), "");
  const TResult r = edit_speccislovani::FinishStoppedRun(o);
  // Three files (img_2 to img_4) were pending. Finishing moves each up by one exactly once, and
  // does not count them as renamed again.
  EXPECT_EQ(r.finished, 3);
  EXPECT_EQ(r.renamed, 0);
  const std::map<std::string, std::string> expected = {{"img_1.jpg", "img_1.jpg"},
                                                       {"img_3.jpg", "img_2.jpg"},
                                                       {"img_4.jpg", "img_3.jpg"},
                                                       {"img_5.jpg", "img_4.jpg"}};
  EXPECT_EQ(Contents(dir_), expected);
}

TEST_F(SpecialRenumbering, TheQuestionsOfTheDigitAndPrefixChanges) {
  const std::string scopeHere =
      "\n\nProvede se jen ve zvolené složce.\nJe to tak správně a chcete spustit?";
  const std::string scopeAll =
      "\n\nProvede se i ve všech podsložkách.\nJe to tak správně a chcete spustit?";
  struct Case {
    TMode mode;
    bool subdirs;
    std::string question;
  };
  const Case cases[] = {
      {TMode::MoreDigits, false,
       "U souborů začínajícím na \"dsc_\" bude zvýšen počet cifer přidáním nuly zleva." +
           scopeHere},
      {TMode::FewerDigits, true,
       "U souborů začínajícím na \"dsc_\" bude snížen počet cifer odebráním nuly zleva." +
           scopeAll},
      {TMode::ChangePrefix, false,
       "U souborů končících na libovolně dlouhé číslo (= \"cokoli_xxx\") bude vyměněn prefix "
       "(text před podtržítkem) za \"dsc\"" +
           scopeHere},
  };
  for (const Case& c : cases) {
    TOptions o = Options(dir_, c.mode);
    // The spaces around the prefix are dropped in the question, which quotes "dsc_".
    o.prefix = " dsc ";
    o.subdirs = c.subdirs;
    // ReadNumbers gives no error text for these modes, even with non-numeric text in all three
    // fields.
    EXPECT_TRUE(edit_speccislovani::ReadNumbers("x", "x", "x", o).text.empty());
    EXPECT_EQ(edit_speccislovani::Question(o), c.question) << static_cast<int>(c.mode);
  }
}

TEST_F(SpecialRenumbering, NumberedNames) {
  struct Case {
    const char* name;
    bool parsed;
    const char* prefix;
    int digits;
    int64_t number;
  };
  // The digits count includes leading zeros (0012 gives 4). Spaces around the prefix and the
  // number are trimmed. A second underscore, an empty number, a sign or a 19-digit number is
  // rejected. An empty prefix before "_" is accepted.
  const Case cases[] = {{"img_0012.jpg", true, "img", 4, 12},
                        {" img _ 7 .jpg", true, "img", 1, 7},
                        {"a_b_1.jpg", false, "", 0, 0},
                        {"noprefix.jpg", false, "", 0, 0},
                        {"img_.jpg", false, "", 0, 0},
                        {"img_+5.jpg", false, "", 0, 0},
                        {"img_1234567890123456789.jpg", false, "", 0, 0},
                        {"_5.mov", true, "", 1, 5}};
  for (const Case& c : cases) {
    edit_speccislovani::TNumbered n;
    EXPECT_EQ(edit_speccislovani::ParseNumbered(c.name, n), c.parsed) << c.name;
    if (!c.parsed) continue;
    EXPECT_EQ(n.prefix, c.prefix) << c.name;
    EXPECT_EQ(n.digits, c.digits) << c.name;
    EXPECT_EQ(n.number, c.number) << c.name;
  }
}

TEST_F(SpecialRenumbering, EditsAreCheckedAndTheQuestionNamesTheScope) {
  TOptions o = Options(dir_, TMode::Shift);
  // For Shift, the second field is the start number and the third is the shift. Each non-integer
  // is refused with its own text.
  EXPECT_EQ(edit_speccislovani::ReadNumbers("", "x", "1", o).text,
            "Počátek přečíslování musí být celé číslo");
  EXPECT_EQ(edit_speccislovani::ReadNumbers("", "3", "1.5", o).text,
            "Posun přečíslování musí být celé číslo");
  const auto zero = edit_speccislovani::ReadNumbers("", "3", " 0 ", o);
  // A zero shift comes back under the caption "Informace" rather than as an error.
  EXPECT_EQ(zero.caption, "Informace");
  // Padded numbers are accepted and written into o.from and o.shift, which the question then
  // quotes.
  EXPECT_TRUE(edit_speccislovani::ReadNumbers("", " 3 ", "-2", o).text.empty());
  EXPECT_EQ(o.from, 3);
  EXPECT_EQ(o.shift, -2);
  EXPECT_EQ(edit_speccislovani::Question(o),
            "U souborů začínajícím na \"img_\" odstraníte mezeru v číslování snížením čísel o 2 "
            "od čísla 3 (včetně)\n\nProvede se jen ve zvolené složce.\nJe to tak správně a "
            "chcete spustit?");

  TOptions r = Options(dir_, TMode::Renumber);
  // For Renumber, the first field is the start of the numbering.
  EXPECT_EQ(edit_speccislovani::ReadNumbers("a", "", "", r).text,
            "Počátek číslování musí být celé číslo");
  r.subdirs = true;
  r.continuous = true;
  // In continuous mode the question names the root path and says that all subfolders are processed
  // as one folder.
  EXPECT_EQ(edit_speccislovani::Question(r),
            "Chcete spustit očíslování podle jména ve složce a "
            "podsložkách " +
                dir_.Path() +
                " ?\n\nVšechny podsložky se zpracují jako "
                "jedna složka...");
}

}  // namespace
