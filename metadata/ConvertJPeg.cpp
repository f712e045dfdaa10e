/*
 * Resizes and re-encodes JPEG photos. Load opens the file and swaps the sides for the upright
 * shape. It then gets the target size from ModeSize, which sends mode 0 through FitIntoBox and
 * modes 1 to 3 through kModeBoxes. Next it asks the decoder for at least that size, turns the
 * picture upright and scales it with SizeForMode. LoadForMode and ConvertJpegFile wrap Load and
 * turn any exception into false. Products of sides are taken in 64 bits, and the mode 0 fits round
 * double ratios half to even.
 */
#include "metadata/ConvertJPeg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "foundation/StrFunc.h"
#include "metadata/Orientation.h"
#include "platform/jpeg/JpegReader.h"
#include "platform/jpeg/JpegWriter.h"

namespace ConvertJPeg {
namespace {

// The largest side a JPEG can have.
constexpr int kMaxSide = 65500;

// The fixed boxes of modes 1 to 3. A photo is fitted into its box with its
// aspect ratio kept; a site thumbnail fills its box, cut from the photo's
// centre, since the film strip's holes have that one size.
struct ModeBox {
  int width;
  int height;
  bool fill;
};
// Indexed by mode - 1. A mode above the table's size matches no box and keeps the photo's size.
constexpr ModeBox kModeBoxes[] = {
    {566, 425, false},  // 1: site photo
    {100, 75, true},    // 2: site thumbnail
    {100, 75, false},   // 3: thumbnail
};

bool Fills(std::uint8_t mode) {
  return mode >= 1 && mode <= std::size(kModeBoxes) && kModeBoxes[mode - 1].fill;
}

// numerator / denominator rounded to the nearest integer, halves up; both
// positive.
int RoundedShare(std::int64_t numerator, std::int64_t denominator) {
  // Adding the denominator before the doubled division rounds halves up: 7 / 2 gives (14 + 2) / 4
  // = 4, and 5 / 3 gives (10 + 3) / 6 = 2.
  return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

// Keeps the middle width x height of a whole graphic at least that large.
void CutMiddle(platform::Bitmap& graphic, int width, int height) {
  if (width == graphic.width && height == graphic.height) {
    return;
  }
  // Integer halving leaves an odd spare pixel on the right or bottom. Cutting 5 columns from 8
  // starts at column 1, so 1 column is dropped on the left and 2 on the right.
  const auto left = static_cast<std::size_t>((graphic.width - width) / 2);
  const auto top = static_cast<std::size_t>((graphic.height - height) / 2);
  const std::size_t rowBytes = std::size_t{3} * static_cast<std::size_t>(width);
  const std::size_t sourceRow = std::size_t{3} * static_cast<std::size_t>(graphic.width);
  platform::Bitmap cut;
  cut.width = width;
  cut.height = height;
  cut.pixels.resize(rowBytes * static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    const auto from = graphic.pixels.begin() + static_cast<std::ptrdiff_t>((top + y) * sourceRow + left * 3);
    std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
              cut.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
  }
  graphic = std::move(cut);
}

// Nearest integer, halves to even, held within the int range (NaN gives 0).
int RoundHalfEven(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  if (value >= static_cast<double>(INT_MAX)) {
    return INT_MAX;
  }
  if (value <= static_cast<double>(INT_MIN)) {
    return INT_MIN;
  }
  const double floor = std::floor(value);
  const double fraction = value - floor;
  double result = floor;
  // An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; fmod of the floor
  // tells whether the floor is odd.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
    result += 1.0;
  }
  return static_cast<int>(result);
}

int AbsoluteBound(int bound) {
  // std::abs(INT_MIN) cannot be represented, so that bound is read as INT_MAX.
  return bound == INT_MIN ? INT_MAX : std::abs(bound);
}

void FitBothBounds(int& width, int& height, int a, int b, bool shrinkOnly) {
  // The larger bound is kept in a so that it lands on the longer side. A square picture is not
  // wide, so it takes a as its height.
  if (b > a) {
    std::swap(a, b);
  }
  const bool wide = width > height;
  const int boxWidth = wide ? a : b;
  const int boxHeight = wide ? b : a;
  // Shrink only keeps a picture that is already within the box. Any other picture takes the box
  // exactly, and its aspect ratio is not kept.
  if (shrinkOnly && width <= boxWidth && height <= boxHeight) {
    return;
  }
  width = boxWidth;
  height = boxHeight;
}

void FitWide(int& width, int& height, int a, int b, bool shrinkOnly) {
  const double ratio = static_cast<double>(width) / height;
  if (a == 0) {
    // The missing bound follows the picture's ratio: 3000 x 2000 with a = 0 and b = 1600 derives a
    // = 2400 and becomes 2400 x 1600.
    a = RoundHalfEven(b * ratio);
  } else {
    b = RoundHalfEven(a / ratio);
  }
  if (shrinkOnly && width <= a && height <= b) {
    return;
  }
  width = a;
  height = b;
}

void FitTall(int& width, int& height, int a, int b, bool shrinkOnly) {
  // The ratio here is height over width. For 1000 x 2000 it is 2, so a = 0 with b = 500 derives a
  // = 1000.
  const double ratio = static_cast<double>(height) / width;
  if (a == 0) {
    a = RoundHalfEven(b * ratio);
  } else {
    b = RoundHalfEven(a / ratio);
  }
  if (shrinkOnly && width <= b && height <= a) {
    return;
  }
  // The picture takes height b and a width of b divided by a / b. In the example above that is 500
  // / (1000 / 500) = 250, so the result is 250 x 500.
  const double boxRatio = static_cast<double>(a) / b;
  height = b;
  width = RoundHalfEven(b / boxRatio);
}

bool Load(const std::string& srcFile, std::uint8_t mode, int boundA, int boundB, int orientation,
          platform::Bitmap& picture) {
  platform::JpegReader reader;
  if (!reader.OpenFile(StrFunc::StripLongPathPrefix(srcFile))) {
    return false;
  }
  int width = reader.Width();
  int height = reader.Height();
  // The size rules must see the upright shape, so the stored sides are swapped for orientations
  // that stand the picture on its side.
  Orientation::UprightSize(orientation, width, height);
  ModeSize(mode, boundA, boundB, width, height);
  // A derived side can round to 0, so at least 1 x 1 is kept before the JPEG and decoder limits
  // are checked.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The product is unsigned 64-bit, so even two sides near INT_MAX cannot overflow before the
  // comparison.
  const std::uint64_t pixels = std::uint64_t{static_cast<unsigned>(width)} * static_cast<unsigned>(height);
  if (width > kMaxSide || height > kMaxSide || pixels > platform::JpegReader::kMaxPixels) {
    return false;
  }
  // The decoder scales the stored picture, which lies on its side when the
  // upright one has its sides swapped. At least the target's size both ways
  // leaves a cut enough pixels too.
  const bool swapped = Orientation::SwapsSides(orientation);
  if (!reader.Decode(picture, swapped ? height : width, swapped ? width : height)) {
    return false;
  }
  // The picture is turned before it is sized, so SizeForMode gets the same upright width x height
  // that ModeSize computed.
  Orientation::TurnUpright(picture, orientation);
  SizeForMode(picture, mode, width, height);
  return true;
}

}  // namespace

bool LoadForMode(const std::string& srcFile, std::uint8_t mode, int boundA, int boundB,
                 int orientation, platform::Bitmap& picture) {
  picture = platform::Bitmap();
  try {
    if (Load(srcFile, mode, boundA, boundB, orientation, picture)) return true;
  } catch (...) {
  }
  picture = platform::Bitmap();
  return false;
}

bool ConvertJpegFile(const std::string& srcFile, const std::string& dstFile, std::uint8_t mode,
                     int boundA, int boundB, std::uint8_t quality) {
  try {
    platform::Bitmap picture;
    // Orientation 1 saves the stored picture as it stands, which is the picture LoadForMode gives
    // for orientation 1.
    return Load(srcFile, mode, boundA, boundB, 1, picture) &&
           platform::WriteJpegFile(picture, StrFunc::StripLongPathPrefix(dstFile), quality);
  } catch (...) {
    return false;
  }
}

void SizeForMode(platform::Bitmap& picture, std::uint8_t mode, int width, int height) {
  if (Fills(mode)) {
    FillBitmap(picture, width, height);
  } else {
    StretchBitmap(picture, width, height);
  }
}

void FitWithin(int& width, int& height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || (width <= boxWidth && height <= boxHeight)) {
    return;
  }
  const std::int64_t w = width, h = height;
  const std::int64_t boxW = std::max(boxWidth, 1), boxH = std::max(boxHeight, 1);
  // The side whose share of the box is the smaller meets it first.
  if (w * boxH >= h * boxW) {
    height = std::max(1, RoundedShare(h * boxW, w));
    width = static_cast<int>(boxW);
  } else {
    width = std::max(1, RoundedShare(w * boxH, h));
    height = static_cast<int>(boxH);
  }
}

