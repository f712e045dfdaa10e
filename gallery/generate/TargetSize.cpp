/*
 * Brings an encoded picture's size into a byte band, taken from text settings, by stepping the
 * JPEG quality. CompressToTargetSize goes through EncodeToTargetSize, which decodes the source and
 * hands the picture to EncodePictureToTargetSize. That one runs a TSearch, which holds only the
 * latest encoding, through Search. The caller's TCompressInfo hears of each encoding and is
 * cleared at the end, and the settings given change only on success.
 */
#include "gallery/generate/TargetSize.h"

#include <algorithm>
#include <exception>

#include "foundation/StrFunc.h"
#include "gallery/projects/HtmlProjectCheck.h"
#include "gallery/checker/ImageCRC.h"
#include "metadata/ConvertJPeg.h"
#include "platform/BusyNotice.h"
#include "platform/jpeg/JpegWriter.h"
#include "texts/Language.h"

namespace JPegUtils {

namespace {

constexpr int kTextCompressing = 289;
constexpr int kTextTrying = 290;
constexpr int kTextLevel = 291;
// Floors for the step that is stored back, so a later search does not begin with the smallest
// step.
constexpr int kMinPhotoStep = 4;
constexpr int kMinThumbStep = 2;

// The size band of the settings, in bytes; false when a text is no number.
bool Band(const TCompressSettings& settings, std::uint8_t mode, int64_t& low, int64_t& high) {
  int64_t size = 0, tolerance = 0;
  if (!HtmlProjectCheck::SizeValue(settings.MaxSize, size) ||
      !HtmlProjectCheck::SizeValue(settings.Tolerance, tolerance))
    return false;
  // Example: a photo MaxSize "60" with Tolerance "5" gives 56320 to 66560 bytes. A tolerance above
  // the size makes low negative, so no size counts as too small.
  const int64_t unit = mode == kSitePhotoMode ? 1024 : 1;
  low = (size - tolerance) * unit;
  high = (size + tolerance) * unit;
  return true;
}

// One search's encodings of the picture; the last one is kept.
class TSearch {
 public:
  // Keeps references to picture and info, so both must outlive the search.
  TSearch(const platform::Bitmap& picture, const std::string& what, const TCompressInfo& info)
      : picture_(picture), what_(what), info_(info) {}

  // Shows the level an encoding is about to use.
  void Tell(int quality, bool trying) const {
    // The label shows 100 - quality, the track bar position; events run even when there is no
    // info.
    if (info_)
      info_(what_, Language::GetText(trying ? kTextTrying : kTextLevel) + " " +
                       std::to_string(100 - quality));
    platform::PumpEvents();
  }
  bool Encode(int quality) {
    // Size stays -1 until an encoding succeeds, and a failed encoding sets it back to -1.
    size_ = SaveWithQuality(picture_, quality, jpeg_);
    return size_ >= 0;
  }
  int64_t Size() const { return size_; }
  const std::string& Jpeg() const { return jpeg_; }

