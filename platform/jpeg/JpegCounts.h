// How many pictures this process has decoded and encoded, counted where
// libjpeg is started on one. A benchmark reports them per run, and tests
// show with them that a gallery run over unchanged photos makes no image.
#pragma once

#include <cstdint>

namespace platform {

struct JpegCounts {
  std::uint64_t decodes = 0;
  std::uint64_t encodes = 0;
};

// The counts so far; the difference of two calls is the work between them.
JpegCounts CountedJpegWork();

namespace jpeg_detail {
void CountDecode();
void CountEncode();
}  // namespace jpeg_detail

}  // namespace platform
