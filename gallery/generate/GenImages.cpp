/*
 * Writes the navigation images carried inside the program, either one at a time to a named file or
 * all seven in a fixed order. Each write goes through an opened folder handle and
 * ImageCRC::ReplaceFile. The single writers split their path into a folder and a name. The batch
 * writer walks kGalleryImages, which pairs each name of kImageNames with its bytes, and hands each
 * pair to a write supplied by the caller.
 */
#include "gallery/generate/GenImages.h"

#include <iterator>
#include <span>

#include "gallery/checker/ImageCRC.h"
#include "platform/Folder.h"
#include "resources/NavImages.h"

namespace GenImages {

namespace {

using Bytes = std::span<const unsigned char>;

// Reinterprets the bytes in place without copying, so the span's storage must outlive the view.
std::string_view View(Bytes image) {
  return std::string_view(reinterpret_cast<const char*>(image.data()), image.size());
}

// Written beside the target and renamed over it, so a gallery never keeps a
// cut-off image from a full disk; the replacement is discarded on failure.
platform::FileResult WriteInto(const platform::Folder& folder, const std::string& name, std::string_view bytes) {
  return ImageCRC::ReplaceFile(folder, name, bytes);
}

bool WriteImage(const std::string& fileName, Bytes image) {
  const size_t slash = fileName.rfind('/');
  platform::Folder folder;
  // For example, "ico/left.gif" opens "ico" and writes "left.gif", "/left.gif" opens "/", and a
  // bare name gives an empty folder path.
  const std::string dir = slash == std::string::npos ? std::string() : slash == 0 ? "/" : fileName.substr(0, slash);
  return folder.OpenFollowingLink(dir) &&
         WriteInto(folder, slash == std::string::npos ? fileName : fileName.substr(slash + 1), View(image));
}

// Holds the address of the embedded span, not a copy of it, so the table stays constexpr.
struct GalleryImage {
  const char* name;
  const Bytes* bytes;
};

// The order in which a run writes them, that of kImageNames.
constexpr GalleryImage kGalleryImages[] = {
    {kImageNames[0], &NavImages::kLeftGif},  {kImageNames[1], &NavImages::kLeft2Gif},
    {kImageNames[2], &NavImages::kRightGif}, {kImageNames[3], &NavImages::kRight2Gif},
    {kImageNames[4], &NavImages::kFilmJpg},  {kImageNames[5], &NavImages::kBackgroundGif},
    {kImageNames[6], &NavImages::kWhite31Gif},
};
// A name added to kImageNames without an image here fails to compile.
static_assert(std::size(kGalleryImages) == std::size(kImageNames));

}  // namespace

bool GenLeftGif(const std::string& fileName) { return WriteImage(fileName, NavImages::kLeftGif); }
bool GenLeft2Gif(const std::string& fileName) { return WriteImage(fileName, NavImages::kLeft2Gif); }
bool GenRightGif(const std::string& fileName) { return WriteImage(fileName, NavImages::kRightGif); }
bool GenRight2Gif(const std::string& fileName) { return WriteImage(fileName, NavImages::kRight2Gif); }
bool GenOkrajFilmuJpg(const std::string& fileName) { return WriteImage(fileName, NavImages::kFilmJpg); }
bool GenPozadiGif(const std::string& fileName) { return WriteImage(fileName, NavImages::kBackgroundGif); }
bool GenWhite31Gif(const std::string& fileName) { return WriteImage(fileName, NavImages::kWhite31Gif); }

platform::FileResult WriteGalleryImages(const TWrite& write, std::string& failed) {
  failed.clear();
  for (const GalleryImage& image : kGalleryImages) {
    // Images written before a failure stay written; later ones are not tried.
    if (const platform::FileResult written = write(image.name, View(*image.bytes)); !written) {
      failed = image.name;
      return written;
    }
  }
  return {};
}

bool WriteGalleryImages(const std::string& folder) {
  platform::Folder opened;
  if (!opened.OpenFollowingLink(folder)) return false;
  std::string failed;
  // The failing name is dropped; callers learn only whether all seven were written.
  return static_cast<bool>(WriteGalleryImages(
      [&opened](const std::string& name, std::string_view bytes) { return WriteInto(opened, name, bytes); }, failed));
}

}  // namespace GenImages
