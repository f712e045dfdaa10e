/*
 * Reads a JPEG's EXIF APP1 segment into head_ and walks its IFDs. Each entry becomes a display row
 * and typed values in values_, and on full reads also a raw record in records_. Standard and maker
 * rows keep their keys, names and texts lists aligned by index. head_ runs from the file's start
 * to the segment's end, with zeros before the segment, so file positions index it directly and
 * every read is bounded by InSegment. ReadFromFile finds the segment with stdio seeks.
 * ReadPictureInfo reads the first 4096 bytes once and decodes only the date and comment tags. Both
 * finish with FixDisplayOrder and SetDateTexts. The setters after that only store new values and
 * raise changed flags.
 */
#include "metadata/exif.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/StrFunc.h"
#include "metadata/exifExtract.h"
#include "metadata/exifFormat.h"
#include "metadata/exifSegmentPlace.h"
#include "metadata/exifText.h"
#include "metadata/exifValue.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

namespace {

// SOI, APP1 marker, length, "Exif\0\0", TIFF byte order and magic.
constexpr size_t kHeaderSize = 20;
// What a list of photos reads of each at once.
constexpr size_t kAtOnce = 4096;

// The offsets are within the joined 20 bytes: SOI and the APP1 marker at 0, the length at 4 (not
// checked), the Exif identifier at 6, and the TIFF byte order with its magic at 12.
bool HeaderPasses(const uint8_t* h) {
  static constexpr uint8_t kStart[] = {0xFF, 0xD8, 0xFF, 0xE1};
  static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  static constexpr uint8_t kIntel[] = {'I', 'I', 0x2A, 0};
  static constexpr uint8_t kMotorola[] = {'M', 'M', 0, 0x2A};
  return std::memcmp(h, kStart, 4) == 0 && std::memcmp(h + 6, kExif, 6) == 0 &&
         (std::memcmp(h + 12, kIntel, 4) == 0 || std::memcmp(h + 12, kMotorola, 4) == 0);
}

// One bit per pointer tag: each is followed at most once per read, so a file
// that repeats a pointer cannot multiply the work.
uint32_t PointerBit(uint16_t tag) {
  // Each kind gets a distinct bit, so followed_ remembers all four in one word. Any other tag
  // gives 0.
  switch (tag) {
    case exif::kTagExifPointer: return 1;
    case exif::kTagInteropPointer: return 2;
    case exif::kTagMakerNote: return 4;
    case exif::kTagGpsPointer: return 8;
    default: return 0;
  }
}

// The pointers to the Exif, Interoperability and GPS IFDs, in the IFDs that
// hold them.
bool IsIfdPointer(uint8_t kind, uint16_t tag) {
  // A pointer tag found in any other IFD is not followed; it is decoded as an ordinary value.
  return (kind == exif::kIfd0 && (tag == exif::kTagExifPointer || tag == exif::kTagGpsPointer)) ||
         (kind == exif::kExifIfd && tag == exif::kTagInteropPointer);
}

bool IsWholeNumberType(uint32_t type) {
  switch (type) {
    case exif::kTypeByte: case exif::kTypeShort: case exif::kTypeLong:
    case exif::kTypeSByte: case exif::kTypeSShort: case exif::kTypeSLong:
      return true;
    default:
      return false;
  }
}

// Some phones store the GPS position and altitude as signed rationals. When
// no part of them is negative they mean what the unsigned ones mean.
bool ReadsAsUnsigned(uint16_t gpsTag, const TExifValueView& v) {
  if (gpsTag != exif::gps::kLatitude && gpsTag != exif::gps::kLongitude &&
      gpsTag != exif::gps::kAltitude)
    return false;
  if (v.type != exif::kTypeSRational) return false;
  // Each numerator and denominator is read as signed 32-bit. A single negative part keeps the
  // signed type.
  for (uint32_t i = 0; i < v.count; ++i)
    if (int32_t(v.Num(i)) < 0 || int32_t(v.Den(i)) < 0) return false;
  return true;
}

// The tags a list of photos needs: the dates, the comment and the way to
// them.
bool IsPictureInfoTag(uint8_t kind, uint16_t tag) {
  return (kind == exif::kIfd0 && (tag == exif::tiff::kDateTime || tag == exif::kTagExifPointer)) ||
         (kind == exif::kExifIfd &&
          (tag == exif::photo::kDateTimeOriginal || tag == exif::photo::kDateTimeDigitized ||
           tag == exif::photo::kSubSecTime || tag == exif::photo::kSubSecTimeOriginal ||
           tag == exif::photo::kUserComment));
}

// Tags that are walked but get no display row. The maker tags among them
// have no names.
struct SilentTag {
  uint8_t kind;
  uint16_t tag;
};
constexpr SilentTag kSilentTags[] = {
    {exif::kIfd1, exif::tiff::kStripOffsets},
    {exif::kIfd1, exif::tiff::kRowsPerStrip},
    {exif::kIfd1, exif::tiff::kStripByteCounts},
    {exif::kExifIfd, exif::photo::kFileSource},
    {exif::kExifIfd, exif::photo::kSceneType},
    {exif::kExifIfd, exif::photo::kCfaPattern},
    {exif::kCanonIfd, 0},    {exif::kCanonIfd, 2},   {exif::kCanonIfd, 3},
    {exif::kCanonIfd, 10},   {exif::kCanonIfd, 13},  {exif::kCanonIfd, 15},
    {exif::kCanonIfd, 16},   {exif::kNikon1Ifd, 2},  {exif::kNikon1Ifd, 9},
    {exif::kNikon1Ifd, 3840}, {exif::kNikon2Ifd, 1}, {exif::kNikon2Ifd, 10},
    {exif::kNikon2Ifd, 16},  {exif::kCasioIfd, 0},
};

bool IsSilentTag(uint8_t kind, uint16_t tag) {
  return std::any_of(std::begin(kSilentTags), std::end(kSilentTags),
                     [&](const SilentTag& s) { return s.kind == kind && s.tag == tag; });
}

// Moves a row of the three lists from one index to another; a target past
// the end puts the row last.
void MoveRow(TExifRows& rows, int from, int to) {
  // A missing row (-1 from IndexOfKey) or a move of fewer than two places does nothing.
  if (from < 0 || to < 0 || std::abs(from - to) < 2) return;
  for (auto* list : {&rows.keys, &rows.names, &rows.texts}) {
    // The index is applied after the erase, so a move downwards lands past the row that stood at
    // the target. Moving row 2 of A..G to 5 gives A B D E F C G.
    std::string item = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    const size_t at = std::min(static_cast<size_t>(to), list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  }
}

int IndexOfKey(const TExifRows& rows, std::string_view key) {
  const auto it = std::find(rows.keys.begin(), rows.keys.end(), key);
  return it == rows.keys.end() ? -1 : int(it - rows.keys.begin());
}

// Make words of GetMakerId, in the order they are tried.
struct MakerWord {
  const char* word;
  uint8_t number;
};
constexpr MakerWord kMakerWords[] = {
    {"OLYMP", 1},    {"CANON", 2},     {"NIKON", 3},   {"CASIO", 5},     {"FUJIFILM", 6},
    {"KODAK", 7},    {"PANASONIC", 8}, {"MINOLTA", 9}, {"HEWLETT", 10},  {"SONY", 11},
    {"EPSON", 12},   {"KONICA", 13},   {"TOSHIBA", 14}, {"SAMSUNG", 15}, {"PENTAX", 16},
    {"RICOH", 17},   {"KYOCERA", 18},  {"AGFA", 19},   {"SIPIX", 20},    {"LGE", 21},
    {"NOKIA", 22},   {"MICROSOFT", 23},
};

}  // namespace

TExifReader::TExifReader() : records_(sizeof(TExifEntryRecord)) { Clear(); }

TExifReader::~TExifReader() = default;

void TExifReader::Clear() {
  // kNothingRead marks a reader with no accepted header. SetUpHead replaces it with 0, and HasExif
  // and ThumbnailBytes test for it.
  makerNumber_ = exif::kNothingRead;
  makerNoteParsed_ = false;
  makerMotorola_ = false;
  fileName_.clear();
  app1Length_ = 0;
  byteOrder_ = exif::kIntelOrder;
  records_.Clear();
  values_ = TExifValues{};
  standard_ = TExifRows{};
  maker_ = TExifRows{};
  head_.clear();
  motorola_ = false;
  offsetBase_ = 0;
  followed_ = 0;
}

bool TExifReader::HasExif() const {
  return app1Length_ > 0 && makerNumber_ != exif::kNothingRead;
}

bool TExifReader::ReadFromFile(const std::string& fileName) {
  Clear();
  if (fileName.empty()) return false;
  bool ok = false;
  if (std::FILE* file = platform::OpenReadStream(fileName)) {
    // The reads below are few and large; stdio's own buffer would only copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    fileName_ = fileName;
    ok = ReadHead(file);
    std::fclose(file);
  }
  // This runs even when no header passed. The date rows are then missing, so SetDateTexts sets all
  // three dates to the no-date value.
  FixDisplayOrder();
  SetDateTexts();
  return ok;
}

// A list of photos reads thousands of them: their first bytes in one read
// hold the whole segment of most, without a seek.
bool TExifReader::ReadPictureInfo(const std::string& fileName) {
  Clear();
  if (fileName.empty()) return false;
  // Clear does not touch this flag. It stays set through a fallback to ReadFromFile and is reset
  // on the way out, so later reads walk every tag.
  pictureInfoOnly_ = true;
  bool ok = false;
  bool told = false;
  const int fd = platform::OpenFile(fileName, platform::OpenAccess::Read);
  if (fd >= 0) {
    fileName_ = fileName;
    told = ReadHeadAtOnce(fd, ok);
    platform::CloseFile(fd);
  }
  // A false return from ReadHeadAtOnce means the first bytes could not settle the matter.
  // ReadFromFile then seeks the segment, still limited to the picture-info tags.
  if (fd >= 0 && !told) {
    Clear();
    ok = ReadFromFile(fileName);
  } else {
    FixDisplayOrder();
    SetDateTexts();
  }
  pictureInfoOnly_ = false;
  return ok;
}

bool TExifReader::ReadHeadAtOnce(int fd, bool& ok) {
  std::vector<uint8_t> first(kAtOnce);
  const int64_t read = platform::ReadFile(fd, first.data(), int64_t(first.size()));
  const size_t got = read > 0 ? size_t(read) : 0;
  // A short read means the whole file is in the buffer, so a segment that is missing or cut off
  // cannot be completed by reading more.
  const bool wholeFile = got < first.size();
  first.resize(got);
  exif::TApp1Place app1;
  const std::string_view view(reinterpret_cast<const char*>(first.data()), got);
  const exif::TApp1Search search = exif::FindExifApp1InHead(view, wholeFile, app1);
  // app1.at is the APP1 marker's position. The 18 header bytes that follow the joined SOI must all
  // lie within what was read.
  const bool headerHere = search == exif::TApp1Search::Found && app1.at + kHeaderSize - 2 <= got;
  if (search == exif::TApp1Search::BeyondHead || (search == exif::TApp1Search::Found &&
                                                  !headerHere && !wholeFile))
    return false;
  // The SOI is supplied here, so HeaderPasses sees the same layout wherever the APP1 stands among
  // the leading segments.
  uint8_t joined[kHeaderSize] = {0xFF, 0xD8};
  if (headerHere) std::memcpy(joined + 2, first.data() + app1.at, kHeaderSize - 2);
  ok = headerHere && HeaderPasses(joined);
  // A file with no acceptable header is settled here, with true returned and ok false, so no
  // second read is made.
  if (!ok) return true;
  const uint32_t ifd0 = SetUpHead(joined, app1);
  head_ = std::move(first);
  // The bytes before the segment are zeroed to match ReadHead's layout.
  std::fill_n(head_.begin(), app1.at, 0);
  head_.resize(app1.End());
  if (app1.End() > got) {
    // The rest of the segment is read on from where the first read stopped. A short or failed read
    // leaves head_ ending at what was actually read, and InSegment keeps the walk inside that.
    const int64_t more = wholeFile ? 0 : platform::ReadFile(fd, head_.data() + got, int64_t(app1.End() - got));
    head_.resize(got + size_t(std::max<int64_t>(more, 0)));
  }
  WalkIfd(exif::kIfd0, ifd0);
  values_.gpsValid = HasGPS() && IsGPSValid();
  return true;
}

uint32_t TExifReader::SetUpHead(const uint8_t* joined, const exif::TApp1Place& app1) {
  makerNumber_ = 0;
  motorola_ = joined[12] == 'M';
  byteOrder_ = motorola_ ? exif::kMotorolaOrder : exif::kIntelOrder;
  app1Length_ = uint16_t(app1.length);
  // FilePos adds 12, the distance from the file's start to the TIFF header when APP1 directly
  // follows SOI at position 2. tiffShift adds the distance by which this APP1 stands further in.
  values_.tiffShift = int32_t(app1.at - 2);
  // The IFD0 offset is the 32-bit word after the byte order and magic, read in the file's byte
  // order.
  return exif::LoadU32(joined + 16, motorola_);
}

// The header test sees the SOI joined to the EXIF APP1, wherever that stands
// among the leading segments.
bool TExifReader::ReadHead(std::FILE* file) {
  exif::TApp1Place app1;
  uint8_t joined[kHeaderSize] = {0xFF, 0xD8};
  if (!exif::FindExifApp1(file, app1) || std::fseek(file, long(app1.at), SEEK_SET) != 0 ||
      std::fread(joined + 2, 1, kHeaderSize - 2, file) != kHeaderSize - 2 || !HeaderPasses(joined))
    return false;
  const uint32_t ifd0 = SetUpHead(joined, app1);

  // Only the segment is read; the positions in front of it stay zero and are
  // never looked at.
  head_.assign(app1.at, 0);
  head_.resize(app1.End());
  // The read takes the 2 marker bytes plus the length, since the JPEG length field counts its own
  // two bytes. head_ is then cut to what actually arrived, so missing bytes do not read as zeros.
  const size_t got = std::fseek(file, long(app1.at), SEEK_SET) == 0
                         ? std::fread(head_.data() + app1.at, 1, 2 + app1.length, file)
                         : 0;
  head_.resize(app1.at + got);
  WalkIfd(exif::kIfd0, ifd0);
  values_.gpsValid = HasGPS() && IsGPSValid();
  return true;
}

bool TExifReader::InSegment(uint64_t pos, uint64_t size) const {
  // pos is checked first, so head_.size() - pos cannot wrap, and a large size cannot overflow a
  // sum.
  return pos <= head_.size() && size <= head_.size() - pos;
}

uint16_t TExifReader::U16At(uint64_t pos, bool motorola) const {
  return exif::LoadU16(head_.data() + pos, motorola);
}

uint32_t TExifReader::U32At(uint64_t pos, bool motorola) const {
  return exif::LoadU32(head_.data() + pos, motorola);
}

uint64_t TExifReader::FilePos(uint64_t tiffOffset) const {
  return tiffOffset + 12 + uint64_t(values_.tiffShift);
}

void TExifReader::AddRecord(const TExifEntryRecord& record) { records_.Add(&record); }

void TExifReader::WalkIfd(uint8_t kind, uint64_t tiffOffset) {
  const uint64_t pos = FilePos(tiffOffset);
  // If an IFD's count says its 12-byte entries run past the segment, the whole IFD is dropped.
  if (!InSegment(pos, 2)) return;
  const uint16_t count = U16At(pos, motorola_);
  const uint64_t entries = pos + 2;
  if (!InSegment(entries, 12 * uint64_t(count))) return;
  const uint64_t linkPos = entries + 12 * uint64_t(count);
  // A link word outside the segment counts as the end of the chain.
  const uint32_t next = InSegment(linkPos, 4) ? U32At(linkPos, motorola_) : 0;

  // Picture-info reads decode only the needed tags, add no records and never follow the next-IFD
  // link.
  if (pictureInfoOnly_) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t entry = entries + 12 * uint64_t(i);
      if (IsPictureInfoTag(kind, U16At(entry, motorola_))) DecodeEntry(kind, entry);
    }
    return;
  }
  // The IFD's head and link word are recorded before its entries. The link is split into its low
  // and high 16-bit halves.
  AddRecord({kind, kRecordHead, uint32_t(pos), 0, count, 0, 0, 0});
  AddRecord({kind, kRecordLink, uint32_t(linkPos), 0, uint16_t(next & 0xFFFF),
             uint16_t(next >> 16), 0, 0});
  for (uint32_t i = 0; i < count; ++i) DecodeEntry(kind, entries + 12 * uint64_t(i));

  if (next == 0) return;
  // Links are followed only from IFD0 to IFD1, and from IFD1 or the Exif IFD to kFurtherIfd. A
  // further IFD's own link ends the walk.
  if (kind == exif::kIfd0) {
    WalkIfd(exif::kIfd1, next);
  } else if (kind == exif::kIfd1 || kind == exif::kExifIfd) {
    WalkIfd(exif::kFurtherIfd, next);
  }
}

