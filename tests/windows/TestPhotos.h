// Photos without EXIF made for a test, of any size, and what a window shows
// of a photo compared with the photo itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <QColor>
#include <QImage>

#include "metadata/Orientation.h"
#include "platform/jpeg/Bitmap.h"
#include "platform/jpeg/JpegReader.h"
#include "platform/jpeg/JpegWriter.h"

// A photo of width x height pixels; the seed makes photos of one size differ.
inline void WritePhoto(const std::string& path, int width, int height, int seed = 0) {
  platform::Bitmap picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        picture.pixels.push_back(static_cast<std::uint8_t>(x * (c + 1) + y * 3 + seed * 50));
  ASSERT_TRUE(platform::WriteJpegFile(picture, path, 90));
}

// A grey photo of width x height growing lighter from top to bottom, or
// with acrossTheWidth from left to right: which part of it a picture shows
// can be read off the picture's edges (line k of n has the grey
// 255 * (k + 0.5) / n).
inline void WriteGradientPhoto(const std::string& path, int width, int height, bool acrossTheWidth = false) {
  platform::Bitmap picture;
  picture.width = width;
  picture.height = height;
  const int lines = acrossTheWidth ? width : height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.pixels.insert(picture.pixels.end(), 3,
                            static_cast<std::uint8_t>((2 * (acrossTheWidth ? x : y) + 1) * 255 / (2 * lines)));
  ASSERT_TRUE(platform::WriteJpegFile(picture, path, 95));
}

// The photo decoded whole and turned as orientation says; empty when it
// does not decode.
inline platform::Bitmap DecodeTurned(const std::string& photo, int orientation) {
  platform::JpegReader reader;
  platform::Bitmap picture;
  if (!reader.OpenFile(photo) || !reader.Decode(picture)) return {};
  Orientation::TurnUpright(picture, orientation);
  return picture;
}

// The mean difference of two pictures of one size, per pixel over the three
// colours (0 to 765); 765 for pictures of two sizes.
inline double Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 765;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue());
    }
  }
  return sum / (a.width() * a.height());
}
