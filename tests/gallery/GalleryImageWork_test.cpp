// The image work of generation runs, counted where libjpeg is started: a
// photo is decoded once for all its images (and its cache thumbnail), and a
// run that finds nothing changed decodes and encodes nothing, also for an
// image whose size cannot land in its window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "gallery/generate/GalleryRun.h"
#include "photos/IgnoreList.h"
#include "platform/jpeg/JpegCounts.h"
#include "tests/gallery/GalleryRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using galleryruntest::kOld;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

struct TWork {
  uint64_t decodes = 0;
  uint64_t encodes = 0;
};

// One photo's gallery, generated run after run.
class OnePhotoGallery {
 public:
  explicit OnePhotoGallery(const std::function<void(const std::string&)>& put) : photo_(photos_.File("photo.jpg")) {
    put(photo_);
    project_.ProjectName = "Work";
    project_.HtmlDir = out_.File("web");
    project_.Shortcut = "work";
    project_.ImgMaxSize = "20";
    project_.ImgTolerance = "19";
    project_.TbTolerance = "2500";
  }

  TWork Run() {
    const platform::JpegCounts before = platform::CountedJpegWork();
    TIgnoreList ignore;
    ignore.Load(photos_.Path());
    const GalleryRun::TReport report = GalleryRun::Generate(
        project_, photos_.Path(), GalleryRun::ListPhotos(photos_.Path(), ignore), ignore.Names(), {});
    EXPECT_EQ(report.Outcome, GalleryRun::TOutcome::kDone);
    EXPECT_EQ(report.Photos, 1);
    const platform::JpegCounts after = platform::CountedJpegWork();
    return {after.decodes - before.decodes, after.encodes - before.encodes};
  }

  THtmlProject& Project() { return project_; }
  const std::string& Photo() const { return photo_; }
  std::string SitePhoto() const { return ReadFileBytes(out_.File("web/foto/photo.jpg")); }

 private:
  testsupport::ScopedHome home_;
  testsupport::TempDir photos_;
  testsupport::TempDir out_;
  std::string photo_;
  THtmlProject project_;
};

// Another picture in the same number of bytes, dated before the photo it
// replaces: one value of the first quantisation table changed.
void ChangePicture(const std::string& photo) {
  std::string bytes = ReadFileBytes(photo);
  // The photo's own table, not one of the thumbnail inside its EXIF.
  const auto byte = [&bytes](size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
  size_t table = 2;
  while (byte(table) == 0xFF && byte(table + 1) != 0xDB) table += 2 + (size_t{byte(table + 2)} << 8 | byte(table + 3));
  ASSERT_EQ(byte(table + 1), 0xDB);
  char& value = bytes[table + 5 + 10];
  value = static_cast<char>(value == 1 ? 2 : value - 1);
  const auto time = fs::last_write_time(photo);
  WriteFileBytes(photo, bytes);
  fs::last_write_time(photo, std::min(time, kOld));
}

TEST(GalleryImageWork, EachPhotoIsDecodedOnceAndAnUnchangedOneNotAtAll) {
  const auto copy = [](const char* name) {
    return [name](const std::string& to) { fs::copy_file(testsupport::PhotoPath(name), to); };
  };
  // Its site photo stays under 1 KB at any quality: below its window.
  const auto tiny = [](const std::string& to) { galleryruntest::WritePlainPhoto(to, 8, 8); };
  // Decodes of each run and whether it encodes: first, nothing changed,
  // the photo settings changed, the picture changed.
  const struct {
    const char* what;
    std::function<void(const std::string&)> put;
    uint64_t decodes[4];
    uint64_t leastEncodes[4];
  } cases[] = {
      {"with an EXIF thumbnail", copy("canon-ixus.jpg"), {1, 0, 0, 1}, {2, 0, 0, 2}},
      // The cache thumbnail is made from the same decode.
      {"without one, turned", copy("orientation_portrait_6.jpg"), {1, 0, 0, 1}, {3, 0, 0, 3}},
      {"whose site photo cannot reach its window", tiny, {1, 0, 1, 1}, {3, 0, 1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnePhotoGallery gallery(c.put);
    TWork runs[4];
    runs[0] = gallery.Run();
    const std::string first = gallery.SitePhoto();
    runs[1] = gallery.Run();
    gallery.Project().ImgMaxSize = "21";
    runs[2] = gallery.Run();
    ChangePicture(gallery.Photo());
    runs[3] = gallery.Run();
    for (int run = 0; run < 4; ++run) {
      SCOPED_TRACE(run);
      EXPECT_EQ(runs[run].decodes, c.decodes[run]);
      if (c.leastEncodes[run] == 0)
        EXPECT_EQ(runs[run].encodes, 0u);
      else
        EXPECT_GE(runs[run].encodes, c.leastEncodes[run]);
    }
    // The older picture of the same size was noticed and made anew.
    EXPECT_TRUE(gallery.SitePhoto() != first);
  }
}

}  // namespace

namespace {

// A photo without an EXIF thumbnail whose cache thumbnail cannot be stored
// (its folder takes no "thumbs" folder) still gets its images.
TEST(GalleryImageWork, APhotoWhoseCacheThumbnailCannotBeStoredIsStillMade) {
  std::string folder;
  OnePhotoGallery gallery([&folder](const std::string& to) {
    fs::copy_file(testsupport::PhotoPath("orientation_portrait_6.jpg"), to);
    folder = fs::path(to).parent_path().string();
    WriteFileBytes(folder + "/thumbs", "not a folder");
  });
  const TWork first = gallery.Run();
  EXPECT_EQ(first.decodes, 1u);
  EXPECT_FALSE(gallery.SitePhoto().empty());
  EXPECT_EQ(ReadFileBytes(folder + "/thumbs"), "not a folder");
}

}  // namespace