void TExifReader::DecodeEntry(uint8_t kind, uint64_t entryPos) {
  // WalkIfd has already checked that all 12 bytes of this entry lie in head_.
  const uint8_t* raw = head_.data() + entryPos;
  TExifDecodedEntry e;
  e.kind = kind;
  e.tag = exif::LoadU16(raw, motorola_);
  const uint16_t type = exif::LoadU16(raw + 2, motorola_);
  e.count = exif::LoadU32(raw + 4, motorola_);
  e.valueField = exif::LoadU32(raw + 8, motorola_);
  // fieldPos is the position of the entry's 4-byte value field, which holds values of up to 4
  // bytes directly.
  e.fieldPos = int64_t(entryPos + 8);
  if (!pictureInfoOnly_)
    AddRecord({kind, kRecordEntry, uint32_t(entryPos), uint32_t(offsetBase_), e.tag, type,
               e.count, e.valueField});
  // A silent tag keeps the record added above but gets neither a row nor a typed value.
  if (IsSilentTag(kind, e.tag)) return;

  const bool ifdPointer = IsIfdPointer(kind, e.tag);
  if (type == exif::kTypeAscii && !ifdPointer) {
    ReadAscii(e);
    AddRow(kind, e.tag, exif::FormatAscii(kind, e.tag, e.text));
  } else if (kind == exif::kExifIfd && e.tag == exif::kTagMakerNote) {
    // The maker note gets no row. Its size in bytes is count times the type's size, and 0 for an
    // unknown type.
    FollowMakerNote(e.valueField, uint64_t(e.count) * exif::TypeSize(type));
    return;
  } else {
    if (!ReadValue(type, e)) return;
    if (ifdPointer) {
      FollowIfdPointer(e.tag, e.value, entryPos);
      return;
    }
    // With the type changed to unsigned rational, these values format and extract like the
    // standard GPS ones.
    if (kind == exif::kGpsIfd && ReadsAsUnsigned(e.tag, e.value))
      e.value.type = exif::kTypeRational;
    AddRow(kind, e.tag, exif::FormatValue(kind, e.tag, e.value, hideUnnamed_));
  }
  // The typed values come from the decoded entry, never from its display text.
  exif::ExtractValue(e, values_);
}

