/*
 * Keeps two process-wide atomic counters, which the jpeg_detail functions increase with relaxed
 * ordering and CountedJpegWork reads with two separate loads.
 */
#include "platform/jpeg/JpegCounts.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<std::uint64_t> decodes{0};
std::atomic<std::uint64_t> encodes{0};

}  // namespace

JpegCounts CountedJpegWork() { return {decodes.load(), encodes.load()}; }

namespace jpeg_detail {

void CountDecode() { decodes.fetch_add(1, std::memory_order_relaxed); }
void CountEncode() { encodes.fetch_add(1, std::memory_order_relaxed); }

}  // namespace jpeg_detail

}  // namespace platform
