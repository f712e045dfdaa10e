/*
 * Converts between TDateTime and the EXIF date text "yyyy:mm:dd hh:mm:ss", and formats dates for
 * display. ParseExifDate falls back to NullDate, 1900-01-01, whenever any part is missing or
 * invalid. IsNullDate treats that date as no date, along with any midnight on 1 January up to 2000
 * and any value it cannot decode.
 */
#include "metadata/exif.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "foundation/DateFunc.h"
#include "foundation/StrFunc.h"
#include "metadata/exifText.h"

namespace exif {

namespace {

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Cuts the text before the first separator and reads it as a whole number;
// the rest follows the separator. Without a separator the whole text is read.
bool TakeNumber(std::string_view& rest, char separator, int& value) {
  // A NUL separator means none, so the whole rest is read, as for the seconds.
  const size_t at = separator ? rest.find(separator) : std::string_view::npos;
  const std::string part = StrFunc::Trim(rest.substr(0, at));
  // With no separator found, the rest becomes empty, so any later TakeNumber fails on an empty
  // part.
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
  if (part.empty()) return false;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // from_chars must consume the whole trimmed part, so "12a" or "+5" fail.
  return ec == std::errc() && end == part.data() + part.size();
}

}  // namespace

TDateTime NullDate() {
  TDateTime value = 0;
  // If encoding fails, the value stays 0.
  DateTime::TryEncodeDate(1900, 1, 1, value);
  return value;
}

bool IsNullDate(TDateTime value) {
  int year, month, day, hour, minute, second, ms;
  if (!DateTime::DecodeDateTime(value, year, month, day, hour, minute, second, ms)) return true;
  // Midnight on 1 January of a year up to 2000 counts as no date, which covers NullDate's
  // 1900-01-01.
  if (year == 0 || month == 0 || day == 0) return true;
  return month == 1 && day == 1 && year <= 2000 && hour == 0 && minute == 0 && second == 0;
}

TDateTime ParseExifDate(std::string_view text) {
  std::string s = StrFunc::Trim(text);
  // Slashes are read as colons, so "2004/05/06 07:08:09" parses like "2004:05:06 07:08:09".
  for (char& c : s)
    if (c == '/') c = ':';
  std::string_view rest = s;
  int year, month, day, hour, minute, second;
  TDateTime value;
  // Separators go in order: year:month:day, a space, then hour:minute:second. In "2004:05:06
  // 07:08:09" the day "06" ends at the space, and the seconds "09" are the whole remaining rest.
  if (TakeNumber(rest, ':', year) && TakeNumber(rest, ':', month) && TakeNumber(rest, ' ', day) &&
      TakeNumber(rest, ':', hour) && TakeNumber(rest, ':', minute) &&
      TakeNumber(rest, '\0', second) &&
      DateTime::TryEncodeDateTime(year, month, day, hour, minute, second, 0, value))
    return value;
  return NullDate();
}

std::string FormatExifDate(TDateTime value) {
  const std::string text = DateFunc::FormatDateOfDateTime("yyyy:mm:dd", value) + " " +
                           DateFunc::FormatTimeOfDateTime("hh:mm:ss", value);
  // Only the full 19-character form is returned; any other length gives an empty string.
  return text.size() == 19 ? text : std::string();
}

std::string FormatDisplayDate(TDateTime value) {
  int year, month, day, hour, minute, second, ms;
  if (!DateTime::DecodeDateTime(value, year, month, day, hour, minute, second, ms)) return {};
  // Day 0 (1899-12-30) was a Saturday.
  const int64_t dayNumber = int64_t(std::trunc(value));
  // Adding 6 puts day 0 on index 6, Saturday, and the second modulo keeps negative days in 0-6:
  // day -8 gives (-2 + 7) % 7 = 5, Friday.
  const int weekday = int(((dayNumber + 6) % 7 + 7) % 7);
  return IntText(day, 2) + '.' + IntText(month, 2) + '.' + IntText(year, 4) + "  " +
         IntText(hour, 2) + ':' + IntText(minute, 2) + ':' + IntText(second, 2) + "   " +
         kDayNames[weekday];
}

}  // namespace exif