void TExifReader::ReadAscii(TExifDecodedEntry& e) const {
  e.value.type = exif::kTypeAscii;
  const uint8_t* field = head_.data() + e.fieldPos;
  const bool printable = std::all_of(field, field + 4, [](uint8_t c) {
    return c == 0 || (c >= 32 && c <= 126);
  });
  // A text of up to 4 bytes sits in the field itself. A field holding any byte other than NUL or
  // printable ASCII is read as an offset instead, even for a short count.
  if (e.count <= 4 && printable) {
    e.text.assign(reinterpret_cast<const char*>(field), size_t(e.count));
  } else {
    // The whole text, as far as the segment holds it: a long description
    // must be readable to its end.
    uint64_t pos = 0;
    if (ValuePos(e.valueField, 0, pos)) {
      // ValuePos with size 0 checks only the start. The length is then cut to what head_ holds
      // after that start.
      const uint64_t length = std::min<uint64_t>(e.count, head_.size() - pos);
      e.text.assign(reinterpret_cast<const char*>(head_.data() + pos), size_t(length));
      e.value.pos = int64_t(pos);
    }
  }
  // The text ends at its first NUL; what follows is padding or the rest of
  // an older, longer value.
  e.text.resize(std::min(e.text.find('\0'), e.text.size()));
  exif::TrimRightBlanks(e.text);
  exif::CrLfToBlank(e.text);
}

