#include "metadata/exifSegmentMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "metadata/exif.h"
#include "metadata/exifBytes.h"
#include "metadata/exifSegment.h"
#include "metadata/exifValue.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kApp0Size = 18;
constexpr uint64_t kMaxApp1Length = 65535;

bool HeaderAt(const uint8_t* h) {
  static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  static constexpr uint8_t kIntel[] = {'I', 'I', 0x2A, 0};
  static constexpr uint8_t kMotorola[] = {'M', 'M', 0, 0x2A};
  return h[0] == 0xFF && h[1] == 0xE1 && std::memcmp(h + 4, kExif, 6) == 0 &&
         (std::memcmp(h + 10, kIntel, 4) == 0 || std::memcmp(h + 10, kMotorola, 4) == 0);
}

bool IsMakerKind(uint8_t kind) { return kind >= exif::kMakerNote && kind < exif::kGpsIfd; }

// Pointer entries whose value is the TIFF offset of another standard IFD.
bool IsIfdPointer(uint8_t kind, uint16_t tag) {
  return (kind == exif::kIfd0 && (tag == exif::kTagExifPointer || tag == exif::kTagGpsPointer)) ||
         (kind == exif::kExifIfd && tag == exif::kTagInteropPointer);
}

// The TIFF type of a sub-IFD pointer (TIFF-EP), used in maker notes.
constexpr uint16_t kTypeIfd = 13;

// Maker-note entries whose value leads to an IFD of the note: type IFD, or
// the preview IFD of the Nikon notes that carry their own TIFF header.
bool IsMakerIfdPointer(const TExifEntryRecord& r) {
  constexpr uint16_t kNikonPreviewIfd = 0x0011;
  return r.type == kTypeIfd || (r.kind == exif::kNikon2Ifd && r.tag == kNikonPreviewIfd);
}

// The first element of an entry that holds offsets, and the width of its
// field: TIFF allows SHORT or LONG. False for any other type. The record
// holds the value field as a number in the byte order of its IFD.
bool FirstOffset(const TExifEntryRecord& r, bool motorola, uint32_t& value, uint8_t& width) {
  if (r.count == 0) return false;
  if (r.type == exif::kTypeShort) {
    value = motorola ? r.value >> 16 : r.value & 0xFFFF;
    width = 2;
    return true;
  }
  value = r.value;
  width = 4;
  return r.type == exif::kTypeLong || r.type == kTypeIfd;
}

void Damage(exif::TSegmentMap& map, int level) { map.damage = std::max(map.damage, level); }

exif::TSegmentIfd* IfdAt(exif::TSegmentMap& map, uint64_t head, uint8_t kind) {
  for (exif::TSegmentIfd& ifd : map.ifds)
    if (ifd.head == head && ifd.kind == kind) return &ifd;
  return nullptr;
}

// The kind of IFD a link leads to, as the reader follows it; 0 for links
// it does not follow.
uint8_t LinkedKind(uint8_t kind) {
  if (kind == exif::kIfd0) return exif::kIfd1;
  if (kind == exif::kIfd1 || kind == exif::kExifIfd) return exif::kFurtherIfd;
  return 0;
}

// Reads the segment's records in walk order.
std::vector<TExifEntryRecord> RecordsOf(TExifReader& reader) {
  std::vector<TExifEntryRecord> records(size_t(reader.Records().Count()));
  for (size_t i = 0; i < records.size(); ++i) reader.Records().GetItem(int32_t(i), &records[i]);
  return records;
}

// The walk of the records, in TIFF offsets.
class Mapper {
 public:
  Mapper(const exif::TSegment& segment, bool noteMotorola)
      : segment_(segment), size_(segment.TiffSize()), noteMotorola_(noteMotorola) {}

  exif::TSegmentMap Map(const std::vector<TExifEntryRecord>& records) {
    records_ = &records;
    map_.offsetFields.push_back({4, segment_.motorola, 4});  // IFD0 in the TIFF header
    for (const TExifEntryRecord& r : records)
      if (r.recordType == kRecordHead) map_.ifds.push_back({r.kind, Pos(r), r.tag, {}});
    if (!map_.ifds.empty() && map_.ifds.front().kind == exif::kIfd0)
      map_.ifds.front().parent = map_.offsetFields.front();
    for (const TExifEntryRecord& r : records) {
      if (r.recordType == kRecordLink) MapLink(r);
      if (r.recordType == kRecordEntry) MapEntry(r);
    }
    // A maker note may hold offsets counted from the TIFF header anywhere
    // in it, leading anywhere in the segment (a preview behind the
    // thumbnail): beside one, nothing moves.
    if (hasNote_) map_.fixedEnd = size_;
    for (const exif::TByteRange& range : map_.named)
      if (range.from < exif::kMaxTiffSize) map_.fixedEnd = std::max(map_.fixedEnd, range.to);
    return std::move(map_);
  }

