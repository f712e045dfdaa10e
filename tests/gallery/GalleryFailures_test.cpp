// One photo that cannot be made fails alone, with a line telling which and
// why: a name too long for its output names, a write the disk refuses. The
// other photos are made, the record is written, and the failed photo keeps
// what an earlier run made of it. A run over photos that did not change
// writes nothing at all, the record included.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gallery/generate/GalleryFiles.h"
#include "gallery/generate/GalleryRecord.h"
#include "gallery/generate/GalleryRun.h"
#include "photos/FileProblem.h"
#include "platform/jpeg/JpegWriter.h"
#include "tests/gallery/GalleryRunFixture.h"
#include "tests/gallery/GalleryTestFiles.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using FileProblem::TProblem;
using GalleryRun::TOutcome;
using galleryruntest::GalleryRunTest;
using galleryruntest::States;
using galleryruntest::WritePlainPhoto;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// True when every file of the gallery but the record is proved by it.
void ExpectAllProved(const std::string& htmlDir) {
  const GalleryRecord::TRecord record = gallerytest::ReadRecord(htmlDir);
  for (const auto& entry : fs::recursive_directory_iterator(htmlDir)) {
    const std::string rel = fs::relative(entry.path(), htmlDir).string();
    if (!entry.is_regular_file() || rel == GalleryRecord::kRecordName) continue;
    EXPECT_TRUE(record.count(rel) > 0 && record.at(rel).Holds(GalleryRecord::ProofOf(ReadFileBytes(entry.path()))))
        << rel;
  }
}

TEST_F(GalleryRunTest, APhotoWhoseOutputNamesWouldBeTooLongFailsAlone) {
  AddCameraPhotos(2);
  const struct {
    size_t letters;  // of the photo's name, before ".jpg"
    bool exifPages;
    bool fails;
  } cases[] = {
      {251, true, true},   // "th_" + its name: 258 bytes
      {251, false, true},
      {247, true, true},   // its EXIF page "exif_" + 247 + ".htm": 256 bytes
      {247, false, false},
      {240, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.letters) + (c.exifPages ? " with EXIF pages" : ""));
    fs::remove_all(Html(""));
    const std::string name = std::string(c.letters, 'a') + ".jpg";
    const std::string path = Add("Canon_40D.jpg", name);
    project_.DetailExifForWeb = c.exifPages;
    const GalleryRun::TReport report = Run();
    ASSERT_EQ(report.Outcome, TOutcome::kDone);
    EXPECT_EQ(report.Failed,
              c.fails ? std::vector<std::string>{FileProblem::Line(name, TProblem::kNameTooLong)} : std::vector<std::string>{});
    EXPECT_EQ(report.Photos, c.fails ? 2 : 3);
    EXPECT_TRUE(fs::exists(Html("foto/olympus-c960.jpg")) && fs::exists(Html("800x600/fujifilm-finepix40i.htm")));
    EXPECT_EQ(fs::exists(Html("foto/" + name)), !c.fails);
    ExpectAllProved(Html(""));
    fs::remove(path);
  }
}

// A photo of noise, whose resized copy is far larger than a plain photo's.
void WriteNoisyPhoto(const std::string& path, unsigned seed) {
  platform::Bitmap picture;
  picture.width = 1200;
  picture.height = 800;
  std::mt19937 random(seed);
  for (int i = 0; i < 1200 * 800 * 3; ++i) picture.pixels.push_back(static_cast<uint8_t>(random()));
  ASSERT_TRUE(platform::WriteJpegFile(picture, path, 90));
}

// Fails the writes of the noisy photo's resized copy as a full disk does.
platform::FileResult DiskFull(const std::string& file) {
  return file == "foto/noise.jpg" ? platform::Failed(ENOSPC) : platform::FileResult{};
}
platform::FileResult ReadOnly(const std::string& file) {
  return file == "foto/noise.jpg" ? platform::Failed(EROFS) : platform::FileResult{};
}

