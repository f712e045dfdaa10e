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
};

// Decides on the image name in the gallery's subfolder sub, made from source
// (the photo, or its thumbnail saved as a JPEG file) in mode
// (JPegUtils::kSitePhotoMode, kSiteThumbMode); orientation is the photo's
// EXIF orientation, by which source is stood upright. photoPath names the
// photo in the checker. Nothing is written. In this order:
//  1. a missing image, one that is not the run's own (TGalleryFiles: it is
//     to be made to tell), and with remake any image, is made;
//  2. so is the image of a photo the checker calls changed (or does not
//     know);
//  3. with the mode's keep box checked, an image whose size lies within
//     max +- tolerance stays, any other is made again;
//  4. without it, source is encoded as a trial; d = the image's size - the
//     trial's size as an unsigned 32-bit number: above 2048 the trial is
//     the new image, otherwise the image stays. So a larger trial always
//     replaces the image, a smaller one only when it saves more than 2048
//     bytes.
// Making the image is JPegUtils::EncodeToTargetSize from the project's
// quality and step, never from what an image before came to, so that the
// same photo and settings give the same bytes.
TSiteImage MakeSiteImage(const std::string& photoPath, const std::string& source, const std::string& sub,
                         const std::string& name, std::uint8_t mode, int orientation, bool remake,
                         TSiteImageRun& run);

// True when the image name of sub is there but is no image of width x
// height, the size its photo has now: one an older version stretched to the
// box, or no JPEG. False for a missing image.
bool HasOtherSize(const TGalleryFiles& files, const std::string& sub, const std::string& name, int width,
                  int height);

}  // namespace GalleryImages