 private:
  uint64_t Pos(const TExifEntryRecord& r) const { return r.position - segment_.tiffStart; }
  bool Inside(uint64_t at, uint64_t size) const { return at <= size_ && size <= size_ - at; }

  void MapLink(const TExifEntryRecord& r) {
    if (IsMakerKind(r.kind)) return;
    // The reader takes a link cut off by the segment's end for none; a
    // rewrite moves and copies every IFD with its link.
    if (!Inside(Pos(r), 4)) return Damage(map_, exif::kDamageBounds);
    const uint32_t next = uint32_t(r.type) << 16 | r.tag;
    if (next == 0) return;
    const exif::TOffsetField field{Pos(r), segment_.motorola, 4};
    const uint8_t kind = LinkedKind(r.kind);
    exif::TSegmentIfd* target = kind ? IfdAt(map_, next, kind) : nullptr;
    if (!Inside(next, 2) || (kind && !target)) return Damage(map_, exif::kDamageBounds);
    map_.offsetFields.push_back(field);
    if (target) target->parent = field;
  }

  void MapEntry(const TExifEntryRecord& r) {
    const bool maker = IsMakerKind(r.kind);
    exif::TSegmentEntry e{r.kind, r.tag, r.type, r.count, Pos(r), 0, 0};
    if (maker) MapMakerEntry(r, e);
    else MapStandardEntry(r, e);
    map_.entries.push_back(e);
  }

  void MapStandardEntry(const TExifEntryRecord& r, exif::TSegmentEntry& e) {
    if (r.type > exif::kTypeDouble) return Damage(map_, exif::kDamageType);
    if (IsIfdPointer(r.kind, r.tag)) return MapIfdPointer(r);
    const uint64_t size = uint64_t(r.count) * exif::TypeSize(r.type);
    if (size > 4) {
      e.valueAt = r.value;
      e.valueSize = size;
      if (!Inside(e.valueAt, size)) return Damage(map_, exif::kDamageBounds);
      map_.offsetFields.push_back({e.entry + 8, segment_.motorola, 4});
      if (r.kind == exif::kExifIfd && r.tag == exif::kTagMakerNote) {
        map_.named.push_back({e.valueAt, e.valueAt + size});
        hasNote_ = true;
      }
    }
    if (r.kind == exif::kIfd1 && r.tag == exif::tiff::kJpegOffset) MapJpegThumbnail(r);
    if (r.kind == exif::kIfd1 && r.tag == exif::tiff::kStripOffsets) MapStrips(r, e);
  }

  // An empty pointer (0) leads nowhere and is no damage.
  void MapIfdPointer(const TExifEntryRecord& r) {
    uint32_t target = 0;
    uint8_t width = 4;
    if (!FirstOffset(r, segment_.motorola, target, width)) return Damage(map_, exif::kDamageBounds);
    if (target == 0) return;
    exif::TSegmentIfd* ifd = IfdAt(map_, target, exif::KindOfPointerTag(r.tag));
    if (!ifd) return Damage(map_, exif::kDamageBounds);
    const exif::TOffsetField field{Pos(r) + 8, segment_.motorola, width};
    map_.offsetFields.push_back(field);
    ifd->parent = field;
  }

  const TExifEntryRecord* Find(uint8_t kind, uint16_t tag) const {
    for (const TExifEntryRecord& r : *records_)
      if (r.recordType == kRecordEntry && r.kind == kind && r.tag == tag) return &r;
    return nullptr;
  }

  void MapJpegThumbnail(const TExifEntryRecord& r) {
    uint32_t offset = 0, length = 0;
    uint8_t width = 4, lengthWidth = 4;
    if (!FirstOffset(r, segment_.motorola, offset, width) || offset == 0) return;
    if (!Inside(offset, 1)) return Damage(map_, exif::kDamageBounds);
    map_.offsetFields.push_back({Pos(r) + 8, segment_.motorola, width});
    const TExifEntryRecord* size = Find(exif::kIfd1, exif::tiff::kJpegLength);
    if (size && FirstOffset(*size, segment_.motorola, length, lengthWidth))
      map_.thumbnail.push_back({offset, offset + length});
  }

