// Internal to the exif writers: a segment file in memory, the map of what
// its TIFF data holds, and byte edits that move every offset along.
//
// Offsets the rebuild knows how to rewrite (IFD links and pointers, the
// out-of-line values of the standard IFDs, the thumbnail's) move with the
// data they point at. Where the segment holds a maker note, nothing moves:
// the note's layout is the camera's, and offsets in it that count from the
// TIFF header may lead anywhere in the segment. Nor does any place a pointer
// the rebuild does not rewrite names, even one past the segment's end. The
// segment is fixed up to the end of the last such place; it grows behind
// it, and an IFD in the fixed part that must grow is moved there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exif {

// A segment file's bytes. TIFF offsets count from tiffStart.
struct TSegment {
  std::vector<uint8_t> bytes;
  size_t tiffStart = 0;  // 12, or 30 behind an APP0
  bool motorola = false;
  uint64_t TiffSize() const { return bytes.size() - tiffStart; }
  uint8_t* Tiff() { return bytes.data() + tiffStart; }
  const uint8_t* Tiff() const { return bytes.data() + tiffStart; }
};

// Reads and recognises a segment file; false when it is none or is shorter
// than its APP1 length says. Bytes beyond the segment are not read.
bool LoadSegment(const std::string& path, TSegment& segment);
// Writes the segment with its APP1 length set from its size. False when the
// APP1 would exceed 65535 bytes or the file cannot be written.
bool SaveSegment(const std::string& path, TSegment& segment);

// Every TIFF offset lies below this: an APP1 holds at most 65535 bytes.
constexpr uint64_t kMaxTiffSize = 65535 - 8;

// One entry of a walked IFD; offsets are TIFF offsets.
struct TSegmentEntry {
  uint8_t kind = 0;
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  uint64_t entry = 0;
  uint64_t valueAt = 0;    // of an out-of-line value
  uint64_t valueSize = 0;  // 0 when the value is held in the entry
};

// A field that holds a TIFF offset: a LONG, or a SHORT as some cameras
// write them, in the byte order of the IFD that holds it.
struct TOffsetField {
  uint64_t at = 0;
  bool motorola = false;
  uint8_t width = 4;
  uint32_t Load(const uint8_t* tiff) const;
  // False when the value does not fit the field.
  bool Store(uint8_t* tiff, uint64_t value) const;
};

struct TSegmentIfd {
  uint8_t kind = 0;
  uint64_t head = 0;  // the entry count
  uint16_t count = 0;
  // The offset field that leads to the IFD (the TIFF header's for IFD0).
  TOffsetField parent;
  uint64_t EntriesEnd() const { return head + 2 + 12 * uint64_t(count); }
  // The entry count, the entries and the next-IFD link.
  uint64_t End() const { return EntriesEnd() + 4; }
};

struct TByteRange {
  uint64_t from = 0, to = 0;
  bool Overlaps(uint64_t a, uint64_t b) const { return a < to && from < b; }
};

// What a walk of the segment found.
struct TSegmentMap {
  int damage = 0;
  std::vector<TSegmentIfd> ifds;
  std::vector<TSegmentEntry> entries;
  // The fields that hold TIFF offsets the rebuild rewrites.
  std::vector<TOffsetField> offsetFields;
  // Where the thumbnail's bytes lie.
  std::vector<TByteRange> thumbnail;
  // The maker note, and the places named by the pointers of the maker note,
  // which the rebuild does not rewrite, wherever they lie.
  std::vector<TByteRange> named;
  // Nothing in front of this may move: the whole segment beside a maker
  // note. It lies beyond the TIFF data when a pointer names a place there.
  uint64_t fixedEnd = 0;

  const TSegmentIfd* FindIfd(uint8_t kind) const;
  const TSegmentEntry* FindEntry(uint8_t kind, uint16_t tag) const;
  // The IFD whose entry list holds the entry.
  const TSegmentIfd* IfdOf(const TSegmentEntry& e) const;
};

// Walks the segment file (which LoadSegment read into segment).
TSegmentMap MapSegment(const std::string& path, const TSegment& segment);

// Bytes removed at and inserted at a TIFF offset.
struct TSegmentEdit {
  uint64_t at = 0;
  uint64_t remove = 0;
  std::vector<uint8_t> insert;
};

// Where an old TIFF offset lies after the edits (sorted by at).
uint64_t ShiftOffset(const std::vector<TSegmentEdit>& edits, uint64_t offset);
// Applies the edits to the TIFF data and moves every mapped offset field and
// the value it holds along. False when an edit would move a fixed byte
// (bytes may only be added behind the TIFF data there) or an offset no
// longer fits its field.
bool ApplyEdits(TSegment& segment, const TSegmentMap& map, const std::vector<TSegmentEdit>& edits);

}  // namespace exif
