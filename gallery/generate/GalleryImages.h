// The two images of each gallery photo, a thumbnail ("th/th_" + name, made
// from the photo's thumbnail) and a resized photo ("foto/" + name), and the
// decision whether an existing one can stay, so that unchanged photos keep
// byte-identical outputs with their dates and are not uploaded again.
#pragma once

#include <cstdint>
#include <string>

#include "gallery/checker/ImageCRC.h"
#include "gallery/generate/GalleryFiles.h"
#include "gallery/generate/TargetSize.h"
#include "gallery/projects/HtmlProject.h"
#include "photos/FileProblem.h"
#include "platform/jpeg/Bitmap.h"

namespace GalleryImages {

// What one generation run hands each image.
struct TSiteImageRun {
  const THtmlProject& Project;  // the settings every image starts from
  TJPegChecker& Checker;        // of the photo folder, scanned
  const TGalleryFiles& Files;   // the gallery the image goes into
  JPegUtils::TCompressInfo Info;
};

// What becomes of one image.
struct TSiteImage {
  // Why it cannot be made: kDamaged when the source does not decode, kOther
  // when a size text is no number; kNone when it can.
  FileProblem::TProblem Problem = FileProblem::TProblem::kNone;
  bool Keep = false;  // the image there stays as it is
  std::string Jpeg;   // else the image's bytes
  std::string Made;   // what it is made from (GalleryRecord::TProof::Made)
};

// What one image of a photo needs, decided before anything is decoded.
enum class TPlan {
  kKeep,   // the image there stays as it is
  kMake,   // it is made from the photo
  kTrial,  // a trial is made from the photo; it replaces the image only when
           // it is worth it (the keep box unchecked)
};

struct TImageJob {
  std::string Sub;
  std::string Name;
  std::uint8_t Mode = 0;
  TPlan Plan = TPlan::kMake;
  // Why it cannot be made, as TSiteImage::Problem.
  FileProblem::TProblem Problem = FileProblem::TProblem::kNone;
  int64_t Size = -1;  // of the image there; -1 for none
  // What the image is made from without the quality the search comes to:
  // the checker's checksum of the photo's image data (8 hexadecimal
  // digits), ":", and 16 hexadecimal digits of the SHA-256 of the mode, the
  // orientation and the settings; empty when the photo cannot be read. The
  // record keeps it with ":" and the quality found (GalleryRecord::TProof::
  // Made).
  std::string Inputs;
};

// Decides on the image name in the gallery's subfolder sub, made from the
// photo at photoPath (as the checker names it) in mode
// (JPegUtils::kSitePhotoMode, kSiteThumbMode); orientation is the photo's
// EXIF orientation, by which it is stood upright. Nothing is read but what
// the run knows already, nothing decoded and nothing written. In this order:
//  0. an image the run made itself, from the photo's image data as it is
//     now (its checksum), in this mode and orientation and with these
//     settings, as the gallery's record tells, stays: the same inputs give
//     the same image, so nothing is made to find out;
//  1. a missing image, one that is not the run's own (TGalleryFiles: it is
//     to be made to tell), and with remake any image, is made;
//  2. so is the image of a photo the checker calls changed (or does not
//     know);
//  3. with the mode's keep box checked, an image whose size lies within
//     max +- tolerance stays, any other is made again;
//  4. without it, a trial is made (MakeSiteImage).
TImageJob PlanSiteImage(const std::string& photoPath, const std::string& sub, const std::string& name,
                        std::uint8_t mode, int orientation, bool remake, TSiteImageRun& run);

// True when step 0 above keeps the image: nothing of the photo is needed.
bool IsAsMade(const std::string& photoPath, const std::string& sub, const std::string& name, std::uint8_t mode,
              int orientation, TSiteImageRun& run);

// Makes the image job plans (kMake or kTrial) from picture, the photo stood
// upright and brought to the image's size (ConvertJPeg::SizeForMode). A
// trial: d = the image's size - the trial's size as an unsigned 32-bit
// number; above 2048 the trial is the new image, otherwise the image stays.
// So a larger trial always replaces the image, a smaller one only when it
// saves more than 2048 bytes. Making the image is
// JPegUtils::EncodePictureToTargetSize from the project's quality and step,
// never from what an image before came to, so that the same photo and
// settings give the same bytes. Made tells what the image comes from, for
// the record; for a trial dropped too.
TSiteImage MakeSiteImage(const TImageJob& job, const platform::Bitmap& picture, TSiteImageRun& run);

// Plans and makes an image in one call, the picture loaded from source (the
// photo, or a JPEG file of it) only when the plan needs it. Nothing is
// written.
TSiteImage MakeSiteImage(const std::string& photoPath, const std::string& source, const std::string& sub,
                         const std::string& name, std::uint8_t mode, int orientation, bool remake,
                         TSiteImageRun& run);

// True when the image name of sub is there but is no image of width x
// height, the size its photo has now: one an older version stretched to the
// box, or no JPEG. False for a missing image.
bool HasOtherSize(const TGalleryFiles& files, const std::string& sub, const std::string& name, int width,
                  int height);

}  // namespace GalleryImages