  // The offsets of the strips of an uncompressed thumbnail, one per strip,
  // in the entry or in its out-of-line value.
  void MapStrips(const TExifEntryRecord& r, const exif::TSegmentEntry& e) {
    uint32_t first = 0;
    uint8_t width = 4;
    if (!FirstOffset(r, segment_.motorola, first, width)) return;
    const uint64_t fields = e.valueSize > 0 ? e.valueAt : e.entry + 8;
    const TExifEntryRecord* counts = Find(exif::kIfd1, exif::tiff::kStripByteCounts);
    for (uint32_t i = 0; i < r.count; ++i) {
      const exif::TOffsetField field{fields + uint64_t(i) * width, segment_.motorola, width};
      const uint32_t offset = field.Load(segment_.Tiff());
      if (offset == 0) continue;
      if (!Inside(offset, 1)) return Damage(map_, exif::kDamageBounds);
      map_.offsetFields.push_back(field);
      map_.thumbnail.push_back({offset, offset + StripSize(counts, i)});
    }
  }

  uint64_t StripSize(const TExifEntryRecord* counts, uint32_t i) const {
    uint32_t first = 0;
    uint8_t width = 4;
    if (!counts || i >= counts->count || !FirstOffset(*counts, segment_.motorola, first, width))
      return 1;
    const uint64_t size = uint64_t(counts->count) * width;
    const uint64_t at = size > 4 ? counts->value : Pos(*counts) + 8;
    if (!Inside(at, size)) return 1;
    const exif::TOffsetField count{at + uint64_t(i) * width, segment_.motorola, width};
    return count.Load(segment_.Tiff());
  }

  // Maker-note values stay where they are; what they name is fixed.
  void MapMakerEntry(const TExifEntryRecord& r, exif::TSegmentEntry& e) {
    if (IsMakerIfdPointer(r)) {
      uint32_t offset = 0;
      uint8_t width = 4;
      if (FirstOffset(r, noteMotorola_, offset, width))
        NameIfd(uint32_t(offset + r.offsetBase));
      return;
    }
    if (r.type > exif::kTypeDouble) return Damage(map_, exif::kDamageMakerType);
    const uint64_t size = uint64_t(r.count) * exif::TypeSize(r.type);
    if (size <= 4) return;
    // Offsets are 32 bits; a base may take them down as well as up.
    e.valueAt = uint32_t(r.value + r.offsetBase);
    e.valueSize = size;
    map_.named.push_back({e.valueAt, e.valueAt + size});
    if (!Inside(e.valueAt, size)) Damage(map_, exif::kDamageMakerBounds);
  }

  // An IFD a pointer leads to: its entry count, entries and link, as far as
  // they can be read; the count and link alone where it lies outside.
  void NameIfd(uint64_t at) {
    uint64_t size = 6;
    if (Inside(at, 2)) size = 6 + 12 * uint64_t(exif::LoadU16(segment_.Tiff() + at, noteMotorola_));
    map_.named.push_back({at, at + size});
  }

  const exif::TSegment& segment_;
  const uint64_t size_;
  const bool noteMotorola_;
  const std::vector<TExifEntryRecord>* records_ = nullptr;
  bool hasNote_ = false;
  exif::TSegmentMap map_;
};

}  // namespace