bool TExifReader::ReadValue(uint16_t type, TExifDecodedEntry& e) const {
  TExifValueView& v = e.value;
  const uint32_t typeSize = exif::TypeSize(type);
  v.type = type;
  // A type of size 0 gives a view with no elements, which FollowIfdPointer rejects.
  v.count = typeSize ? e.count : 0;
  v.motorola = motorola_;
  const uint64_t size = uint64_t(e.count) * typeSize;
  // Values of 4 bytes or less are read from the field. A larger value must lie wholly within the
  // segment, or the entry is dropped.
  if (size <= 4) {
    v.data = head_.data() + e.fieldPos;
    return true;
  }
  uint64_t pos = 0;
  if (!ValuePos(e.valueField, size, pos)) return false;
  v.data = head_.data() + pos;
  v.pos = int64_t(pos);
  return true;
}

bool TExifReader::ValuePos(uint32_t offset, uint64_t size, uint64_t& pos) const {
  // offsetBase_ is added to every offset and is 0 after Clear. A negative sum is rejected before
  // FilePos can wrap it.
  const int64_t at = int64_t(offset) + offsetBase_;
  if (at < 0) return false;
  pos = FilePos(uint64_t(at));
  return InSegment(pos, size);
}

void TExifReader::FollowIfdPointer(uint16_t tag, const TExifValueView& v, uint64_t entryPos) {
  // An offset is a whole number; a pointer without one leads nowhere, and
  // following its bytes anyway would walk some other IFD under this kind.
  if (v.count == 0 || !IsWholeNumberType(v.type) || v.Int(0) < 0) return;
  const uint32_t offset = uint32_t(v.Int(0));
  const uint32_t bit = PointerBit(tag);
  if (followed_ & bit) return;
  followed_ |= bit;
  switch (tag) {
    case exif::kTagExifPointer:
      values_.exifOffset = int32_t(offset);
      WalkIfd(exif::kExifIfd, offset);
      break;
    case exif::kTagInteropPointer:
      values_.interopOffset = int32_t(offset);
      WalkIfd(exif::kInteropIfd, offset);
      break;
    // The default case is the GPS pointer, the only other tag that IsIfdPointer passes here.
    default:
      values_.gpsOffset = int32_t(offset);
      values_.gpsPointerPos = int32_t(entryPos);
      WalkIfd(exif::kGpsIfd, offset);
      break;
  }
}

