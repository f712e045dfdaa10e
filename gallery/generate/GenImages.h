// The gallery's navigation images: arrows, a blank, the background tile and
// the film edge, carried inside the program and written into a gallery's
// "ico" folder on every generation run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/FileError.h"

namespace GenImages {

// The images' file names, in the order WriteGalleryImages writes them.
inline constexpr const char* kImageNames[] = {"left.gif", "left2.gif", "right.gif", "right2.gif",
                                              "film.jpg", "bkgr.gif",  "white31.gif"};

// Each writer puts its image at fileName through the handle of fileName's
// folder (opened as the path names it; a link there is the user's choice):
// written whole beside the file and renamed over it, so a link standing at
// fileName is replaced, never written through. A file that holds the image
// already is left as it is, with its date (ImageCRC::ReplaceFile). Returns
// false when the image cannot be written whole; fileName is then left as
// it was.
[[nodiscard]] bool GenLeftGif(const std::string& fileName);
[[nodiscard]] bool GenLeft2Gif(const std::string& fileName);
[[nodiscard]] bool GenRightGif(const std::string& fileName);
[[nodiscard]] bool GenRight2Gif(const std::string& fileName);
[[nodiscard]] bool GenOkrajFilmuJpg(const std::string& fileName);
[[nodiscard]] bool GenPozadiGif(const std::string& fileName);
[[nodiscard]] bool GenWhite31Gif(const std::string& fileName);

// Where the images go: a file name of kImageNames and its bytes.
using TWrite = std::function<platform::FileResult(const std::string& name, std::string_view bytes)>;
// Hands the seven images (kImageNames) to write, in that order. Stops at
// the first that fails, whose name failed receives, and returns why.
platform::FileResult WriteGalleryImages(const TWrite& write, std::string& failed);
// The same into folder, each image as its writer above puts it. True only
// when all seven are there.
[[nodiscard]] bool WriteGalleryImages(const std::string& folder);

}  // namespace GenImages
