// Which project settings are accepted, as a table over the rules.
#include "gallery/projects/HtmlProjectCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

using HtmlProjectCheck::TProblem;

// Builds one shared tree of folders, links and a stored second project, then runs a table of
// cases. Each case is a single change to a project that passes every rule. The test compares the
// problem Check reports and the index of the stored project it clashes with.
TEST(HtmlProjectCheck, RefusesWhatGenerationOrPublishingCouldNotUse) {
  testsupport::TempDir dir;
  const std::string photos = dir.File("photos");
  std::filesystem::create_directories(photos);
  std::filesystem::create_directories(dir.File("web/trip"));
  testsupport::WriteFileBytes(dir.File("file"), "x");
  // web/alias is a link to the photo folder, so an output folder named through it is the photo
  // folder although its text differs.
  ASSERT_EQ(symlink(photos.c_str(), dir.File("web/alias").c_str()), 0);
  // x/out/foto lets a link point inside the other project's gallery. x/out2 is a sibling whose
  // name begins with "out", which shows that matching goes by whole folders and not by text
  // prefix. It also serves as a step for the ".." paths.
  std::filesystem::create_directories(dir.File("x/out/foto"));
  std::filesystem::create_directories(dir.File("x/out2"));
  // web/outlink reaches the other project's output folder through a link.
  ASSERT_EQ(symlink(dir.File("x/out").c_str(), dir.File("web/outlink").c_str()), 0);
  // A link into another project's gallery: ".." after it leads to that
  // gallery, however the text reads.
  ASSERT_EQ(symlink(dir.File("x/out/foto").c_str(), dir.File("web/l").c_str()), 0);
  // Fotky/2024 is a photo folder with an output placed above it in four ways: directly, two levels
  // up, by "..", or through the web/fotky link.
  const std::string year = dir.File("Fotky/2024");
  std::filesystem::create_directories(year);
  ASSERT_EQ(symlink(dir.File("Fotky").c_str(), dir.File("web/fotky").c_str()), 0);
  // stored holds an empty project at index 0 and "Hory" with output x/out at index 1, so every
  // clash the table expects reports index 1.
  THtmlProject other;
  other.Shortcut = "Hory";
  other.HtmlDir = dir.File("x/out");
  const std::vector<THtmlProject> stored = {THtmlProject{}, other};

  // good passes every rule even though its output web/new does not exist yet; its parent web does,
  // and the first case relies on that. "Výl" passes with three characters in four bytes, while
  // "ab" below is too short.
  THtmlProject good;
  good.PhotoFolder = photos;
  good.ProjectName = "Výl";  // three characters, four bytes
  good.HtmlDir = dir.File("web/new");
  good.Shortcut = "trip";

  // Each case has a label, a change made to a copy of good, the problem expected, and the index
  // the project is stored at. Giving index 1 with Shortcut "hory" lets the project match its own
  // stored record without a clash, and "hORY" with no index is taken. The length cases use
  // 256-byte paths, one more than a single length byte in the record can count; for example, "/"
  // plus 255 'p' is 256 bytes.
  const struct {
    const char* what;
    std::function<void(THtmlProject&)> change;
    TProblem problem;
    // -1 stands for a new project that is not yet in stored.
    int projectIndex = -1;
  } cases[] = {
      {"accepted: output folder to be made in an existing one", [](THtmlProject&) {}, TProblem::kNone},
      {"an existing output folder", [&](THtmlProject& p) { p.HtmlDir = dir.File("web/trip/"); },
       TProblem::kNone},
      {"name of two characters", [](THtmlProject& p) { p.ProjectName = "ab"; },
       TProblem::kNameTooShort},
      {"name of three blanks, lengths as typed", [](THtmlProject& p) { p.ProjectName = "   "; },
       TProblem::kNone},
      {"output folder two levels down", [&](THtmlProject& p) { p.HtmlDir = dir.File("web/a/b"); },
       TProblem::kOutputMissing},
      {"output folder that is a file", [&](THtmlProject& p) { p.HtmlDir = dir.File("file"); },
       TProblem::kOutputMissing},
      {"relative output folder", [](THtmlProject& p) { p.HtmlDir = "web/trip"; },
       TProblem::kOutputNotAbsolute},
      {"output folder too long for its field",
       [&](THtmlProject& p) { p.HtmlDir = dir.File(std::string(256, 'x')); }, TProblem::kOutputTooLong},
      {"photo folder too long for its field",
       [&](THtmlProject& p) { p.PhotoFolder = "/" + std::string(255, 'p'); },
       TProblem::kPhotoFolderTooLong},
      {"output folder is the photo folder", [&](THtmlProject& p) { p.HtmlDir = photos + "/"; },
       TProblem::kOutputIsPhotos},
      {"photo folder is the output's foto folder",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("web/trip/foto"); p.HtmlDir = dir.File("web/trip"); },
       TProblem::kOutputIsPhotos},
      {"output folder reaching the photo folder through a link",
       [&](THtmlProject& p) { p.HtmlDir = dir.File("web/alias"); }, TProblem::kOutputIsPhotos},
      {"a photo folder deep inside the output",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("web/trip/th/x"); p.HtmlDir = dir.File("web/trip"); },
       TProblem::kOutputIsPhotos},
      {"output folder above the photo folder",
       [&](THtmlProject& p) { p.PhotoFolder = year; p.HtmlDir = dir.File("Fotky"); }, TProblem::kOutputIsPhotos},
      {"output folder two above the photo folder",
       [&](THtmlProject& p) { p.PhotoFolder = year; p.HtmlDir = dir.File(""); }, TProblem::kOutputIsPhotos},
      {"output folder above the photo folder by \"..\"",
       [&](THtmlProject& p) { p.PhotoFolder = year; p.HtmlDir = year + "/../"; }, TProblem::kOutputIsPhotos},
      {"photo folder with \"..\" below the output folder",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("x/out2/../../Fotky/2024"); p.HtmlDir = dir.File("Fotky"); },
       TProblem::kOutputIsPhotos},
      {"output folder above the photo folder through a link",
       [&](THtmlProject& p) { p.PhotoFolder = year; p.HtmlDir = dir.File("web/fotky"); }, TProblem::kOutputIsPhotos},
      {"output folder whose name begins the photo folder's",
       [&](THtmlProject& p) { p.PhotoFolder = year; p.HtmlDir = dir.File("Fotky/202"); }, TProblem::kNone},
      {"output folder inside the photo folder, as new projects get it",
       [&](THtmlProject& p) { p.PhotoFolder = year; p.HtmlDir = year + "/html"; }, TProblem::kNone},
      {"another project's output folder", [&](THtmlProject& p) { p.HtmlDir = dir.File("x/out/"); },
       TProblem::kOutputOfOther},
      {"inside another project's output folder", [&](THtmlProject& p) { p.HtmlDir = dir.File("x/out/new"); },
       TProblem::kOutputOfOther},
      {"above another project's output folder", [&](THtmlProject& p) { p.HtmlDir = dir.File("x"); },
       TProblem::kOutputOfOther},
      {"another project's output folder by \"..\"",
       [&](THtmlProject& p) { p.HtmlDir = dir.File("x/out2/../out"); }, TProblem::kOutputOfOther},
      {"another project's output folder through a link",
       [&](THtmlProject& p) { p.HtmlDir = dir.File("web/outlink"); }, TProblem::kOutputOfOther},
      {"inside another project's output folder through a link",
       [&](THtmlProject& p) { p.HtmlDir = dir.File("web/outlink/new"); }, TProblem::kOutputOfOther},
      {"another project's output folder by \"..\" after a link into it",
       [&](THtmlProject& p) { p.HtmlDir = dir.File("web/l/.."); }, TProblem::kOutputOfOther},
      {"inside another project's output folder by \"..\" after a link into it",
       [&](THtmlProject& p) { p.HtmlDir = dir.File("web/l/../new"); }, TProblem::kOutputOfOther},
      {"a photo folder inside another project's output folder",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("x/out/foto"); }, TProblem::kPhotosInOtherOutput},
      {"a photo folder that is another project's output folder",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("x/out/"); }, TProblem::kPhotosInOtherOutput},
      {"a photo folder inside another project's output folder through a link",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("web/outlink/foto"); },
       TProblem::kPhotosInOtherOutput},
      {"a photo folder inside another project's output folder by \"..\" after a link",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("web/l/../foto"); }, TProblem::kPhotosInOtherOutput},
      {"a photo folder above another project's output folder",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("x"); }, TProblem::kNone},
      {"a photo folder inside its own project's stored output folder",
       [&](THtmlProject& p) { p.PhotoFolder = dir.File("x/out/foto"); p.Shortcut = "hory"; }, TProblem::kNone, 1},
      {"a sibling whose name begins another output's", [&](THtmlProject& p) { p.HtmlDir = dir.File("x/out2"); },
       TProblem::kNone},
      {"the project's own record keeps its output folder",
       [&](THtmlProject& p) { p.HtmlDir = dir.File("x/out"); p.Shortcut = "hory"; }, TProblem::kNone, 1},
      {"short name of two characters", [](THtmlProject& p) { p.Shortcut = "ab"; },
       TProblem::kShortcutTooShort},
      {"short name with a slash", [](THtmlProject& p) { p.Shortcut = "a/b"; },
       TProblem::kShortcutNotPlain},
      {"short name with a backslash", [](THtmlProject& p) { p.Shortcut = "a\\b"; },
       TProblem::kShortcutNotPlain},
      {"short name with a tab", [](THtmlProject& p) { p.Shortcut = "a\tb"; },
       TProblem::kShortcutNotPlain},
      {"short name of dots", [](THtmlProject& p) { p.Shortcut = "..."; }, TProblem::kNone},
      {"short name longer than its 16 bytes", [](THtmlProject& p) { p.Shortcut = "žluťoučký kůň"; },
       TProblem::kShortcutNotPlain},
      {"short name of another project in another case", [](THtmlProject& p) { p.Shortcut = "hORY"; },
       TProblem::kShortcutTaken},
      {"the project's own record keeps its short name", [](THtmlProject& p) { p.Shortcut = "hory"; },
       TProblem::kNone, 1},
      {"size with blanks of the mask", [](THtmlProject& p) { p.ImgMaxSize = "40  "; }, TProblem::kNone},
      {"empty size", [](THtmlProject& p) { p.TbMaxSize = "    "; }, TProblem::kNotNumber},
      {"size with a blank inside", [](THtmlProject& p) { p.TbTolerance = "5 12"; },
       TProblem::kNotNumber},
      {"negative tolerance", [](THtmlProject& p) { p.ImgTolerance = "-2"; }, TProblem::kNotNumber},
      {"no photo folder open", [](THtmlProject& p) { p.PhotoFolder.clear(); }, TProblem::kNone},
  };
  // Each case starts from a fresh copy of good, so the changes never add up from one case to the
  // next.
  for (const auto& c : cases) {
    THtmlProject p = good;
    c.change(p);
    // clash starts at -1. Check must leave it there unless the problem is one of the two clashes
    // with another project, where it must become 1, the index of "Hory" in stored.
    int clash = -1;
    const TProblem problem = HtmlProjectCheck::Check(p, c.projectIndex, stored, &clash);
    EXPECT_EQ(static_cast<int>(problem), static_cast<int>(c.problem)) << c.what;
    const bool clashes = problem == TProblem::kOutputOfOther || problem == TProblem::kPhotosInOtherOutput;
    EXPECT_EQ(clash, clashes ? 1 : -1) << c.what;
    // Every problem but kNone must map to a ProblemText value above zero, and kNone must not.
    EXPECT_EQ(HtmlProjectCheck::ProblemText(problem) > 0, problem != TProblem::kNone) << c.what;
  }
}

}  // namespace