void TExifReader::FollowMakerNote(uint32_t offset, uint64_t size) {
  const uint32_t bit = PointerBit(exif::kTagMakerNote);
  if (followed_ & bit) return;
  followed_ |= bit;
  values_.makerNoteOffset = int32_t(offset);
  DetectMakerNote(offset, size);
}

void TExifReader::AddRow(uint8_t kind, uint16_t tag, std::string text) {
  text = StrFunc::Trim(text);
  // A text that is blank after trimming gives no row. With hideUnnamed_ set, neither does a tag
  // that GetTagName has no name for.
  if (text.empty() || (text.size() == 1 && text[0] == '\0')) return;
  std::string name = exif::GetTagName(kind, tag, hideUnnamed_);
  if (hideUnnamed_ && name.empty()) return;

  TExifRows& rows = exif::IsSecondGroup(kind) ? maker_ : standard_;
  rows.keys.push_back(exif::MakeKey(kind, tag));
  bool added = false;
  if (text.find("\r\n") != std::string::npos) {
    // Name and text lines in pairs; each complete pair is a row of its own.
    const std::vector<std::string> lines = platform::SplitLines(text);
    // Lines are taken in pairs, so "Lens\r\nwide\r\nZoom\r\n2x" gives two rows. An odd last line
    // or a pair with an empty side is dropped. If no pair survives, the whole text becomes one row
    // with its line breaks turned to blanks.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
      std::string rowName = StrFunc::Trim(lines[i]);
      std::string rowText = StrFunc::Trim(lines[i + 1]);
      if (rowName.empty() || rowText.empty()) continue;
      rows.names.push_back(std::move(rowName));
      rows.texts.push_back(std::move(rowText));
      added = true;
    }
    if (!added) exif::CrLfToBlank(text);
  }
  if (!added) {
    rows.names.push_back(std::move(name));
    rows.texts.push_back(std::move(text));
  }
  // Rows beyond the first of a multi-line text get padding keys, so the
  // three lists stay index-aligned.
  rows.keys.resize(rows.names.size(), std::string(1, '\0'));
}

