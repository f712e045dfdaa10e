// Inserting and deleting entries of a segment file.
#include <algorithm>
#include <map>

#include "metadata/exif.h"
#include "metadata/exifBytes.h"
#include "metadata/exifSegment.h"
#include "metadata/exifSegmentMap.h"
#include "metadata/exifValue.h"

namespace {

using exif::TByteRange;
using exif::TSegment;
using exif::TSegmentEdit;
using exif::TSegmentEntry;
using exif::TSegmentIfd;
using exif::TSegmentMap;

bool IsMakerKind(uint8_t kind) { return kind >= exif::kMakerNote && kind < exif::kGpsIfd; }

// An IFD whose entry list lies where nothing may move is rewritten in
// place when it shrinks, and moved behind the fixed part when it grows.
bool Pinned(const TSegmentMap& map, const TSegmentIfd& ifd) { return ifd.head < map.fixedEnd; }

// Where an entry of the tag goes so that the IFD stays sorted by tag.
uint64_t SortedPlace(const TSegmentMap& map, const TSegmentIfd& ifd, uint16_t tag) {
  uint64_t place = ifd.EntriesEnd();
  for (const TSegmentEntry& e : map.entries)
    if (map.IfdOf(e) == &ifd && e.tag > tag) place = std::min(place, e.entry);
  return place;
}

bool SetEntryCount(TSegment& segment, const std::vector<TSegmentEdit>& edits,
                   const TSegmentIfd& ifd, int64_t count) {
  if (count < 0 || count > 0xFFFF) return false;
  exif::StoreU16(segment.Tiff() + exif::ShiftOffset(edits, ifd.head), uint16_t(count),
                 segment.motorola);
  return true;
}

// The byte ranges that other parts of the segment use.
std::vector<TByteRange> RangesInUse(const TSegment& segment, const TSegmentMap& map,
                                    const TSegmentEntry& except) {
  std::vector<TByteRange> used(map.named);
  used.insert(used.end(), map.thumbnail.begin(), map.thumbnail.end());
  for (const TSegmentIfd& ifd : map.ifds) used.push_back({ifd.head, ifd.End()});
  for (const TSegmentEntry& e : map.entries)
    if (e.entry != except.entry && e.valueSize > 0) used.push_back({e.valueAt, e.valueAt + e.valueSize});
  for (const exif::TOffsetField& field : map.offsetFields) {
    if (field.at == except.entry + 8) continue;
    const uint64_t target = field.Load(segment.Tiff());
    used.push_back({target, target + 1});
  }
  return used;
}

// How many bytes of the deleted entry's value can go: none when anything
// else uses them; an odd-sized value takes its zero pad byte along.
uint64_t RemovableValue(const TSegment& segment, const TSegmentMap& map, const TSegmentEntry& e) {
  if (e.valueSize == 0) return 0;
  const std::vector<TByteRange> used = RangesInUse(segment, map, e);
  const auto free = [&used](uint64_t a, uint64_t b) {
    return std::none_of(used.begin(), used.end(),
                        [a, b](const TByteRange& r) { return r.Overlaps(a, b); });
  };
  const uint64_t end = e.valueAt + e.valueSize;
  if (!free(e.valueAt, end)) return 0;
  const bool pad = (e.valueSize & 1) && end < segment.TiffSize() && segment.Tiff()[end] == 0 &&
                   free(end, end + 1);
  return e.valueSize + (pad ? 1 : 0);
}

// Where new bytes go: in front of IFD1 (at an even offset) when nothing
// fixed stands there or behind it; else behind the TIFF data, past every
// place a pointer names there that they would cover.
struct DataPlace {
  uint64_t at = 0;     // where the bytes are inserted
  uint64_t start = 0;  // where the new data begins, behind zero padding
};

DataPlace PlaceData(const TSegment& segment, const TSegmentMap& map, const TSegmentIfd& ifd,
                    bool relocate, uint64_t size) {
  const TSegmentIfd* ifd1 = map.FindIfd(exif::kIfd1);
  if (ifd1 && ifd1->head >= map.fixedEnd && (relocate || ifd1->head >= ifd.EntriesEnd()))
    return {ifd1->head, ifd1->head + (ifd1->head & 1)};
  const uint64_t end = segment.TiffSize();
  uint64_t start = end + (end & 1);
  for (bool moved = true; moved;) {
    moved = false;
    for (const TByteRange& r : map.named) {
      if (!r.Overlaps(start, start + size)) continue;
      start = r.to + (r.to & 1);
      moved = true;
    }
  }
  return {end, start};
}

// A new entry of the receiving IFD, by tag.
struct NewEntry {
  uint16_t tag;
  uint8_t bytes[12];
};

// What a block puts into the segment: the entries of the receiving IFD,
// and the new bytes (a new IFD, or the values of the entries), made for
// the TIFF offset at.
struct NewData {
  std::vector<NewEntry> entries;
  std::vector<uint8_t> bytes;
};

NewData MakeNewData(const TExifDataBlock& block, bool motorola, uint64_t at) {
  NewData data;
  if (block.IsOwnIfd()) {
    NewEntry pointer{block.PointerTag(), {}};
    block.SavePointerEntry(motorola, uint32_t(at), pointer.bytes);
    data.entries.push_back(pointer);
    data.bytes = block.SaveIfd(motorola, uint32_t(at));
    return data;
  }
  std::vector<size_t> order(block.Fields().size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&block](size_t a, size_t b) {
    return block.Fields()[a].tag < block.Fields()[b].tag;
  });
  for (const size_t i : order) {
    NewEntry entry{block.Fields()[i].tag, {}};
    std::vector<uint8_t> value;
    block.SaveEntry(i, motorola, uint32_t(at + data.bytes.size()), entry.bytes, value);
    data.entries.push_back(entry);
    data.bytes.insert(data.bytes.end(), value.begin(), value.end());
  }
  return data;
}

