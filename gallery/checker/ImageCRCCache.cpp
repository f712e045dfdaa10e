/*
 * Converts checker-cache records between TCheckerField and fixed 176-byte slots, and reads or
 * writes whole cache files through a platform::Folder. ReadCacheFile decodes each complete slot
 * with Decode and keeps only records whose name passes IsPlainFileName. WriteCacheFile lays every
 * record into a zero-filled buffer with Encode and hands the whole buffer to the folder's Replace
 * in one call.
 */
#include "gallery/checker/ImageCRCCache.h"

#include <algorithm>
#include <bit>
#include <span>

#include "foundation/LittleEndian.h"
#include "gallery/projects/FixedText.h"

namespace ImageCRC {

namespace {

// Byte offsets within one record; the static_assert below checks that they tile the 176 bytes with
// no gap or overlap.
constexpr size_t kNameAt = 0, kNameSize = 128;
constexpr size_t kStampAt = 128, kSizeAt = 136, kCrcAt = 140, kReservedAt = 144;
static_assert(kNameAt + kNameSize == kStampAt && kStampAt + 8 == kSizeAt &&
              kSizeAt + 4 == kCrcAt && kCrcAt + 4 == kReservedAt &&
              kReservedAt + 32 == kCacheRecordSize);

void Encode(const TCheckerField& field, std::span<unsigned char, kCacheRecordSize> r) {
  // Zeroing first leaves the reserved tail and the unused part of the name slot as zeros.
  std::fill(r.begin(), r.end(), 0);
  FixedText::Put(r.subspan<kNameAt, kNameSize>(), field.name);
  // bit_cast keeps the double's exact bits, so Decode gives back the same value.
  LittleEndian::Put64(r.subspan<kStampAt, 8>(), std::bit_cast<uint64_t>(field.stamp));
  LittleEndian::Put32(r.subspan<kSizeAt, 4>(), field.size);
  // The crc is stored as its unsigned bit pattern: -1 (not computed) goes out as 0xFFFFFFFF and
  // Decode turns it back into -1.
  LittleEndian::Put32(r.subspan<kCrcAt, 4>(), static_cast<uint32_t>(field.crc));
}

TCheckerField Decode(std::span<const unsigned char, kCacheRecordSize> r) {
  TCheckerField field;
  field.name = FixedText::Get(r.subspan<kNameAt, kNameSize>());
  field.stamp = std::bit_cast<double>(LittleEndian::Get64(r.subspan<kStampAt, 8>()));
  field.size = LittleEndian::Get32(r.subspan<kSizeAt, 4>());
  field.crc = static_cast<int32_t>(LittleEndian::Get32(r.subspan<kCrcAt, 4>()));
  return field;
}

bool IsPlainFileName(const std::string& name) {
  // The two-character string is needed so the NUL is part of the set; a plain "/\0" literal would
  // end at the NUL and test for '/' alone.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

std::vector<TCheckerField> ReadCacheFile(const platform::Folder& folder, const std::string& name) {
  std::string bytes;
  std::vector<TCheckerField> records;
  if (!folder.ReadWhole(name, kMaxCacheRecords * kCacheRecordSize, bytes)) return records;
  const std::span data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Only whole slots are decoded: a 400-byte file gives two records (352 bytes) and its last 48
  // bytes are ignored.
  for (size_t at = 0; at + kCacheRecordSize <= data.size(); at += kCacheRecordSize) {
    TCheckerField field = Decode(data.subspan(at).first<kCacheRecordSize>());
    if (IsPlainFileName(field.name)) records.push_back(std::move(field));
  }
  return records;
}

platform::FileResult WriteCacheFile(const platform::Folder& folder, const std::string& name,
                                    const std::vector<TCheckerField>& records) {
  std::string bytes(records.size() * kCacheRecordSize, '\0');
  const std::span data(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  for (size_t i = 0; i < records.size(); ++i)
    Encode(records[i], data.subspan(i * kCacheRecordSize).first<kCacheRecordSize>());
  return folder.Replace(name, bytes);
}

}  // namespace ImageCRC
