#include "gallery/generate/GalleryImages.h"

#include "gallery/projects/HtmlProjectCheck.h"
#include "platform/jpeg/JpegReader.h"

namespace GalleryImages {

namespace {

using FileProblem::TProblem;

constexpr uint32_t kWorthReplacing = 2048;
// The largest image a gallery holds; a larger file is none of its images.
constexpr size_t kMaxImageBytes = size_t{64} << 20;

bool SizesAreNumbers(const JPegUtils::TCompressSettings& settings) {
  int64_t value = 0;
  return HtmlProjectCheck::SizeValue(settings.MaxSize, value) && HtmlProjectCheck::SizeValue(settings.Tolerance, value);
}

// Every image starts from the project's settings; what the search comes to
// stays with this image.
TSiteImage Make(const std::string& source, const std::string& name, std::uint8_t mode, int orientation,
                TSiteImageRun& run) {
  JPegUtils::TCompressSettings settings = JPegUtils::SettingsFor(run.Project, mode);
  TSiteImage image;
  if (!SizesAreNumbers(settings))
    image.Problem = TProblem::kOther;
  else if (!JPegUtils::EncodeToTargetSize(source, name, mode, orientation, settings, run.Info, image.Jpeg))
    image.Problem = TProblem::kDamaged;
  return image;
}

bool InBand(int64_t size, const JPegUtils::TCompressSettings& settings, std::uint8_t mode, bool& inBand) {
  int64_t max = 0, tolerance = 0;
  if (!HtmlProjectCheck::SizeValue(settings.MaxSize, max) ||
      !HtmlProjectCheck::SizeValue(settings.Tolerance, tolerance))
    return false;
  const int64_t unit = mode == JPegUtils::kSitePhotoMode ? 1024 : 1;
  inBand = (max - tolerance) * unit <= size && size <= (max + tolerance) * unit;
  return true;
}

// The trial is encoded in memory: a trial that is dropped writes nothing.
TSiteImage Trial(const std::string& source, const std::string& name, int64_t size, std::uint8_t mode,
                 int orientation, TSiteImageRun& run) {
  TSiteImage image = Make(source, name, mode, orientation, run);
  if (image.Problem != TProblem::kNone) return image;
  const uint32_t saved = static_cast<uint32_t>(size - static_cast<int64_t>(image.Jpeg.size()));
  image.Keep = saved <= kWorthReplacing;
  if (image.Keep) image.Jpeg.clear();
  return image;
}

}  // namespace

TSiteImage MakeSiteImage(const std::string& photoPath, const std::string& source, const std::string& sub,
                         const std::string& name, std::uint8_t mode, int orientation, bool remake,
                         TSiteImageRun& run) {
  const int64_t size = run.Files.SizeOf(sub, name);
  if (size < 0 || remake || !run.Files.IsOwn(sub, name) || run.Checker.IsChanged(run.Checker.IndexOf(photoPath)))
    return Make(source, name, mode, orientation, run);
  const JPegUtils::TCompressSettings settings = JPegUtils::SettingsFor(run.Project, mode);
  if (!settings.Keep) return Trial(source, name, size, mode, orientation, run);
  TSiteImage image;
  bool inBand = false;
  if (!InBand(size, settings, mode, inBand)) {
    image.Problem = TProblem::kOther;
    return image;
  }
  if (!inBand) return Make(source, name, mode, orientation, run);
  image.Keep = true;
  return image;
}

bool HasOtherSize(const TGalleryFiles& files, const std::string& sub, const std::string& name, int width,
                  int height) {
  if (files.SizeOf(sub, name) < 0) return false;
  std::string bytes;
  platform::JpegReader reader;
  return !files.Read(sub, name, kMaxImageBytes, bytes) || !reader.OpenData(bytes.data(), bytes.size()) ||
         reader.Width() != width || reader.Height() != height;
}

}  // namespace GalleryImages