 private:
  const platform::Bitmap& picture_;
  std::string what_;
  const TCompressInfo& info_;
  std::string jpeg_;
  int64_t size_ = -1;
};

// The quality search from quality by step, as the header tells. False when
// an encoding fails.
bool Search(TSearch& search, int64_t low, int64_t high, int& quality, int& step) {
  // Once the step is 1, direction is 1 after a move down and -1 after a move up. A later move the
  // other way ends the search after its encoding, even outside the band.
  int direction = 0;
  while (search.Size() < low || search.Size() > high) {
    const bool tooLarge = search.Size() > high;
    // At the end of the range another try would give the same size.
    if ((tooLarge && quality <= 1) || (!tooLarge && quality >= 99)) return true;
    // Example: band 100..120, quality 25, step 10, size 150. Quality goes to 15; if that gives 90
    // it overshot, so the step becomes 5 and the next move goes up to 20.
    quality = tooLarge ? std::max(1, quality - step) : std::min(99, quality + step);
    search.Tell(quality, true);
    if (!search.Encode(quality)) return false;
    if (search.Size() >= low && search.Size() <= high) return true;
    if (direction == (tooLarge ? -1 : 1)) return true;
    if (step == 1) direction = tooLarge ? 1 : -1;
    const bool overshot = tooLarge ? search.Size() < low : search.Size() > high;
    // A move that stays on the same side of the band keeps its step.
    if (overshot && step > 1) step /= 2;
  }
  return true;
}

}  // namespace

TCompressSettings SettingsFor(const THtmlProject& project, std::uint8_t mode) {
  if (mode == kSitePhotoMode) {
    return {project.ImageCompression, project.KeepMaxImgSize, project.ImgMaxSize,
            project.ImgTolerance, project.PhotoQualityStep};
  }
  return {project.TbCompression, project.KeepTbMaxSize, project.TbMaxSize, project.TbTolerance,
          project.ThumbQualityStep};
}

// Only Compression and Step go back; the size texts and Keep stay as the project holds them.
void StoreSettings(THtmlProject& project, std::uint8_t mode, const TCompressSettings& settings) {
  if (mode == kSitePhotoMode) {
    project.ImageCompression = settings.Compression;
    project.PhotoQualityStep = settings.Step;
  } else {
    project.TbCompression = settings.Compression;
    project.ThumbQualityStep = settings.Step;
  }
}

int64_t SaveWithQuality(const platform::Bitmap& picture, int quality, std::string& jpeg) {
  return platform::EncodeJpeg(picture, quality, jpeg) ? static_cast<int64_t>(jpeg.size()) : -1;
}

bool CompressToTargetSize(const std::string& srcFile, const platform::Folder& folder, const std::string& dstFile,
                          std::uint8_t mode, int orientation, TCompressSettings& settings,
                          const TCompressInfo& info) {
  // The search works on a copy, so settings keep their values when encoding or ReplaceFile fails.
  TCompressSettings found = settings;
  std::string jpeg;
  // The same bytes again keep the file and its date.
  if (!EncodeToTargetSize(srcFile, dstFile, mode, orientation, found, info, jpeg) ||
      !ImageCRC::ReplaceFile(folder, dstFile, jpeg))
    return false;
  settings = found;
  return true;
}

bool EncodeToTargetSize(const std::string& srcFile, const std::string& dstFile, std::uint8_t mode,
                        int orientation, TCompressSettings& settings, const TCompressInfo& info,
                        std::string& jpeg) {
  platform::Bitmap picture;
  int64_t low = 0, high = 0;
  // Band runs first, so a size text that is no number fails before the source is decoded.
  if (!Band(settings, mode, low, high) || !ConvertJPeg::LoadForMode(srcFile, mode, 0, 0, orientation, picture))
    return false;
  return EncodePictureToTargetSize(picture, dstFile, mode, settings, info, jpeg);
}

bool EncodePictureToTargetSize(const platform::Bitmap& picture, const std::string& dstFile, std::uint8_t mode,
                               TCompressSettings& settings, const TCompressInfo& info, std::string& jpeg) {
  // Example: Compression 75 gives quality 25; Compression 0 would give 100 and is held at 99.
  int quality = std::clamp(100 - settings.Compression, 1, 99);
  int step = std::max(1, settings.Step);
  int64_t low = 0, high = 0;
  if (!Band(settings, mode, low, high)) return false;
  const std::string what = Language::GetText(kTextCompressing) + " " +
                           StrFunc::LowerCaseCz(StrFunc::ExtractNameNoExt(dstFile));
  TSearch search(picture, what, info);
  // With Keep unset there is one encoding and no search, and the label shows a level rather than a
  // try.
  search.Tell(quality, settings.Keep);
  bool done = false;
  try {
    done = !picture.pixels.empty() && search.Encode(quality) &&
           (!settings.Keep || Search(search, low, high, quality, step));
  } catch (const std::exception&) {
    done = false;
  }
  // The labels are cleared whether or not the encoding succeeded.
  if (info) info(std::string(), std::string());
  platform::PumpEvents();
  if (!done) return false;
  jpeg = search.Jpeg();
  settings.Compression = 100 - quality;
  settings.Step = std::max(step, mode == kSitePhotoMode ? kMinPhotoStep : kMinThumbStep);
  return true;
}

}  // namespace JPegUtils