void ModeSize(std::uint8_t mode, int boundA, int boundB, int& width, int& height) {
  if (mode == 0) {
    FitIntoBox(width, height, boundA, boundB);
  } else if (mode <= std::size(kModeBoxes)) {
    const ModeBox& box = kModeBoxes[mode - 1];
    if (box.fill) {
      width = box.width;
      height = box.height;
    } else {
      FitWithin(width, height, box.width, box.height);
    }
  }
}

void FillBitmap(platform::Bitmap& graphic, int width, int height) {
  // A middle part is cut only from a bitmap whose buffer holds exactly 3 bytes per pixel. Any
  // other bitmap, or a target side below 1, goes straight to StretchBitmap.
  const bool whole = graphic.width > 0 && graphic.height > 0 &&
                     graphic.pixels.size() == std::size_t{3} * static_cast<std::size_t>(graphic.width) *
                                                  static_cast<std::size_t>(graphic.height);
  if (whole && width > 0 && height > 0) {
    // The largest part of the target's shape, in the middle.
    int cutWidth = graphic.width;
    int cutHeight = graphic.height;
    // A picture relatively wider than the target keeps its height and has its width cut to match.
    // For example, 400 x 300 for a 100 x 100 target cuts a 300 x 300 middle, starting at column
    // 50.
    if (std::int64_t{graphic.width} * height > std::int64_t{graphic.height} * width) {
      cutWidth = std::clamp(RoundedShare(std::int64_t{graphic.height} * width, height), 1, graphic.width);
    } else {
      cutHeight = std::clamp(RoundedShare(std::int64_t{graphic.width} * height, width), 1, graphic.height);
    }
    CutMiddle(graphic, cutWidth, cutHeight);
  }
  StretchBitmap(graphic, width, height);
}

void FitIntoBox(int& width, int& height, int boundA, int boundB) {
  if (boundA == 0 && boundB == 0) {
    return;
  }
  // A single negative bound makes the whole fit shrink only.
  const bool shrinkOnly = boundA < 0 || boundB < 0;
  const int a = AbsoluteBound(boundA);
  const int b = AbsoluteBound(boundB);
  if (a != 0 && b != 0) {
    FitBothBounds(width, height, a, b, shrinkOnly);
  } else if (width > height) {
    FitWide(width, height, a, b, shrinkOnly);
  } else {
    FitTall(width, height, a, b, shrinkOnly);
  }
}

}  // namespace ConvertJPeg
