// The minimal EXIF segment given to a photo that has none, little-endian:
// IFD0 and the Exif IFD with the tags the EXIF standard requires of a JPEG
// and the photo's pixel size, and nothing the photo did not say: no date,
// no thumbnail IFD. Values stand at even offsets.
//
//   TIFF offset  content
//   0            "II", 42, IFD0 at 8
//   8            IFD0: XResolution, YResolution, ResolutionUnit,
//                YCbCrPositioning, Exif IFD pointer; no next IFD
//   74           XResolution 72/1, YResolution 72/1
//   90           Exif IFD: ExifVersion 0220, ComponentsConfiguration
//                1 2 3 0, FlashpixVersion 0100, ColorSpace uncalibrated,
//                PixelXDimension, PixelYDimension; no next IFD
//   168          end
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "metadata/exif.h"
#include "metadata/exifBytes.h"
#include "metadata/exifSegment.h"
#include "platform/FileSystem.h"

namespace {

struct Entry {
  uint16_t tag, type;
  uint32_t count, value;  // value: inline bytes as a little-endian number, or a TIFF offset
};

constexpr uint32_t kIfd0At = 8;
constexpr uint32_t kIfd0Entries = 5;
constexpr uint32_t kResolutionAt = kIfd0At + 2 + 12 * kIfd0Entries + 4;
constexpr uint32_t kExifIfdAt = kResolutionAt + 2 * 8;
constexpr uint32_t kExifIfdEntries = 6;
constexpr uint32_t kTiffSize = kExifIfdAt + 2 + 12 * kExifIfdEntries + 4;
constexpr uint32_t kApp1Length = 2 + 6 + kTiffSize;
static_assert(kResolutionAt == 74 && kExifIfdAt == 90 && kTiffSize == 168);
static_assert(exif::kEmptyExifSize == 2 + 2 + kApp1Length);

using exif::kTypeLong;
using exif::kTypeRational;
using exif::kTypeShort;
using exif::kTypeUndefined;

constexpr uint16_t kResolutionUnit = 296, kYCbCrPositioning = 531;
constexpr uint16_t kColorSpace = 40961;
constexpr uint16_t kInch = 2, kCentred = 1, kUncalibrated = 65535;

constexpr Entry kIfd0[kIfd0Entries] = {
    {exif::tiff::kXResolution, kTypeRational, 1, kResolutionAt},
    {exif::tiff::kYResolution, kTypeRational, 1, kResolutionAt + 8},
    {kResolutionUnit, kTypeShort, 1, kInch},
    {kYCbCrPositioning, kTypeShort, 1, kCentred},
    {exif::kTagExifPointer, kTypeLong, 1, kExifIfdAt},
};

// The pixel size is filled in.
std::array<Entry, kExifIfdEntries> ExifIfd(uint32_t width, uint32_t height) {
  return {{{exif::photo::kExifVersion, kTypeUndefined, 4, 0x30323230},  // "0220"
           {exif::photo::kComponentsConfiguration, kTypeUndefined, 4, 0x00030201},
           {exif::photo::kFlashPixVersion, kTypeUndefined, 4, 0x30303130},  // "0100"
           {kColorSpace, kTypeShort, 1, kUncalibrated},
           {exif::photo::kPixelXDimension, kTypeLong, 1, width},
           {exif::photo::kPixelYDimension, kTypeLong, 1, height}}};
}

void PutIfd(uint8_t* tiff, uint32_t at, std::span<const Entry> entries) {
  exif::StoreU16(tiff + at, uint16_t(entries.size()), false);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* p = tiff + at + 2 + 12 * i;
    exif::StoreU16(p, entries[i].tag, false);
    exif::StoreU16(p + 2, entries[i].type, false);
    exif::StoreU32(p + 4, entries[i].count, false);
    exif::StoreU32(p + 8, entries[i].value, false);
  }
}

std::array<uint8_t, exif::kEmptyExifSize> EmptySegment(uint32_t width, uint32_t height) {
  std::array<uint8_t, exif::kEmptyExifSize> out{};
  const uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t(kApp1Length >> 8), uint8_t(kApp1Length),
                          'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0};
  std::memcpy(out.data(), head, sizeof head);
  uint8_t* tiff = out.data() + 12;
  exif::StoreU32(tiff + 4, kIfd0At, false);
  PutIfd(tiff, kIfd0At, kIfd0);
  for (const uint32_t at : {kResolutionAt, kResolutionAt + 8}) {
    exif::StoreU32(tiff + at, 72, false);
    exif::StoreU32(tiff + at + 4, 1, false);
  }
  PutIfd(tiff, kExifIfdAt, ExifIfd(width, height));
  return out;
}

}  // namespace

bool exif::WriteEmptyExif(const std::string& fileName, uint32_t width, uint32_t height) {
  const std::array<uint8_t, kEmptyExifSize> bytes = EmptySegment(width, height);
  const int fd = platform::CreateFile(fileName);
  if (fd < 0) return false;
  int error = 0;
  const bool written = platform::WriteFile(fd, bytes.data(), int64_t(bytes.size()), error) ==
                       int64_t(bytes.size());
  const bool closed = platform::CloseFile(fd);
  if (written && closed) return true;
  platform::RemoveFile(fileName);
  return false;
}