// The IFD moved to at: its entries with the new ones among them by tag, and
// its link. Its own offsets were moved along with the data already.
void WriteMovedIfd(TSegment& segment, const TSegmentIfd& ifd, const std::vector<NewEntry>& added,
                   uint64_t at) {
  uint8_t* tiff = segment.Tiff();
  const bool motorola = segment.motorola;
  std::vector<uint8_t> out(2);
  exif::StoreU16(out.data(), uint16_t(ifd.count + added.size()), motorola);
  size_t next = 0;
  for (uint16_t i = 0; i <= ifd.count; ++i) {
    const uint8_t* old = tiff + ifd.head + 2 + 12 * uint64_t(i);
    const bool link = i == ifd.count;
    for (; next < added.size() && (link || added[next].tag < exif::LoadU16(old, motorola)); ++next)
      out.insert(out.end(), added[next].bytes, added[next].bytes + 12);
    out.insert(out.end(), old, old + (link ? 4 : 12));
  }
  std::copy(out.begin(), out.end(), tiff + at);
}

// Points the pointer entry that led nowhere at the new IFD.
void TakePointer(TSegment& segment, const TSegmentEntry& pointer, uint64_t at) {
  uint8_t* field = segment.Tiff() + pointer.entry;
  exif::StoreU16(field + 2, exif::kTypeLong, segment.motorola);
  exif::StoreU32(field + 4, 1, segment.motorola);
  exif::StoreU32(field + 8, uint32_t(at), segment.motorola);
}