TEST_F(GalleryRunTest, AWriteThatFailsFailsItsPhotoAloneWithWhy) {
  // One encoding each time, of a high quality: the noisy photo's resized
  // copy is the one file far larger than the others.
  project_.KeepMaxImgSize = false;
  for (const char* name : {"a.jpg", "b.jpg"}) WritePlainPhoto(photos_.File(name), 160, 120);
  const struct {
    const char* what;
    TGalleryFiles::TWriteFailure failure;
    uint64_t sizeLimit;  // 0: none
    TProblem problem;
  } cases[] = {
      {"the disk is full", DiskFull, 0, TProblem::kNoRoom},
      {"the folder takes no changes", ReadOnly, 0, TProblem::kFolderReadOnly},
      // A real write refused by the system: files larger than the plain
      // photos' images may not be written.
      {"a file too large to be written", nullptr, 64 * 1024, TProblem::kOther},
  };
  unsigned seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteNoisyPhoto(photos_.File("noise.jpg"), seed++);
    project_.ImageCompression = 10;
    ASSERT_EQ(Run().Outcome, TOutcome::kDone);
    const std::string before = ReadFileBytes(Html("foto/noise.jpg"));
    const std::string thumbnail = ReadFileBytes(Html("th/th_noise.jpg"));
    const std::string page = ReadFileBytes(Html("800x600/noise.htm"));
    ASSERT_GT(before.size(), c.sizeLimit);
    // The photo changes, and the plain ones get new images.
    WriteNoisyPhoto(photos_.File("noise.jpg"), seed++);
    project_.ImageCompression += 5;
    GalleryRun::TReport report;
    {
      TGalleryFiles::SetWriteFailureForTesting(c.failure);
      std::unique_ptr<testsupport::ScopedFileSizeLimit> limit;
      if (c.sizeLimit > 0) limit = std::make_unique<testsupport::ScopedFileSizeLimit>(c.sizeLimit);
      report = Run();
      TGalleryFiles::SetWriteFailureForTesting(nullptr);
    }
    ASSERT_EQ(report.Outcome, TOutcome::kDone);
    EXPECT_EQ(report.Failed, std::vector<std::string>{FileProblem::Line("noise.jpg", c.problem)});
    EXPECT_EQ(report.Photos, 2);
    // The failed photo keeps all it had, its thumbnail too, as it was.
    EXPECT_TRUE(ReadFileBytes(Html("foto/noise.jpg")) == before);
    EXPECT_TRUE(ReadFileBytes(Html("th/th_noise.jpg")) == thumbnail);
    EXPECT_TRUE(ReadFileBytes(Html("800x600/noise.htm")) == page);
    EXPECT_FALSE(galleryruntest::Contains(Page("800x600/page0001.htm"), "noise"));
    // The others were made anew, and the record tells what is there.
    EXPECT_TRUE(galleryruntest::Contains(Page("1024x768/page0001.htm"), "th_a.jpg"));
    ExpectAllProved(Html(""));
  }
}

TEST_F(GalleryRunTest, ARunOverUnchangedPhotosWritesNothing) {
  AddCameraPhotos(3);
  WritePlainPhoto(photos_.File("plain.jpg"), 160, 120);
  WriteFileBytes(photos_.File("broken.jpg"), "no JPEG at all");
  // A photo that does not decode fails each time.
  const GalleryRun::TReport first = Run();
  ASSERT_EQ(first.Outcome, TOutcome::kDone);
  ASSERT_EQ(first.Failed.size(), 1u);
  const auto gallery = States(Html(""));
  const auto photos = States(photos_.Path());
  const GalleryRun::TReport again = Run();
  EXPECT_EQ(again.Outcome, TOutcome::kDone);
  EXPECT_EQ(again.Failed, first.Failed);
  EXPECT_EQ(encodings_, 0);
  EXPECT_EQ(States(Html("")), gallery);
  EXPECT_EQ(States(photos_.Path()), photos);
}

}  // namespace
