// Display texts of decoded entries, by TIFF type and tag.
#include "metadata/exifFormat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/StrFunc.h"
#include "foundation/Utf8.h"
#include "metadata/exif.h"
#include "metadata/exifReadings.h"
#include "metadata/exifTables.h"
#include "metadata/exifText.h"
#include "platform/TextLines.h"

namespace exif {

namespace {

// A row lists at most this many values, so a huge array in a damaged file
// cannot blow up the text.
constexpr uint32_t kMaxListed = 64;

// A one-character text holding a NUL. UnknownText returns it in place of "Unknown: n" when unnamed
// values are to be hidden, so it is not the empty text that other paths return.
const std::string kHiddenText(1, '\0');

// One row of the lookup tables below: an IFD kind paired with a tag. A tag number means nothing
// without its IFD.
struct TagOfKind {
  uint8_t kind;
  uint16_t tag;
};

// LONG tags shown by their first value alone.
constexpr TagOfKind kFirstValueOnly[] = {
    {kIfd1, tiff::kImageWidth},
    {kIfd1, tiff::kImageLength},
    {kIfd1, tiff::kJpegOffset},
    {kIfd1, tiff::kJpegLength},
    {kExifIfd, photo::kPixelXDimension},
    {kExifIfd, photo::kPixelYDimension},
    {kInteropIfd, interop::kRelatedImageWidth},
    {kInteropIfd, interop::kRelatedImageLength},
    {kOlympusIfd, olympus::kImageWidth},
    {kOlympusIfd, olympus::kImageHeight},
};

// Four bytes of text made into a version number.
constexpr TagOfKind kVersionTags[] = {
    {kExifIfd, photo::kExifVersion},
    {kExifIfd, photo::kFlashPixVersion},
    {kInteropIfd, interop::kVersion},
    {kFujifilmIfd, fujifilm::kVersion},
};

// Rationals whose whole quotient stands alone when it is exact.
constexpr TagOfKind kResolutionTags[] = {
    {kIfd0, tiff::kXResolution},
    {kIfd0, tiff::kYResolution},
    {kIfd1, tiff::kXResolution},
    {kIfd1, tiff::kYResolution},
    {kExifIfd, photo::kFocalPlaneXResolution},
    {kExifIfd, photo::kFocalPlaneYResolution},
};

// Linear search of a fixed table; n is deduced from the array, so the tables need no separate
// count.
template <size_t n>
bool Holds(const TagOfKind (&tags)[n], uint8_t kind, uint16_t tag) {
  return std::any_of(std::begin(tags), std::end(tags),
                     [&](const TagOfKind& t) { return t.kind == kind && t.tag == tag; });
}

// Joins each(i) for the first values with ", ". With 70 values, 64 are listed and then ", ...";
// with 0 values the result is the empty text.
template <class Each>
std::string List(const TExifValueView& v, Each each) {
  std::string text;
  const uint32_t shown = std::min(v.count, kMaxListed);
  for (uint32_t i = 0; i < shown; ++i) {
    if (i) text += ", ";
    text += each(i);
  }
  if (v.count > shown) text += ", ...";
  return text;
}

// Serves BYTE, SHORT, LONG, SSHORT and SLONG alike, since v.Int reads each value at its own type's
// width.
std::string IntList(const TExifValueView& v) {
  return List(v, [&](uint32_t i) { return IntText(v.Int(i)); });
}

std::string SignedRationalList(const TExifValueView& v) {
  return List(v, [&](uint32_t i) {
    // Num and Den are unsigned, so they are cast to int32_t; a stored 0xFFFFFFFF numerator shows
    // as -1.
    return IntText(int32_t(v.Num(i))) + '/' + IntText(int32_t(v.Den(i)));
  });
}

// Strips trailing zeros and then checks for a bare 1. 1000 gives 100, 10, 1 and is true; 20 stops
// at 2 and is false; 0 never enters the loop and is false; 1 is true.
bool IsPowerOfTen(uint32_t value) {
  while (value >= 10 && value % 10 == 0) value /= 10;
  return value == 1;
}

// whole "." fraction, computed exactly from the ratio; the fraction keeps
// its leading zeros.
std::string FixedText(uint64_t num, uint64_t den, int decimals) {
  // scale is 10^decimals. The fraction is truncated, not rounded: num 41, den 40 and 2 decimals
  // give 41/40 = 1 and 1*100/40 = 2, so "1.02".
  uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return IntText(int64_t(num / den)) + '.' + IntText(int64_t(num % den * scale / den), decimals);
}

// Two name/value rows separated by CRLF, in the same layout that FormatCanonArray builds.
std::string TwoRows(const char* name1, const std::string& text1, const char* name2,
                    const std::string& text2) {
  return std::string(name1) + "\r\n" + text1 + "\r\n" + name2 + "\r\n" + text2;
}

std::string UnknownText(uint32_t value, bool hideUnnamed) {
  return hideUnnamed ? kHiddenText : "Unknown: " + IntText(value);
}

// A value with a table text shows that text. Otherwise it falls back to UnknownText, which obeys
// hideUnnamed.
std::string EnumText(uint8_t kind, uint16_t tag, uint32_t value, bool hideUnnamed) {
  if (const char* text = FindEnumText(kind, tag, value)) return text;
  return UnknownText(value, hideUnnamed);
}

// mode[0] chooses the mode and mode[2] the panorama direction; a direction above 4 shows plain
// "Panorama". For mode[0] above 3 the text starts empty, so a nonzero ID yields ", ID n" alone.
std::string SpecialModeText(const uint32_t mode[3]) {
  static constexpr const char* kPanoramas[] = {"Panorama", "Panorama, left to right",
                                               "Panorama, right to left",
                                               "Panorama, bottom to top",
                                               "Panorama, top to bottom"};
  std::string text;
  if (mode[0] == 0 || mode[0] == 2) text = "Normal mode";
  if (mode[0] == 1) text = "Unknown mode";
  if (mode[0] == 3) text = kPanoramas[mode[2] <= 4 ? mode[2] : 0];
  if (mode[1] != 0) text += ", ID " + IntText(mode[1]);
  return text;
}

// The value is taken in millimetres: 25 gives "25 mm", 1500 gives 150 cm, and 2500 gives 2.5 m.
std::string CasioDistanceText(uint32_t value) {
  if (value == 0) return "Infinity";
  if (value <= 25) return IntText(value) + " mm";
  if (value <= 2000) return FormatGeneral(value / 10.0, 15) + " cm";
  return FormatGeneral(value / 1000.0, 15) + " m";
}

// Walks every Canon setting for this tag whose index lies within the array and adds one "name CRLF
// value" row for each setting that shows something. A text setting without a table entry adds no
// row.
std::string FormatCanonArray(uint16_t tag, const TExifValueView& v) {
  std::string text;
  const auto addRow = [&](const char* name, const std::string& value) {
    if (!text.empty()) text += "\r\n";
    text += name;
    text += "\r\n";
    text += value;
  };
  for (const CanonSetting& s : CanonSettings()) {
    if (s.tag != tag || s.index >= v.count) continue;
    const uint16_t e = v.U16(s.index);
    const char* valueText = nullptr;
    switch (s.show) {
      case CanonShow::kText: valueText = FindCanonText(tag, s.index, e); break;
      case CanonShow::kSignedText: valueText = FindCanonText(tag, s.index, int16_t(e)); break;
      case CanonShow::kNumber: addRow(s.name, IntText(e)); break;
      // Only bits 0 to 2 are tested. Each set bit adds its own row, so one setting can yield up to
      // three rows.
      case CanonShow::kBits:
        for (int bit = 0; bit < 3; ++bit)
          if (e & (1 << bit)) addRow(s.name, FindCanonText(tag, s.index, bit));
        break;
      case CanonShow::kTopBits:
        // Shows the top four bits of the 16-bit value: 0x3005 gives 3. A row is added only when
        // they are nonzero.
        if (e >> 12) addRow(s.name, IntText(e >> 12));
        break;
    }
    if (valueText) addRow(s.name, valueText);
  }
  return text;
}

// Only the GPS altitude reference gets words, and only for 0 or 1. Any other byte, or any other
// tag, is listed as numbers.
std::string FormatByte(uint8_t kind, uint16_t tag, const TExifValueView& v) {
  if (kind == kGpsIfd && tag == gps::kAltitudeRef && v.count > 0) {
    if (v.U8(0) == 0) return "Above sea";
    if (v.U8(0) == 1) return "Below sea";
  }
  return IntList(v);
}

std::string FormatSByte(uint8_t kind, uint16_t tag, const TExifValueView& v) {
  if (kind == kGpsIfd && tag == gps::kDifferential && v.count > 0) {
    const int8_t value = int8_t(v.U8(0));
    if (value == 0) return "Without differential correction";
    if (value == 1) return "Differential correction applied ";
    // The question marks are escaped so that they cannot form a trigraph.
    return IntText(value) + " (\?\?\?)";
  }
  return IntList(v);
}

// Kind- and tag-specific texts are tried first. Anything not handled falls through to the enum
// table, if the tag has one, and then to a plain number list.
std::string FormatShort(uint8_t kind, uint16_t tag, const TExifValueView& v, bool hideUnnamed) {
  if (v.count == 0) return {};
  const uint16_t first = v.U16(0);
  switch (kind) {
    case kIfd1:
      // The compression tag shows its table text through EnumText below; only a value missing from
      // the table gets this message.
      if (tag == tiff::kCompression && !FindEnumText(kind, tag, first))
        return "Unknown compression method: " + IntText(first);
      if (tag == tiff::kYCbCrSubSampling && v.count >= 2)
        return "Horiz: " + IntText(first) + ", Vert: " + IntText(v.U16(1));
      break;
    case kExifIfd:
      // An ISO speed is a plain number, no APEX value.
      if (tag == photo::kIsoSpeed) return IntText(first);
      if (tag == photo::kFlash) {
        const std::string text = FlashText(first);
        return text.empty() ? UnknownText(first, hideUnnamed) : text;
      }
      break;
    case kCanonIfd:
      if (tag == canon::kFlashParams || tag == canon::kColorParams)
        return FormatCanonArray(tag, v);
      break;
    case kNikon2Ifd:
      // Only the second value is shown, and only when at least two values are present.
      if (tag == nikon2::kIsoSettings && v.count >= 2) return "ISO " + IntText(v.U16(1));
      break;
  }
  if (HasEnumTexts(kind, tag)) return EnumText(kind, tag, first, hideUnnamed);
  return IntList(v);
}

std::string FormatLong(uint8_t kind, uint16_t tag, const TExifValueView& v) {
  if (v.count == 0) return {};
  const uint32_t first = v.U32(0);
  // Size and offset tags show the first LONG alone, even when more values follow.
  if (Holds(kFirstValueOnly, kind, tag)) return IntText(first);
  if (kind == kOlympusIfd && tag == olympus::kSpecialMode && v.count >= 3) {
    uint32_t mode[3];
    ReadSpecialMode(v, mode);
    return SpecialModeText(mode);
  }
  if (kind == kCanonIfd && tag == canon::kImageNumber)
    return IntText(first / 1000) + '-' + IntText(first % 1000);
  if (kind == kCanonIfd && tag == canon::kSerialNumber) return CanonSerialText(first);
  if (kind == kCasioIfd && tag == casio::kObjectDistance) return CasioDistanceText(first);
  if (kind == kCasioIfd && tag == casio::kDigitalZoom) {
    const int32_t zoom = CasioZoom(first);
    return zoom == 0 ? "No digital zoom" : IntText(zoom) + "x";
  }
  return IntList(v);
}

// A single exact ratio becomes a whole number: 300/1 gives 300, and 720/10 gives 72. 72/100 stays
// "72/100" because it does not divide evenly, and more than one value is always listed.
std::string ResolutionText(const TExifValueView& v) {
  const uint32_t num = v.Num(0), den = v.Den(0);
  if (v.count == 1 && num && den && (den == 1 || (IsPowerOfTen(den) && num % den == 0)))
    return IntText(num / den);
  return RationalListText(v);
}

std::string ExifRationalText(uint16_t tag, const TExifValueView& v) {
  const uint32_t num = v.Num(0), den = v.Den(0);
  // q falls back to 0 for a zero denominator, so each case that uses q checks den first.
  const double q = den ? double(num) / den : 0;
  switch (tag) {
    case photo::kExposureTime:
      if (!num || !den) break;
      return ExposureTimeText(q);
    case photo::kFNumber:
      // A zero denominator gives the empty text here rather than the ratio list.
      if (!den) return {};
      return "F" + FormatGeneral(q, 5);
    case photo::kApertureValue:
    case photo::kMaxApertureValue: {
      if (!den) break;
      // The APEX value is converted to an F-number as 2^(q/2); apex 5 gives about 5.66.
      const double f = std::pow(2.0, q / 2);
      const bool max = tag == photo::kMaxApertureValue;
      return TwoRows(max ? "Max Aperture Value" : "Aperture Value",
                     FormatGeneral(q, 15) + " (apex)",
                     max ? "Max F-Number from aperture" : "F-Number from aperture",
                     "F" + FormatGeneral(f, 5));
    }
    case photo::kBrightnessValue:
    case photo::kExposureBiasValue:
      if (!den) break;
      return FormatGeneral(q, 15) + " (apex)";
    case photo::kSubjectDistance:
      if (!den) break;
      // The products are taken in 64 bits so that num * 100 cannot overflow. A quotient of at
      // least 10 is shown in metres; 35/10 goes to FixedText(3500, 10, 3) and shows "350.000 cm".
      if (uint64_t(num) >= 10 * uint64_t(den)) return FixedText(num, den, 4) + " m";
      return FixedText(uint64_t(num) * 100, den, 3) + " cm";
    case photo::kFocalLength:
      if (!den) break;
      return FixedText(num, den, 2) + " mm";
  }
  return RationalListText(v);
}

std::string GpsCoordinateText(const TExifValueView& v) {
  // With fewer than three rationals there is no degrees/minutes/seconds triple, so the raw ratios
  // are shown.
  if (v.count < 3) return RationalListText(v);
  const GpsCoordinate c = ReadGpsCoordinate(v);
  return FormatGeneral(c.degrees, 15) + "\xC2\xB0 " + FormatGeneral(c.minutes, 15) + "' " +
         StrFunc::Trim(StrFunc::FormatNumber("##.###", c.seconds)) + "\"";
}

std::string GpsRationalText(uint16_t tag, const TExifValueView& v) {
  switch (tag) {
    case gps::kLatitude:
    case gps::kLongitude:
    case gps::kDestLatitude:
    case gps::kDestLongitude:
      return GpsCoordinateText(v);
    case gps::kAltitude:
      // A zero denominator, or a time that does not read, falls through to the plain ratio list.
      if (v.Den(0) == 0) break;
      return StrFunc::Trim(StrFunc::FormatNumber("#######.###", double(v.Num(0)) / v.Den(0))) +
             "m";
    case gps::kTimeStamp: {
      GpsTime time;
      if (!ReadGpsTime(v, time)) break;
      return IntText(time.hour, 2) + ':' + IntText(time.minute, 2) + ':' + IntText(time.second, 2);
    }
  }
  return RationalListText(v);
}

std::string MakerRationalText(uint8_t kind, uint16_t tag, const TExifValueView& v) {
  const uint32_t num = v.Num(0), den = v.Den(0);
  const double q = den ? double(num) / den : 0;
  if (kind == kOlympusIfd && tag == olympus::kDigitalZoom) {
    // q is 0 both for a zero numerator and for a zero denominator, so either one, like a 1:1
    // ratio, means no zoom.
    if (q == 0 || num == den) return "no digital zoom";
    return FormatGeneral(q, 7);
  }
  if (kind == kNikon1Ifd && tag == nikon1::kFocus) {
    if (!den) return "Infinite focus";
    return FormatGeneral(q, 15) + " m";
  }
  if (kind == kNikon1Ifd && tag == nikon1::kDigitalZoom && (!num || !den || num == den))
    return "No digital zoom";
  return RationalListText(v);
}

std::string FormatRational(uint8_t kind, uint16_t tag, const TExifValueView& v) {
  if (v.count == 0) return {};
  // Resolution tags are matched before the per-IFD dispatch, so a resolution tag in the Exif IFD
  // does not reach ExifRationalText. Every kind other than Exif and GPS is handled as a maker
  // note.
  if (Holds(kResolutionTags, kind, tag)) return ResolutionText(v);
  if (kind == kExifIfd) return ExifRationalText(tag, v);
  if (kind == kGpsIfd) return GpsRationalText(tag, v);
  return MakerRationalText(kind, tag, v);
}

std::string FormatSRational(uint8_t kind, uint16_t tag, const TExifValueView& v) {
  if (v.count == 0) return {};
  const int32_t num = int32_t(v.Num(0));
  const int32_t den = int32_t(v.Den(0));
  if (kind == kExifIfd && den != 0) {
    const double value = double(num) / den;
    if (tag == photo::kShutterSpeedValue) {
      // The APEX shutter value is converted to time as 2^value: 7 gives "1/128 s, 7 (apex)". A
      // result that is not finite, or that exceeds 1e18, skips to the signed ratio list so the
      // rounding to int64 stays in range.
      const double time = std::pow(2.0, value);
      if (std::isfinite(time) && time < 1e18)
        return "1/" + IntText(StrFunc::RoundToInt64(time)) + " s, " + FormatGeneral(value, 15) +
               " (apex)";
    }
    if (tag == photo::kExposureBiasValue) return FormatGeneral(value, 15) + " (apex)";
  }
  return SignedRationalList(v);
}

std::string FormatUndefined(uint8_t kind, uint16_t tag, const TExifValueView& v) {
  // FormatValue sends every type it does not list here, so types of unknown size are caught first.
  if (TypeSize(v.type) == 0) return "Unknown data format: " + IntText(v.type);
  if (Holds(kVersionTags, kind, tag)) return VersionText(v);
  // The components configuration row is deliberately left empty.
  if (kind == kExifIfd && tag == photo::kComponentsConfiguration) return {};
  if (kind == kExifIfd && tag == photo::kUserComment) {
    // The row shows the first line; the whole comment is kept.
    const std::vector<std::string> lines = platform::SplitLines(UserCommentText(v));
    return lines.empty() ? std::string() : lines.front();
  }
  if (kind == kExifIfd && tag == photo::kRelatedSoundFile) {
    // The data is taken as count bytes of text, with trailing blanks trimmed.
    std::string text(reinterpret_cast<const char*>(v.data), v.count);
    TrimRightBlanks(text);
    return text;
  }
  return "Undefined";
}

std::string FormatGpsAscii(uint16_t tag, const std::string& text) {
  if (IsGpsRefTag(tag)) {
    if (const char* refText = FindGpsRefText(tag, AsciiUpper(text))) return refText;
    return text + " (\?\?\?)";
  }
  int year = 0, month = 0, day = 0;
  // Year, month and day are padded to four, two and two digits; a date that does not read shows
  // unchanged.
  if (tag == gps::kDateStamp && ReadGpsDate(text, year, month, day))
    return IntText(year, 4) + '-' + IntText(month, 2) + '-' + IntText(day, 2);
  return text;
}

// UTF-16 in the byte order of the photo's EXIF, unless a byte-order mark
// in front says otherwise; the mark is no part of the text.
std::string UnicodeCommentText(const uint8_t* bytes, uint32_t size, bool motorola) {
  // FE FF selects big-endian and FF FE little-endian, and either mark is skipped. An odd byte left
  // at the end is dropped by size / 2.
  if (size >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    motorola = bytes[0] == 0xFE;
    bytes += 2;
    size -= 2;
  }
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(LoadU16(bytes + 2 * i, motorola));
  return Utf8::FromUtf16(units);
}

}  // namespace

// Dispatches on the stored TIFF type. FLOAT shows 7 significant digits and DOUBLE 15, and signed
// SHORT and LONG need no per-tag texts.
std::string FormatValue(uint8_t kind, uint16_t tag, const TExifValueView& v, bool hideUnnamed) {
  switch (v.type) {
    case kTypeByte: return FormatByte(kind, tag, v);
    case kTypeShort: return FormatShort(kind, tag, v, hideUnnamed);
    case kTypeLong: return FormatLong(kind, tag, v);
    case kTypeRational: return FormatRational(kind, tag, v);
    case kTypeSByte: return FormatSByte(kind, tag, v);
    case kTypeSShort:
    case kTypeSLong: return IntList(v);
    case kTypeSRational: return FormatSRational(kind, tag, v);
    case kTypeFloat: return List(v, [&](uint32_t i) { return FormatGeneral(v.F32(i), 7); });
    case kTypeDouble: return List(v, [&](uint32_t i) { return FormatGeneral(v.F64(i), 15); });
    default: return FormatUndefined(kind, tag, v);
  }
}

// Only GPS ASCII values are reworded; all other text is returned as read.
std::string FormatAscii(uint8_t kind, uint16_t tag, const std::string& text) {
  return kind == kGpsIfd ? FormatGpsAscii(tag, text) : text;
}

std::string ExposureTimeText(double t) {
  // Times under one second show as a rounded reciprocal: 0.004 gives "1/250 s". Between 1 and 2
  // the excess is shown the same way, so 1.5 gives "1 + 1/2 s", and an excess under 0.001 shows "1
  // s".
  if (t < 1) return "1/" + IntText(StrFunc::RoundToInt64(1 / t)) + " s";
  if (t < 2) {
    if (t - 1 < 0.001) return "1 s";
    return "1 + 1/" + IntText(StrFunc::RoundToInt64(1 / (t - 1))) + " s";
  }
  return FormatGeneral(t, 15) + " s";
}

std::string RationalListText(const TExifValueView& v) {
  return List(v, [&](uint32_t i) { return IntText(v.Num(i)) + '/' + IntText(v.Den(i)); });
}

// At most four bytes are read. "0220" becomes "02.20" and then "2.20": the point goes after two
// characters and one leading zero is dropped.
std::string VersionText(const TExifValueView& v) {
  std::string text(reinterpret_cast<const char*>(v.data), std::min<uint32_t>(v.count, 4));
  TrimRightBlanks(text);
  if (text.size() >= 2) text.insert(2, ".");
  if (!text.empty() && text[0] == '0') text.erase(0, 1);
  return text;
}

std::string CanonSerialText(uint32_t value) {
  // The high 16 bits are shown in hex and the low 16 bits as five decimal digits: a low half of
  // 0x0345 gives "00837".
  return StrFunc::WordToHex(value >> 16) + IntText(value & 0xFFFF, 5);
}

std::string UserCommentText(const TExifValueView& v) {
  const char* bytes = reinterpret_cast<const char*>(v.data);
  // The first 8 bytes name the character code. With fewer than 8 bytes everything counts as code,
  // and size becomes 0.
  const uint32_t codeSize = std::min<uint32_t>(v.count, 8);
  std::string code(bytes, codeSize);
  TrimRightBlanks(code);
  const std::string upperCode = AsciiUpper(code);
  std::string text;
  // Codes other than ASCII and UNICODE are kept as a prefix, so a "JIS" code yields "JIS: "
  // followed by the raw bytes.
  if (upperCode != "ASCII" && upperCode != "UNICODE" && !code.empty()) text = code + ": ";
  const uint32_t size = v.count - codeSize;
  if (upperCode == "UNICODE") {
    // UNICODE text is decoded as UTF-16 in the byte order of the photo's EXIF, unless a mark says
    // otherwise.
    text += UnicodeCommentText(v.data + codeSize, size, v.motorola);
  } else {
    text.append(bytes + codeSize, size);
  }
  TrimRightBlanks(text);
  return text;
}

}  // namespace exif
