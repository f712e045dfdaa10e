#include "gallery/checker/ImageCRC.h"

#include <string_view>
#include <vector>

#include "foundation/Win32CRC.h"
#include "metadata/exifSegmentPlace.h"
#include "platform/FileSystem.h"

namespace ImageCRC {

namespace {

// Where the image data of the photo whose first bytes are head begins.
int64_t ImageStart(const unsigned char* head, int64_t headSize, bool whole) {
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF && head[3] == 0xE1) return ((head[4] << 8) | head[5]) + 5;
  // An EXIF segment behind a JFIF APP0 of 16 bytes, where the EXIF writer
  // keeps it, is passed the same way, so that a comment edited in such a
  // photo is no change of its image.
  exif::TApp1Place place;
  const std::string_view bytes(reinterpret_cast<const char*>(head), size_t(headSize));
  if (exif::FindExifApp1InHead(bytes, whole, place) == exif::TApp1Search::Found && place.atHead)
    return int64_t(place.End()) + 1;
  return 21;
}

// The checksum of the open photo fd; -1 when it cannot be read.
int32_t CrcOf(int fd) {
  unsigned char head[30];
  const int64_t headSize = platform::ReadFile(fd, head, sizeof head);
  if (headSize < 6) return -1;
  const int64_t start = ImageStart(head, headSize, headSize < int64_t(sizeof head));
  if (platform::SeekFile(fd, start, platform::SeekFrom::Begin) != start) return -1;
  uint32_t crc = 0xFFFFFFFF;
  std::vector<unsigned char> buffer(16384);
  for (;;) {
    const int64_t got = platform::ReadFile(fd, buffer.data(), static_cast<int64_t>(buffer.size()));
    if (got < 0) return -1;
    if (got == 0) return static_cast<int32_t>(crc);
    Win32CRC::UpdateCRC32(crc, buffer.data(), got);
  }
}

}  // namespace

int32_t JpegCRC(const std::string& fileName) {
  const int fd = platform::OpenFile(fileName, platform::OpenAccess::Read);
  if (fd < 0) return -1;
  const int32_t crc = CrcOf(fd);
  platform::CloseFile(fd);
  return crc;
}

int32_t JpegCRC(const platform::Folder& folder, const std::string& name) {
  int fd = -1;
  if (!folder.OpenForReading(name, fd)) return -1;
  const int32_t crc = CrcOf(fd);
  platform::CloseFile(fd);
  return crc;
}

platform::FileResult ReplaceFile(const platform::Folder& folder, const std::string& target, std::string_view bytes,
                                 bool* written) {
  if (written != nullptr) *written = false;
  if (folder.Holds(target, bytes)) return {};
  const platform::FileResult replaced = folder.Replace(target, bytes);
  if (replaced && written != nullptr) *written = true;
  return replaced;
}

}  // namespace ImageCRC
