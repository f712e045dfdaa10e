// Two calls of the file layer beside Folder: a folder opened with the
// missing levels of its path made through the handles above them, never
// through a link; and several files replaced together, none of them when
// one cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FolderMake.h"
#include "platform/ReplaceAll.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::FileError;
using platform::Folder;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

TEST(OpenOrMakeFolder, MakesTheMissingLevelsAndOpensThemWhateverLinksTheUserNamed) {
  testsupport::TempDir dir;
  fs::create_directory(dir.File("real"));
  fs::create_directory_symlink(dir.File("real"), dir.File("named"));
  const struct {
    std::string path;
    std::string made;  // where the folder is then, below dir
  } cases[] = {
      {dir.File("a/b/c"), "a/b/c"},
      {dir.File("a/b/c/"), "a/b/c"},  // there already
      {dir.File("named/web/2024"), "real/web/2024"},
      {dir.File("named"), "real"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Folder folder;
    ASSERT_TRUE(platform::OpenOrMakeFolder(folder, c.path));
    ASSERT_TRUE(folder.WriteNew("here", c.path) || folder.Replace("here", c.path));
    EXPECT_EQ(ReadFileBytes(dir.File(c.made + "/here")), c.path);
  }
  // A file on the way, or where the folder goes, is no folder.
  WriteFileBytes(dir.File("file"), "x");
  for (const std::string& path : {dir.File("file"), dir.File("file/below")}) {
    Folder folder;
    EXPECT_EQ(platform::OpenOrMakeFolder(folder, path).error, FileError::kNotFolder) << path;
  }
}

TEST(ReplaceAll, ReplacesEveryFileOrNoneWhenOneCannotBeWritten) {
  testsupport::TempDir dir;
  fs::create_directory(dir.File("sub"));
  Folder folder, sub;
  ASSERT_TRUE(folder.OpenFollowingLink(dir.Path()));
  ASSERT_TRUE(sub.OpenChild(folder, "sub"));
  WriteFileBytes(dir.File("a.htm"), "old a");
  WriteFileBytes(dir.File("sub/b.jpg"), "old b");
  // A replaced file keeps its permission bits.
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(dir.File("a.htm"), kept);
  size_t replaced = 9, failed = 9;
  ASSERT_TRUE(platform::ReplaceAll({{&folder, "a.htm", "new a"}, {&sub, "b.jpg", "new b"}, {&sub, "c.jpg", "c"}},
                                   replaced, failed));
  EXPECT_EQ(replaced, 3u);
  EXPECT_EQ(ReadFileBytes(dir.File("a.htm")), "new a");
  EXPECT_EQ(fs::status(dir.File("a.htm")).permissions(), kept);
  EXPECT_EQ(ReadFileBytes(dir.File("sub/b.jpg")), "new b");
  EXPECT_EQ(ReadFileBytes(dir.File("sub/c.jpg")), "c");

  // The second file is larger than a file may be: neither is written, and
  // no work file stays behind.
  {
    testsupport::ScopedFileSizeLimit limit(64);
    const platform::FileResult result =
        platform::ReplaceAll({{&folder, "a.htm", "newer a"}, {&sub, "b.jpg", std::string(1000, 'b')}}, replaced, failed);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.code, EFBIG);
  }
  EXPECT_EQ(replaced, 0u);
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(ReadFileBytes(dir.File("a.htm")), "new a");
  EXPECT_EQ(ReadFileBytes(dir.File("sub/b.jpg")), "new b");
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.htm", "b.jpg", "c.jpg", "sub"}));
}

}  // namespace