void TExifReader::FixDisplayOrder() {
  using exif::MakeKey;
  TExifRows& rows = standard_;
  // The two dates are moved to DateTime's index, in front of DateTime when they stood after it. A
  // row only one place away stays where it is.
  const int d = IndexOfKey(rows, MakeKey(exif::kIfd0, exif::tiff::kDateTime));
  if (d >= 0) {
    MoveRow(rows, IndexOfKey(rows, MakeKey(exif::kExifIfd, exif::photo::kDateTimeOriginal)), d);
    MoveRow(rows, IndexOfKey(rows, MakeKey(exif::kExifIfd, exif::photo::kDateTimeDigitized)), d);
  }
  int m = IndexOfKey(rows, MakeKey(exif::kIfd0, exif::tiff::kModel));
  if (m < 0) m = IndexOfKey(rows, MakeKey(exif::kIfd0, exif::tiff::kMake));
  if (m < 0) m = IndexOfKey(rows, MakeKey(exif::kIfd0, exif::tiff::kImageDescription));
  if (m < 0) return;
  const std::string software = MakeKey(exif::kIfd0, exif::tiff::kSoftware);
  MoveRow(rows, IndexOfKey(rows, software), m + 1);
  if (IndexOfKey(rows, software) >= 0) ++m;
  MoveRow(rows, IndexOfKey(rows, MakeKey(exif::kIfd0, exif::tiff::kCopyright)), m + 1);
}

