/*
 * Produces what one photo adds to a slide show: an information record taken from an EXIF reader, a
 * JPEG sized for the screen, and a thumbnail file. When the orientation is 1 or outside 2 to 8,
 * both the picture and the thumbnail go through the direct converter or extractor. Otherwise they
 * are decoded, turned upright with Orientation::TurnUpright and encoded again.
 */
#include "gallery/slideshow/SlideShowPhoto.h"

#include <exception>

#include "metadata/ConvertJPeg.h"
#include "metadata/Orientation.h"
#include "metadata/exif.h"
#include "photos/JPegUtils.h"
#include "platform/NewFile.h"
#include "platform/jpeg/JpegReader.h"
#include "platform/jpeg/JpegWriter.h"

namespace SlideShowPhoto {

namespace {

// This is passed as the second bound with the first bound at 0, so the fit derives the other side
// from the photo's aspect ratio. The minus sign makes FitIntoBox shrink only.
constexpr int kScreenBound = -1600;
constexpr int kQuality = 80;

}  // namespace

TSlideInfoRec InfoOf(const TExifReader& reader, bool exifRead) {
  TSlideInfoRec info;
  if (!exifRead) return info;
  info.ExifRead = true;
  info.Digitized = reader.Values().dateTimeDigitized;
  info.Comment = reader.GetUserComment();
  return info;
}

bool EncodeForScreen(const std::string& photo, int orientation, const std::string& dstFile) {
  if (orientation <= 1 || orientation > 8)
    return ConvertJPeg::ConvertJpegFile(photo, dstFile, 0, kScreenBound, 0, kQuality);
  platform::Bitmap picture;
  return ConvertJPeg::LoadForMode(photo, 0, kScreenBound, 0, orientation, picture) &&
         platform::WriteJpegFile(picture, dstFile, kQuality);
}

bool WriteThumbnail(const TExifReader& reader, const std::string& dstFile) {
  const int orientation = reader.GetOrientation();
  if (orientation <= 1 || orientation > 8) return JPegUtils::ExtractThumbnail(reader, dstFile);
  std::string bytes;
  if (!JPegUtils::ThumbnailBytes(reader, bytes)) return false;
  platform::Bitmap picture;
  try {
    platform::JpegReader decoder;
    if (!decoder.OpenData(bytes.data(), bytes.size()) || !decoder.Decode(picture))
      picture = platform::Bitmap();
  } catch (const std::exception&) {
    picture = platform::Bitmap();
  }
  // A thumbnail that failed to decode, or threw while decoding, is written as its raw bytes
  // without turning, so the package still gets one.
  if (picture.pixels.empty()) return platform::WriteNewFile(dstFile, bytes);
  Orientation::TurnUpright(picture, orientation);
  return platform::WriteJpegFile(picture, dstFile, JPegUtils::kThumbQuality);
}

}  // namespace SlideShowPhoto
