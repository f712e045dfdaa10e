/*
 * Builds EXIF IFD entries in memory and turns them into TIFF bytes. The Add methods append fields
 * whose value bytes are held in host order. SaveEntry and SaveIfd write each field as a 12-byte
 * entry in the photo's byte order, swapping each element by its width through InOrder. A block is
 * either a new IFD hung into its parent through pointerTag_ (ownIfd_ true) or entries merged into
 * an existing IFD of kind_. AsMerge and AsNewIfd switch between these two forms, and SingleField
 * splits one field off. Values longer than 4 bytes go after the entries, padded to an even length,
 * and GetSize and SaveIfd count them the same way.
 */
#include "metadata/exifDataBlock.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/StrFunc.h"
#include "foundation/Utf8.h"
#include "metadata/exif.h"
#include "metadata/exifBytes.h"
#include "metadata/exifText.h"

namespace {

// The UserComment limit used here; both comment builders stay within it, counting the code, the
// text and any NUL.
constexpr size_t kMaxCommentBytes = 255;
// The 8-byte character code is "ASCII" and three NULs; it is built with an explicit length because
// a plain literal would stop at the first NUL.
constexpr std::string_view kAsciiCode("ASCII\0\0\0", 8);

// The first bytes of text, at most limit, ending on a whole character.
std::string CutToBytes(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a lead byte: with
  // limit 5, "abcdé" (é in bytes 4-5) gives "abcd".
  size_t end = limit;
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

// The code "UNICODE" and its NUL, then the text in UTF-16 in the photo's
// byte order, as the reader and other programs read it; cut to the comment's
// size on a character boundary.
std::vector<uint8_t> UnicodeComment(std::string_view text, bool motorola) {
  std::u16string units = Utf8::ToUtf16(StrFunc::Trim(text));
  // (255 - 8) / 2 = 123 UTF-16 units after the 8-byte code, so 254 bytes at most.
  const size_t most = (kMaxCommentBytes - 8) / 2;
  if (units.size() > most) {
    size_t end = most;
    // A high surrogate as the last kept unit would lose its pair, so it is dropped as well,
    // leaving 122 units.
    if (units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF) --end;
    units.resize(end);
  }
  std::vector<uint8_t> bytes{'U', 'N', 'I', 'C', 'O', 'D', 'E', 0};
  for (const char16_t unit : units) {
    // Each unit is written high byte first for Motorola order and low byte first for Intel. The
    // value is UNDEFINED, width 1, so InOrder leaves these bytes as they are.
    const uint8_t high = uint8_t(unit >> 8), low = uint8_t(unit);
    bytes.push_back(motorola ? high : low);
    bytes.push_back(motorola ? low : high);
  }
  return bytes;
}

// Rounds an odd length up by one: 5 gives 6, and 6 stays 6, so out-of-line values keep even
// offsets.
uint32_t Padded(size_t size) { return uint32_t(size + (size & 1)); }

// Width of the elements that change with the byte order.
uint32_t ElementWidth(uint16_t type) {
  // RATIONAL and SRATIONAL count as width 4 because their two 32-bit halves are swapped
  // separately. BYTE, ASCII, UNDEFINED and unknown types are never swapped.
  switch (type) {
    case exif::kTypeShort: case exif::kTypeSShort: return 2;
    case exif::kTypeLong: case exif::kTypeSLong: case exif::kTypeRational:
    case exif::kTypeSRational: case exif::kTypeFloat: return 4;
    case exif::kTypeDouble: return 8;
    default: return 1;
  }
}

// The value bytes in the wanted byte order (they are held in host order).
std::vector<uint8_t> InOrder(const TExifDataBlockField& f, bool motorola) {
  std::vector<uint8_t> out = f.value;
  const uint32_t width = ElementWidth(f.type);
  const bool hostMotorola = std::endian::native == std::endian::big;
  // Single-byte elements need no swapping, and neither does a target order that equals the host's.
  if (width == 1 || motorola == hostMotorola) return out;
  // Reverses each whole element in place; a trailing piece shorter than one element is left
  // untouched.
  for (size_t at = 0; at + width <= out.size(); at += width)
    std::reverse(out.begin() + long(at), out.begin() + long(at + width));
  return out;
}

}  // namespace

TExifDataBlock TExifDataBlock::ForPointerTag(uint16_t pointerTag) {
  // The block lives in the pointer tag's parent IFD and carries its own IFD (ownIfd true).
  return TExifDataBlock(exif::ParentKindOfPointerTag(pointerTag), pointerTag, true);
}

TExifDataBlock TExifDataBlock::ForKind(uint8_t kind) {
  return TExifDataBlock(kind, exif::PointerTagOfKind(kind), false);
}

uint8_t TExifDataBlock::EntryKind() const {
  // A new IFD's entries sit in the IFD its pointer tag leads to; merged entries sit in kind_
  // itself.
  return ownIfd_ ? exif::KindOfPointerTag(pointerTag_) : kind_;
}

void TExifDataBlock::Add(uint16_t type, uint16_t tag, std::vector<uint8_t> value) {
  fields_.push_back({type, tag, std::move(value)});
}

void TExifDataBlock::AddByte(uint16_t tag, uint8_t value) { Add(exif::kTypeByte, tag, {value}); }

void TExifDataBlock::AddBytes(uint16_t tag, std::vector<uint8_t> values) {
  Add(exif::kTypeByte, tag, std::move(values));
}

void TExifDataBlock::AddRationals(uint16_t tag, const std::vector<uint32_t>& pairs) {
  // Two uint32 make one 8-byte rational, copied in host order as InOrder expects. An odd last
  // number is dropped: 5 numbers give 2 rationals, 16 bytes.
  std::vector<uint8_t> bytes(pairs.size() / 2 * 8);
  std::memcpy(bytes.data(), pairs.data(), bytes.size());
  Add(exif::kTypeRational, tag, std::move(bytes));
}

void TExifDataBlock::AddString(uint16_t tag, std::string_view text) {
  // Sent to the UserComment builder with Intel order, since no byte order is given here.
  if (tag == exif::photo::kUserComment) return AddUserComment(text, false);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // The NUL is part of the value and of the count that SaveEntry writes.
  bytes.push_back(0);
  Add(exif::kTypeAscii, tag, std::move(bytes));
}

void TExifDataBlock::AddUserComment(std::string_view text, bool motorola) {
  const std::string trimmed = StrFunc::Trim(text);
  // The first seven characters of the trimmed text, passed through AsciiUpper, choose the
  // character code.
  const std::string upper = exif::AsciiUpper(trimmed.substr(0, 7));
  if (upper == "UNICODE") {
    Add(exif::kTypeUndefined, exif::photo::kUserComment,
        UnicodeComment(std::string_view(trimmed).substr(7), motorola));
    return;
  }
  std::string body = CutToBytes(trimmed, kMaxCommentBytes - 1);
  // Text that does not already begin with the ASCII code gets the code prepended and is cut again,
  // so the total with the NUL stays within 255: "Hello" becomes 8 + 5 + 1 = 14 bytes.
  if (upper.compare(0, 5, "ASCII") != 0)
    body = CutToBytes(std::string(kAsciiCode) + body, kMaxCommentBytes - 1);
  std::vector<uint8_t> bytes(body.begin(), body.end());
  bytes.push_back(0);
  Add(exif::kTypeUndefined, exif::photo::kUserComment, std::move(bytes));
}

TExifDataBlock TExifDataBlock::SingleField(size_t i) const {
  TExifDataBlock one(kind_, pointerTag_, ownIfd_);
  // at() throws std::out_of_range for an index past the last field.
  one.fields_.push_back(fields_.at(i));
  return one;
}

TExifDataBlock TExifDataBlock::AsMerge() const {
  // Targets the IFD that holds the entries, so a new-IFD block's fields become entries merged into
  // that IFD.
  TExifDataBlock merged = ForKind(EntryKind());
  merged.fields_ = fields_;
  return merged;
}

TExifDataBlock TExifDataBlock::AsNewIfd() const {
  const uint16_t pointer = exif::PointerTagOfKind(EntryKind());
  TExifDataBlock ifd = ForPointerTag(pointer);
  // A kind without a pointer tag (0) cannot be hung anywhere, so the copy stays without fields.
  if (pointer != 0) ifd.fields_ = fields_;
  return ifd;
}

uint32_t TExifDataBlock::GetSize() const {
  uint32_t size = 0;
  for (const TExifDataBlockField& f : fields_)
    size += 12 + (f.value.size() > 4 ? Padded(f.value.size()) : 0);
  return size;
}

void TExifDataBlock::SaveEntry(size_t i, bool motorola, uint32_t valueOffset, uint8_t entry[12],
                               std::vector<uint8_t>& value) const {
  const TExifDataBlockField& f = fields_.at(i);
  const uint32_t typeSize = exif::TypeSize(f.type);
  exif::StoreU16(entry, f.tag, motorola);
  exif::StoreU16(entry + 2, f.type, motorola);
  // The count is in elements, not bytes: 16 bytes of RATIONAL give 2.
  exif::StoreU32(entry + 4, uint32_t(f.value.size() / typeSize), motorola);
  value = InOrder(f, motorola);
  // Unused bytes of an inline value stay zero; one SHORT fills 2 of the 4.
  std::memset(entry + 8, 0, 4);
  if (value.size() <= 4) {
    std::memcpy(entry + 8, value.data(), value.size());
    value.clear();
    return;
  }
  // Longer values go out of line at valueOffset, and the returned padded bytes belong at that
  // offset.
  exif::StoreU32(entry + 8, valueOffset, motorola);
  value.resize(Padded(value.size()), 0);
}

std::vector<uint8_t> TExifDataBlock::SaveIfd(bool motorola, uint32_t ifdOffset) const {
  // Holds the count, the entries and the 4-byte next-IFD link; the vector starts zeroed, so the
  // link is 0.
  const size_t entriesEnd = 2 + 12 * fields_.size() + 4;
  std::vector<uint8_t> out(entriesEnd);
  exif::StoreU16(out.data(), uint16_t(fields_.size()), motorola);
  for (size_t i = 0; i < fields_.size(); ++i) {
    std::vector<uint8_t> value;
    // Each value's offset is the current end of out, so values follow one another. At ifdOffset
    // 100 with 2 fields, the first value starts at 130, and a 10-byte one moves the next to 140.
    SaveEntry(i, motorola, ifdOffset + uint32_t(out.size()), out.data() + 2 + 12 * i, value);
    out.insert(out.end(), value.begin(), value.end());
  }
  return out;
}

void TExifDataBlock::SavePointerEntry(bool motorola, uint32_t ifdOffset, uint8_t entry[12]) const {
  exif::StoreU16(entry, pointerTag_, motorola);
  exif::StoreU16(entry + 2, exif::kTypeLong, motorola);
  exif::StoreU32(entry + 4, 1, motorola);
  exif::StoreU32(entry + 8, ifdOffset, motorola);
}
