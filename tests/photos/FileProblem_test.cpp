// A failure of a folder's file layer turned into the line the lists of
// failed files show: the file and what stood in the way.
#include "photos/FileProblem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Folder.h"
#include "texts/Language.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::FileError;

// The expected lines below are texts of the DEFAULT language, which is loaded first.
TEST(FileProblem, EveryReasonOfTheFileLayerHasItsOwnText) {
  Language::LoadLanguage("DEFAULT");
  std::set<std::string> texts;
  // Walks each reason from kBadName through kOther; the set drops repeats, so its size counts the
  // distinct texts.
  for (int e = static_cast<int>(FileError::kBadName); e <= static_cast<int>(FileError::kOther); ++e) {
    const std::string text = FileProblem::Text(FileProblem::Of(static_cast<FileError>(e)));
    EXPECT_FALSE(text.empty()) << e;
    texts.insert(text);
  }
  // Holds only when kBadName is 1 and no two reasons share a text.
  EXPECT_EQ(texts.size(), static_cast<size_t>(FileError::kOther));
  EXPECT_EQ(FileProblem::Of(FileError::kNone), FileProblem::TProblem::kNone);

  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("x.jpg"), "x");
  platform::Folder folder;
  ASSERT_TRUE(folder.OpenFollowingLink(dir.Path()));
  // Writing a new file over the existing x.jpg fails; the mapped error is shown after the path,
  // two spaces and in parentheses.
  const platform::FileResult taken = folder.WriteNew("x.jpg", "new");
  EXPECT_EQ(FileProblem::Line(dir.File("x.jpg"), FileProblem::Of(taken.error)),
            dir.File("x.jpg") + "  (soubor toho názvu už existuje)");
  // A 300-letter name is longer than common file systems allow for one name.
  const platform::FileResult tooLong = folder.WriteNew(std::string(300, 'a'), "new");
  EXPECT_EQ(FileProblem::Line("a…", FileProblem::Of(tooLong.error)), "a…  (název je příliš dlouhý)");
  // With kNone the line is the bare path.
  EXPECT_EQ(FileProblem::Line("x.jpg", FileProblem::TProblem::kNone), "x.jpg");
}

}  // namespace
