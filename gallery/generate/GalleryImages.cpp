#include "gallery/generate/GalleryImages.h"

#include <cstdio>

#include "foundation/ContentHash.h"
#include "gallery/projects/HtmlProjectCheck.h"
#include "metadata/ConvertJPeg.h"
#include "platform/jpeg/JpegReader.h"

namespace GalleryImages {

namespace {

using FileProblem::TProblem;

constexpr uint32_t kWorthReplacing = 2048;
// The largest image a gallery holds; a larger file is none of its images.
constexpr size_t kMaxImageBytes = size_t{64} << 20;
// Goes up whenever the same inputs would give other bytes than before, so
// that images made the old way are no longer taken for what a run makes.
constexpr const char* kMaker = "1";
// Digits of the settings' hash kept in the record: enough to tell settings
// apart, short enough for a record of many thousand lines.
constexpr size_t kSettingsDigits = 16;

bool SizesAreNumbers(const JPegUtils::TCompressSettings& settings) {
  int64_t value = 0;
  return HtmlProjectCheck::SizeValue(settings.MaxSize, value) && HtmlProjectCheck::SizeValue(settings.Tolerance, value);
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

// The photo's image data (the checker's checksum), the mode, the
// orientation and every setting the encoding starts from.
std::string Inputs(const std::string& photoPath, std::uint8_t mode, int orientation, TSiteImageRun& run) {
  int32_t crc = 0;
  if (!run.Checker.Checksum(run.Checker.IndexOf(photoPath), crc)) return std::string();
  const JPegUtils::TCompressSettings settings = JPegUtils::SettingsFor(run.Project, mode);
  const std::string text = std::string(kMaker) + "\n" + std::to_string(mode) + "\n" + std::to_string(orientation) +
                           "\n" + std::to_string(settings.Compression) + "\n" + (settings.Keep ? "1" : "0") + "\n" +
                           settings.MaxSize + "\n" + settings.Tolerance + "\n" + std::to_string(settings.Step);
  char checksum[9];
  std::snprintf(checksum, sizeof checksum, "%08x", static_cast<uint32_t>(crc));
  return std::string(checksum) + ":" + ContentHash::Of(text).substr(0, kSettingsDigits);
}

std::string Made(const std::string& inputs, int compression) {
  return inputs.empty() ? std::string() : inputs + ":" + std::to_string(100 - compression);
}

// The same inputs as the image's proof tells.
bool MadeFrom(const std::string& inputs, const std::string& made) {
  return !inputs.empty() && made.size() > inputs.size() && made.compare(0, inputs.size(), inputs) == 0 &&
         made[inputs.size()] == ':';
}

// Every image starts from the project's settings; what the search comes to
// stays with this image.
TSiteImage Make(const TImageJob& job, const platform::Bitmap& picture, TSiteImageRun& run) {
  JPegUtils::TCompressSettings settings = JPegUtils::SettingsFor(run.Project, job.Mode);
  TSiteImage image;
  if (!SizesAreNumbers(settings))
    image.Problem = TProblem::kOther;
  else if (!JPegUtils::EncodePictureToTargetSize(picture, job.Name, job.Mode, settings, run.Info, image.Jpeg))
    image.Problem = TProblem::kDamaged;
  else
    image.Made = Made(job.Inputs, settings.Compression);
  return image;
}

// The trial is encoded in memory: a trial that is dropped writes nothing.
TSiteImage Trial(const TImageJob& job, const platform::Bitmap& picture, TSiteImageRun& run) {
  TSiteImage image = Make(job, picture, run);
  if (image.Problem != TProblem::kNone) return image;
  const uint32_t saved = static_cast<uint32_t>(job.Size - static_cast<int64_t>(image.Jpeg.size()));
  image.Keep = saved <= kWorthReplacing;
  if (image.Keep) image.Jpeg.clear();
  return image;
}

}  // namespace

bool IsAsMade(const std::string& photoPath, const std::string& sub, const std::string& name, std::uint8_t mode,
              int orientation, TSiteImageRun& run) {
  return MadeFrom(Inputs(photoPath, mode, orientation, run), run.Files.MadeFrom(sub, name));
}

TImageJob PlanSiteImage(const std::string& photoPath, const std::string& sub, const std::string& name,
                        std::uint8_t mode, int orientation, bool remake, TSiteImageRun& run) {
  TImageJob job;
  job.Sub = sub;
  job.Name = name;
  job.Mode = mode;
  job.Size = run.Files.SizeOf(sub, name);
  job.Inputs = Inputs(photoPath, mode, orientation, run);
  if (job.Size >= 0 && MadeFrom(job.Inputs, run.Files.MadeFrom(sub, name))) {
    job.Plan = TPlan::kKeep;
    return job;
  }
  if (job.Size < 0 || remake || !run.Files.IsOwn(sub, name) || run.Checker.IsChanged(run.Checker.IndexOf(photoPath)))
    return job;
  const JPegUtils::TCompressSettings settings = JPegUtils::SettingsFor(run.Project, mode);
  if (!settings.Keep) {
    job.Plan = TPlan::kTrial;
    return job;
  }
  bool inBand = false;
  if (!InBand(job.Size, settings, mode, inBand))
    job.Problem = TProblem::kOther;
  else if (inBand)
    job.Plan = TPlan::kKeep;
  return job;
}

TSiteImage MakeSiteImage(const TImageJob& job, const platform::Bitmap& picture, TSiteImageRun& run) {
  if (job.Problem != TProblem::kNone) {
    TSiteImage image;
    image.Problem = job.Problem;
    return image;
  }
  if (job.Plan == TPlan::kKeep) {
    TSiteImage image;
    image.Keep = true;
    return image;
  }
  return job.Plan == TPlan::kTrial ? Trial(job, picture, run) : Make(job, picture, run);
}

TSiteImage MakeSiteImage(const std::string& photoPath, const std::string& source, const std::string& sub,
                         const std::string& name, std::uint8_t mode, int orientation, bool remake,
                         TSiteImageRun& run) {
  const TImageJob job = PlanSiteImage(photoPath, sub, name, mode, orientation, remake, run);
  platform::Bitmap picture;
  if (job.Problem == TProblem::kNone && job.Plan != TPlan::kKeep) {
    JPegUtils::TCompressSettings settings = JPegUtils::SettingsFor(run.Project, mode);
    if (!SizesAreNumbers(settings)) {
      TSiteImage image;
      image.Problem = TProblem::kOther;
      return image;
    }
    if (!ConvertJPeg::LoadForMode(source, mode, 0, 0, orientation, picture)) {
      TSiteImage image;
      image.Problem = TProblem::kDamaged;
      return image;
    }
  }
  return MakeSiteImage(job, picture, run);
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