bool InsertEntries(TSegment& segment, const TSegmentMap& map, const TExifDataBlock& block) {
  const TSegmentIfd* ifd = map.FindIfd(block.Kind());
  if (!ifd) return false;
  // A new IFD takes the pointer entry of its tag that leads nowhere.
  const TSegmentEntry* reused =
      block.IsOwnIfd() ? map.FindEntry(ifd->kind, block.PointerTag()) : nullptr;
  if (reused && map.IfdOf(*reused) != ifd) reused = nullptr;
  const size_t added = reused ? 0 : block.IsOwnIfd() ? 1 : block.Fields().size();
  const bool relocate = Pinned(map, *ifd) && added > 0;
  if (relocate && (ifd->parent.at == 0 || ifd->count + added > 0xFFFF)) return false;

  // The new bytes: the moved IFD, then the new IFD or the new values. New
  // entries in the IFD where it stands lie in front of them.
  const uint64_t tableSize = relocate ? ifd->End() - ifd->head + 12 * added : 0;
  const uint64_t size = tableSize + MakeNewData(block, segment.motorola, 0).bytes.size();
  const DataPlace place = PlaceData(segment, map, *ifd, relocate, size);
  const uint64_t start = place.start + (relocate ? 0 : 12 * added);
  if (start + size > exif::kMaxTiffSize) return false;
  const NewData data = MakeNewData(block, segment.motorola, start + tableSize);

  std::map<uint64_t, std::vector<uint8_t>> inserts;
  if (!reused && !relocate)
    for (const NewEntry& e : data.entries) {
      std::vector<uint8_t>& slot = inserts[SortedPlace(map, *ifd, e.tag)];
      slot.insert(slot.end(), e.bytes, e.bytes + 12);
    }
  std::vector<uint8_t>& bytes = inserts[place.at];
  bytes.resize(place.start - place.at + tableSize);
  bytes.insert(bytes.end(), data.bytes.begin(), data.bytes.end());
  std::vector<TSegmentEdit> edits;
  for (const auto& [at, insert] : inserts) edits.push_back({at, 0, insert});
  if (!exif::ApplyEdits(segment, map, edits)) return false;

  if (reused) {
    TakePointer(segment, *reused, start);
    return true;
  }
  if (!relocate) return SetEntryCount(segment, edits, *ifd, int64_t(ifd->count + added));
  WriteMovedIfd(segment, *ifd, data.entries, start);
  exif::TOffsetField parent = ifd->parent;
  parent.at = exif::ShiftOffset(edits, parent.at);
  return parent.Store(segment.Tiff(), start);
}

// Gives the entry of the block's one field its new value: in the entry, in
// the old value's place when it fits there and nothing else uses it, else
// with the new data. Old value bytes nothing else uses go, or are blanked
// where nothing may move.
bool ReplaceEntry(TSegment& segment, const TSegmentMap& map, const TExifDataBlock& block,
                  const TSegmentEntry& old) {
  const TSegmentIfd* ifd = map.IfdOf(old);
  if (!ifd) return false;
  const bool motorola = segment.motorola;
  const uint64_t free = RemovableValue(segment, map, old);
  const uint64_t size = MakeNewData(block, motorola, 0).bytes.size();
  const bool inPlace = size > 0 && size <= free;
  const bool oldGoes = !inPlace && free > 0 && old.valueAt >= map.fixedEnd;
  std::vector<TSegmentEdit> edits;
  if (oldGoes) edits.push_back({old.valueAt, free, {}});
  uint64_t at = old.valueAt;
  DataPlace place;
  if (size > 0 && !inPlace) {
    place = PlaceData(segment, map, *ifd, true, size);
    at = place.start - (oldGoes && old.valueAt < place.at ? free : 0);
  }
  if (at + size > exif::kMaxTiffSize) return false;
  const NewData data = MakeNewData(block, motorola, at);
  if (size > 0 && !inPlace) {
    std::vector<uint8_t> bytes(place.start - place.at);
    bytes.insert(bytes.end(), data.bytes.begin(), data.bytes.end());
    edits.push_back({place.at, 0, bytes});
  }
  std::sort(edits.begin(), edits.end(),
            [](const TSegmentEdit& a, const TSegmentEdit& b) { return a.at < b.at; });
  if (!exif::ApplyEdits(segment, map, edits)) return false;
  uint8_t* tiff = segment.Tiff();
  uint8_t* entry = tiff + exif::ShiftOffset(edits, old.entry);
  std::copy_n(data.entries[0].bytes, 12, entry);
  if (inPlace) std::copy(data.bytes.begin(), data.bytes.end(), tiff + old.valueAt);
  // Bytes of undefined meaning keep their whole place, NULs behind them, as
  // cameras write a comment: a longer one fits there later.
  if (inPlace && block.Fields()[0].type == exif::kTypeUndefined)
    exif::StoreU32(entry + 4, uint32_t(free), motorola);
  if (inPlace || (free > 0 && !oldGoes))
    std::fill(tiff + old.valueAt + (inPlace ? size : 0), tiff + old.valueAt + free, 0);
  return true;
}

}  // namespace

