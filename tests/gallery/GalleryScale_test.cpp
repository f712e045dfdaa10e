// A gallery's cost in folder listings: a first run writes each output by the
// name it makes, looked up in no listing, so its listings stay the same
// however many photos it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gallery/generate/GalleryLayout.h"
#include "gallery/generate/GalleryRun.h"
#include "platform/ListingCount.h"
#include "tests/gallery/GalleryRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using galleryruntest::GalleryRunTest;

class GalleryScaleTest : public GalleryRunTest {
 protected:
  // The folder listings of a first run over count copies of one small photo,
  // each under a name of its own, into an output folder of its own.
  uint64_t FirstRunListings(int count) {
    const testsupport::TempDir photos, out;
    const std::string model = out.File("model.jpg");
    galleryruntest::WritePlainPhoto(model, 24, 16);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "p%04d.jpg", i);
      paths.push_back(photos.File(name));
      fs::copy_file(model, paths.back());
    }
    project_.HtmlDir = out.File("gallery");
    const uint64_t before = platform::ListingCountForTesting();
    const GalleryRun::TReport report = GalleryRun::Generate(project_, photos.Path(), paths, {}, {});
    const uint64_t listings = platform::ListingCountForTesting() - before;
    EXPECT_EQ(report.Outcome, GalleryRun::TOutcome::kDone) << count;
    EXPECT_TRUE(report.Failed.empty()) << count;
    EXPECT_EQ(std::distance(fs::directory_iterator(out.File("gallery/") + GalleryLayout::kPhotoFolder),
                            fs::directory_iterator()),
              count);
    return listings;
  }
};

TEST_F(GalleryScaleTest, AFirstRunListsAsOftenOverFourTimesThePhotos) {
  // The first run of a home makes the program's data folder, once.
  FirstRunListings(1);
  const uint64_t hundred = FirstRunListings(100);
  EXPECT_GT(hundred, 0u);
  EXPECT_EQ(FirstRunListings(400), hundred);
}

}  // namespace
