// Folders resolved as the system goes there: ".." after a link leads above
// where the link points, not back to where it stands.
#include "platform/ResolvedPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The links are chained so that "alias/l/../../" must pass two of them: alias leads to x, and x/l
// leads to other/gallery/foto.
TEST(ResolvedPath, LinksAreResolvedBeforeWhatFollowsThem) {
  testsupport::TempDir dir;
  fs::create_directories(dir.File("other/gallery/foto"));
  fs::create_directories(dir.File("x/real"));
  fs::create_directory_symlink(dir.File("other/gallery/foto"), dir.File("x/l"));
  fs::create_directory_symlink(dir.File("x"), dir.File("alias"));
  // The expected paths start from the canonical temp folder, because every link in a path is
  // resolved, including any above the temp folder itself.
  const std::string root = fs::canonical(dir.Path()).string();
  const struct {
    std::string path, resolved;
  } kCases[] = {
      {dir.File("x/l/.."), root + "/other/gallery"},
      {dir.File("x/l/../.."), root + "/other"},
      {dir.File("x/l/../new"), root + "/other/gallery/new"},
      {dir.File("x/l/new/.."), root + "/other/gallery/foto"},
      {dir.File("alias/l/../../"), root + "/other"},
      {dir.File("x/real/../l"), root + "/other/gallery/foto"},
      {dir.File("x/./real/"), root + "/x/real"},
      {dir.File("x/new/deeper"), root + "/x/new/deeper"},
      {dir.File("x/new/../real"), root + "/x/real"},
      {dir.File("x/new/../l/.."), root + "/other/gallery"},
      {"/", "/"},
      {"", ""},
  };
  // A level that does not exist, such as "x/new", stays as written, and a ".." after it simply
  // drops it; the empty path stays empty.
  for (const auto& c : kCases) EXPECT_EQ(platform::ResolvedPath(c.path), c.resolved) << c.path;

  // A relative path starts from the current folder, so the test moves there and then restores it,
  // since the change holds for the whole process.
  const std::string current = fs::current_path().string();
  ASSERT_EQ(chdir(dir.File("x").c_str()), 0);
  EXPECT_EQ(platform::ResolvedPath("l/.."), root + "/other/gallery");
  ASSERT_EQ(chdir(current.c_str()), 0);
}

}  // namespace