void TExifReader::SetDateTexts() {
  struct DateRow {
    uint8_t kind;
    uint16_t tag;
    TDateTime& field;
  };
  const DateRow dates[] = {
      {exif::kExifIfd, exif::photo::kDateTimeDigitized, values_.dateTimeDigitized},
      {exif::kExifIfd, exif::photo::kDateTimeOriginal, values_.dateTimeOriginal},
      {exif::kIfd0, exif::tiff::kDateTime, values_.dateTime}};
  // A date shows as the photo holds it, also one a camera wrote after losing
  // its clock (1 January 00:00:00); a date that does not read keeps its
  // text, and only a missing one is the no-date value.
  for (const DateRow& date : dates) {
    // FindTagIndex looks only at the rows. A date whose row was never added is reset to the
    // no-date value, even if a value was extracted.
    const int index = FindTagIndex(date.kind, date.tag);
    if (index < 0) date.field = exif::NullDate();
    if (index >= 0 && date.field != exif::NullDate())
      standard_.texts[static_cast<size_t>(index)] = exif::FormatDisplayDate(date.field);
  }
}

TDateTime TExifReader::GetPictureDate() const {
  const TExifValues& x = values_;
  // The order is Digitized, then Original, then DateTime, taking the first whose row exists and
  // whose value is not null. DateTime is returned whenever its row exists, even when its value is
  // null.
  if (FindTagIndex(exif::kExifIfd, exif::photo::kDateTimeDigitized) >= 0 &&
      !exif::IsNullDate(x.dateTimeDigitized))
    return x.dateTimeDigitized;
  if (FindTagIndex(exif::kExifIfd, exif::photo::kDateTimeOriginal) >= 0 &&
      !exif::IsNullDate(x.dateTimeOriginal))
    return x.dateTimeOriginal;
  if (FindTagIndex(exif::kIfd0, exif::tiff::kDateTime) >= 0) return x.dateTime;
  return exif::NullDate();
}

std::string TExifReader::GetSubSecTime() const {
  for (const std::string* text : {&values_.subSecTimeOriginal, &values_.subSecTime}) {
    const std::string trimmed = StrFunc::Trim(*text);
    // Only the leading digits count, so " 045abc" gives "045". SubSecTimeOriginal wins whenever it
    // starts with a digit; otherwise SubSecTime is used.
    const size_t digits = std::min(trimmed.find_first_not_of("0123456789"), trimmed.size());
    if (digits > 0) return trimmed.substr(0, digits);
  }
  return std::string();
}

bool TExifReader::IsGPSValid() const {
  const TExifValues& g = values_;
  // The position counts as valid when no part is negative and both reference letters are present.
  return g.latitudeDeg >= 0 && g.latitudeMin >= 0 && g.latitudeSec >= 0 && g.longitudeDeg >= 0 &&
         g.longitudeMin >= 0 && g.longitudeSec >= 0 && !g.latitudeRef.empty() &&
         !g.longitudeRef.empty();
}

bool TExifReader::IsGPSEmpty() const {
  const TExifValues& g = values_;
  return g.latitudeDeg == 0 && g.latitudeMin == 0 && g.latitudeSec == 0 && g.longitudeDeg == 0 &&
         g.longitudeMin == 0 && g.longitudeSec == 0;
}

double TExifReader::GetAltitude() const {
  // An altitude of -1 gives 0. A non-zero altitudeRef marks a height below sea level, so the value
  // is negated.
  if (values_.altitude == -1.0) return 0;
  return values_.altitudeRef != 0 ? -values_.altitude : values_.altitude;
}

std::string TExifReader::GetLatitudeText() const {
  const TExifValues& g = values_;
  return StrFunc::DegMinSecToStr(g.latitudeDeg, g.latitudeMin, g.latitudeSec,
                                 exif::AsciiUpper(g.latitudeRef) != "N");
}

std::string TExifReader::GetLongitudeText() const {
  const TExifValues& g = values_;
  return StrFunc::DegMinSecToStr(g.longitudeDeg, g.longitudeMin, g.longitudeSec,
                                 exif::AsciiUpper(g.longitudeRef) != "E");
}

uint8_t TExifReader::GetMakerId() const {
  // A maker number already set wins. Otherwise the first word of kMakerWords found in the
  // upper-cased make decides, so a make containing two of the words takes the earlier one.
  if (makerNumber_ != 0) return makerNumber_;
  const std::string make = StrFunc::UpperCaseCz(values_.make);
  for (const MakerWord& w : kMakerWords)
    if (make.find(w.word) != std::string::npos) return w.number;
  return 0;
}

uint16_t TExifReader::GetOrientation() const {
  // Values outside 1 to 8 are read as 1, the orientation that needs no turn.
  return values_.orientation >= 1 && values_.orientation <= 8 ? values_.orientation : 1;
}