namespace exif {

bool FindTagInSegment(const std::string& segmentFile, uint8_t kind, uint16_t tag, int& damage,
                      uint32_t& valueSize, uint32_t& valueOffset, uint32_t& entryOffset) {
  damage = kDamageBounds;
  valueSize = valueOffset = entryOffset = 0;
  TSegment segment;
  if (!LoadSegment(segmentFile, segment)) return false;
  const TSegmentMap map = MapSegment(segmentFile, segment);
  damage = map.damage;
  const TSegmentEntry* e = map.FindEntry(kind, tag);
  if (!e) return false;
  valueSize = uint32_t(e->valueSize);
  valueOffset = uint32_t(e->valueAt);
  entryOffset = uint32_t(e->entry);
  return true;
}

bool InsertDataBlockInSegment(const std::string& segmentFile, const TExifDataBlock& block) {
  if (block.Fields().empty()) return false;
  TSegment segment;
  if (!LoadSegment(segmentFile, segment)) return false;
  const TSegmentMap map = MapSegment(segmentFile, segment);
  if (map.damage > kDamageMakerType) return false;
  if (block.IsOwnIfd() && map.FindIfd(block.EntryKind())) return false;
  return InsertEntries(segment, map, block) && SaveSegment(segmentFile, segment);
}

bool DeleteTagFromSegment(const std::string& segmentFile, uint8_t kind, uint16_t tag) {
  if (IsMakerKind(kind)) return false;
  TSegment segment;
  if (!LoadSegment(segmentFile, segment)) return false;
  const TSegmentMap map = MapSegment(segmentFile, segment);
  const TSegmentEntry* e = map.FindEntry(kind, tag);
  if (!e || map.damage > kDamageMakerType) return false;
  const TSegmentIfd* ifd = map.IfdOf(*e);
  if (!ifd) return false;
  const uint64_t valueBytes = RemovableValue(segment, map, *e);
  const bool valueGoes = valueBytes > 0 && e->valueAt >= map.fixedEnd;
  const bool pinned = Pinned(map, *ifd);
  std::vector<TSegmentEdit> edits;
  if (!pinned) edits.push_back({e->entry, 12, {}});
  if (valueGoes) edits.push_back({e->valueAt, valueBytes, {}});
  std::sort(edits.begin(), edits.end(),
            [](const TSegmentEdit& a, const TSegmentEdit& b) { return a.at < b.at; });
  if (!ApplyEdits(segment, map, edits)) return false;
  // What stands in the fixed part stays where it is: the value is blanked,
  // and the entries behind the deleted one move up within their list.
  uint8_t* tiff = segment.Tiff();
  if (valueBytes > 0 && !valueGoes) std::fill_n(tiff + e->valueAt, valueBytes, 0);
  if (pinned) {
    std::copy(tiff + e->entry + 12, tiff + ifd->End(), tiff + e->entry);
    std::fill_n(tiff + ifd->End() - 12, 12, 0);
  }
  return SetEntryCount(segment, edits, *ifd, int64_t(ifd->count) - 1) &&
         SaveSegment(segmentFile, segment);
}

bool WriteBlockIntoSegment(const std::string& segmentFile, const TExifDataBlock& block) {
  if (block.Fields().empty()) return false;
  TSegment segment;
  if (!LoadSegment(segmentFile, segment)) return false;
  const TSegmentMap map = MapSegment(segmentFile, segment);
  if (block.IsOwnIfd() && !map.FindIfd(block.EntryKind()))
    return InsertDataBlockInSegment(segmentFile, block);
  const TExifDataBlock merged = block.AsMerge();
  if (!map.FindIfd(merged.Kind())) return InsertDataBlockInSegment(segmentFile, merged.AsNewIfd());
  for (size_t i = 0; i < merged.Fields().size(); ++i) {
    TSegment now;
    if (!LoadSegment(segmentFile, now)) return false;
    const TSegmentMap nowMap = MapSegment(segmentFile, now);
    if (nowMap.damage > kDamageMakerType) return false;
    const TSegmentEntry* old = nowMap.FindEntry(merged.Kind(), merged.Fields()[i].tag);
    if (old && IsMakerKind(merged.Kind()) && nowMap.damage != kDamageNone) return false;
    const TExifDataBlock one = merged.SingleField(i);
    const bool done = old ? ReplaceEntry(now, nowMap, one, *old) : InsertEntries(now, nowMap, one);
    if (!done || !SaveSegment(segmentFile, now)) return false;
  }
  return true;
}

}  // namespace exif