namespace exif {

const TSegmentIfd* TSegmentMap::FindIfd(uint8_t kind) const {
  for (const TSegmentIfd& ifd : ifds)
    if (ifd.kind == kind) return &ifd;
  return nullptr;
}

const TSegmentEntry* TSegmentMap::FindEntry(uint8_t kind, uint16_t tag) const {
  for (const TSegmentEntry& e : entries)
    if (e.kind == kind && e.tag == tag) return &e;
  return nullptr;
}

const TSegmentIfd* TSegmentMap::IfdOf(const TSegmentEntry& e) const {
  for (const TSegmentIfd& ifd : ifds)
    if (ifd.kind == e.kind && e.entry >= ifd.head + 2 && e.entry < ifd.EntriesEnd()) return &ifd;
  return nullptr;
}

uint32_t TOffsetField::Load(const uint8_t* tiff) const {
  return width == 2 ? LoadU16(tiff + at, motorola) : LoadU32(tiff + at, motorola);
}

bool TOffsetField::Store(uint8_t* tiff, uint64_t value) const {
  if (value > (width == 2 ? 0xFFFFu : 0xFFFFFFFFu)) return false;
  if (width == 2) StoreU16(tiff + at, uint16_t(value), motorola);
  else StoreU32(tiff + at, uint32_t(value), motorola);
  return true;
}

bool LoadSegment(const std::string& path, TSegment& segment) {
  std::FILE* file = platform::OpenReadStream(path);
  if (!file) return false;
  uint8_t head[16 + kApp0Size] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  size_t shift = 0;
  bool ok = got >= 16 && head[0] == 0xFF && head[1] == 0xD8;
  if (ok && !HeaderAt(head + 2)) {
    ok = got >= 16 + kApp0Size && head[2] == 0xFF && head[3] == 0xE0 && head[4] == 0 &&
         head[5] == kApp0Size - 2 && HeaderAt(head + 20);
    shift = kApp0Size;
  }
  if (ok) {
    const uint64_t length = uint64_t(head[4 + shift]) << 8 | head[5 + shift];
    ok = length >= 16;
    segment.bytes.resize(length + 4 + shift);
    segment.tiffStart = 12 + shift;
    segment.motorola = head[12 + shift] == 'M';
    ok = ok && std::fseek(file, 0, SEEK_SET) == 0 &&
         std::fread(segment.bytes.data(), 1, segment.bytes.size(), file) == segment.bytes.size();
  }
  std::fclose(file);
  return ok;
}

bool SaveSegment(const std::string& path, TSegment& segment) {
  const uint64_t length = segment.bytes.size() - segment.tiffStart + 8;
  if (length > kMaxApp1Length) return false;
  const size_t at = segment.tiffStart - 8;
  segment.bytes[at] = uint8_t(length >> 8);
  segment.bytes[at + 1] = uint8_t(length);
  const int fd = platform::CreateFile(path);
  if (fd < 0) return false;
  int error = 0;
  const int64_t size = int64_t(segment.bytes.size());
  const bool written = platform::WriteFile(fd, segment.bytes.data(), size, error) == size;
  return platform::CloseFile(fd) && written;
}

TSegmentMap MapSegment(const std::string& path, const TSegment& segment) {
  TExifReader reader;
  if (!reader.ReadFromFile(path)) {
    TSegmentMap map;
    map.damage = kDamageBounds;
    return map;
  }
  return Mapper(segment, reader.MakerNoteMotorola()).Map(RecordsOf(reader));
}

uint64_t ShiftOffset(const std::vector<TSegmentEdit>& edits, uint64_t offset) {
  int64_t delta = 0;
  for (const TSegmentEdit& e : edits) {
    if (offset < e.at) break;
    if (offset < e.at + e.remove) return uint64_t(int64_t(e.at) + delta);
    delta += int64_t(e.insert.size()) - int64_t(e.remove);
  }
  return uint64_t(int64_t(offset) + delta);
}

bool ApplyEdits(TSegment& segment, const TSegmentMap& map, const std::vector<TSegmentEdit>& edits) {
  const uint64_t oldSize = segment.TiffSize();
  for (const TSegmentEdit& e : edits) {
    const bool appended = e.at == oldSize && e.remove == 0;
    if (e.at < map.fixedEnd && !appended) return false;
  }
  const uint8_t* old = segment.Tiff();
  std::vector<uint8_t> tiff;
  tiff.reserve(oldSize + 1024);
  uint64_t from = 0;
  for (const TSegmentEdit& e : edits) {
    tiff.insert(tiff.end(), old + from, old + e.at);
    tiff.insert(tiff.end(), e.insert.begin(), e.insert.end());
    from = e.at + e.remove;
  }
  tiff.insert(tiff.end(), old + from, old + oldSize);

  for (const TOffsetField& field : map.offsetFields) {
    const bool removed = std::any_of(edits.begin(), edits.end(), [&field](const TSegmentEdit& e) {
      return field.at + field.width > e.at && field.at < e.at + e.remove;
    });
    if (removed) continue;
    const uint32_t value = field.Load(old);
    if (value == 0) continue;
    TOffsetField moved = field;
    moved.at = ShiftOffset(edits, field.at);
    if (!moved.Store(tiff.data(), ShiftOffset(edits, value))) return false;
  }
  segment.bytes.resize(segment.tiffStart);
  segment.bytes.insert(segment.bytes.end(), tiff.begin(), tiff.end());
  return true;
}

}  // namespace exif