uint8_t TExifReader::GetFlashState() const {
  // Bit 0 tells whether the flash fired; bits above 6 are not defined.
  const uint16_t flash = values_.flash;
  // Values of 0x80 and above give 255. Below that, the result is bit 0, so 0x19 gives 1 and 0x10
  // gives 0.
  return flash < 0x80 ? uint8_t(flash & 1) : 255;
}

bool TExifReader::CanWriteDates() const {
  return values_.dateTimeOriginalPos >= 1 || values_.dateTimeDigitizedPos >= 1;
}

int TExifReader::FindTagIndex(uint8_t kind, uint16_t tag) const {
  return IndexOfKey(exif::IsSecondGroup(kind) ? maker_ : standard_, exif::MakeKey(kind, tag));
}

std::string TExifReader::GetTagText(uint8_t kind, uint16_t tag) const {
  const int index = FindTagIndex(kind, tag);
  if (index < 0) return {};
  return (exif::IsSecondGroup(kind) ? maker_ : standard_).texts[static_cast<size_t>(index)];
}

void TExifReader::SetDateTime(TDateTime value) {
  // Setting an equal value leaves the changed flag as it was.
  if (value == values_.dateTime) return;
  values_.dateTime = value;
  values_.dateTimeChanged = true;
}

void TExifReader::SetDateTimeOriginal(TDateTime value) {
  if (value == values_.dateTimeOriginal) return;
  values_.dateTimeOriginal = value;
  values_.dateTimeOriginalChanged = true;
}

void TExifReader::SetDateTimeDigitized(TDateTime value) {
  if (value == values_.dateTimeDigitized) return;
  values_.dateTimeDigitized = value;
  values_.dateTimeDigitizedChanged = true;
}

namespace {

// Stores one coordinate and raises its changed flag, unless nothing changed.
void SetCoordinate(int32_t degrees, int32_t minutes, double seconds, const std::string& ref,
                   int32_t& deg, int32_t& min, double& sec, std::string& storedRef,
                   bool& changed) {
  // Degrees, minutes and the reference must match exactly, while seconds within 0.001 count as
  // unchanged.
  if (degrees == deg && minutes == min && ref == storedRef && std::fabs(seconds - sec) < 0.001)
    return;
  deg = degrees;
  min = minutes;
  sec = seconds;
  storedRef = ref;
  changed = true;
}

}  // namespace

void TExifReader::SetLatitude(int32_t degrees, int32_t minutes, bool north, double seconds) {
  TExifValues& g = values_;
  SetCoordinate(degrees, minutes, seconds, north ? "N" : "S", g.latitudeDeg, g.latitudeMin,
                g.latitudeSec, g.latitudeRef, g.latitudeChanged);
}

void TExifReader::SetLongitude(int32_t degrees, int32_t minutes, bool east, double seconds) {
  TExifValues& g = values_;
  SetCoordinate(degrees, minutes, seconds, east ? "E" : "W", g.longitudeDeg, g.longitudeMin,
                g.longitudeSec, g.longitudeRef, g.longitudeChanged);
}

void TExifReader::SetAltitude(double metres) {
  // The value is rounded to 2 places first, then stored as a magnitude with ref 1 when negative.
  // So -3.5 stores 3.5 with ref 1, and only a real difference raises the flag.
  const double rounded = StrFunc::RoundTo(2, metres);
  const uint8_t ref = rounded < 0 ? 1 : 0;
  const double magnitude = std::fabs(rounded);
  if (ref == values_.altitudeRef && std::fabs(magnitude - values_.altitude) < 0.001) return;
  values_.altitudeRef = ref;
  values_.altitude = magnitude;
  values_.altitudeChanged = true;
}

std::string TExifReader::ThumbnailBytes() const {
  // This needs an accepted header. The offset and size come from values_, and the whole thumbnail
  // must lie within the segment held in head_.
  if (fileName_.empty() || makerNumber_ == exif::kNothingRead) return std::string();
  const uint32_t offset = values_.thumbnailOffset;
  const uint32_t size = values_.thumbnailSize;
  if (offset == 0 || size == 0) return std::string();
  const uint64_t pos = FilePos(offset);
  if (!InSegment(pos, size)) return std::string();
  return std::string(reinterpret_cast<const char*>(head_.data() + pos), size);
}

bool TExifReader::SaveThumbnail(const std::string& fileName) const {
  const std::string bytes = ThumbnailBytes();
  // An empty result, whether from no thumbnail or one outside the segment, returns false without
  // touching fileName.
  return !bytes.empty() && platform::ReplaceFile(fileName, bytes);
}
