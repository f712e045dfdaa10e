/*
 * Writes the batch date changes to one file at a time: EXIF dates through TExifReader, and the
 * last-write time through FolderListing, read back to check it. kDateTags ties each of the three
 * EXIF dates to its IFD, tag, value, position and setter, so every step loops over one table.
 * WritePhotoDates writes the EXIF dates first and the file date after, and writes the old EXIF
 * dates back when the file date does not take.
 */
#include "photos/batch/HromadneAkceDateActions.h"

#include <array>
#include <cmath>

#include "foundation/DateFunc.h"
#include "foundation/StrFunc.h"
#include "metadata/exif.h"
#include "photos/FolderListing.h"
#include "photos/batch/HromadneAkceDates.h"
#include "photos/batch/HromadneAkceKinds.h"

namespace HromadneAkce {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A file system may keep only even seconds.
constexpr int64_t kFileDateSlack = 2;
// Seconds tried from the named one when the names of the kept times are taken.
constexpr int kNameDateTries = 4;

// The three EXIF dates, as the reader keeps and sets them.
struct DateTag {
  uint8_t kind;
  uint16_t tag;
  TDateTime TExifValues::*value;
  // Where the tag's value lies in the file; below 1 it has no place to be rewritten in.
  int32_t TExifValues::*pos;
  void (TExifReader::*set)(TDateTime);
};
constexpr DateTag kDateTags[] = {
    {exif::kIfd0, exif::tiff::kDateTime, &TExifValues::dateTime, &TExifValues::dateTimePos,
     &TExifReader::SetDateTime},
    {exif::kExifIfd, exif::photo::kDateTimeOriginal, &TExifValues::dateTimeOriginal,
     &TExifValues::dateTimeOriginalPos, &TExifReader::SetDateTimeOriginal},
    {exif::kExifIfd, exif::photo::kDateTimeDigitized, &TExifValues::dateTimeDigitized,
     &TExifValues::dateTimeDigitizedPos, &TExifReader::SetDateTimeDigitized},
};
constexpr size_t kDateTagCount = std::size(kDateTags);

// The day difference times 86400, rounded to the nearest second, so times that differ only in the
// last bits of a day fraction count as the same second.
int64_t SecondsBetween(TDateTime a, TDateTime b) {
  return std::llround((a - b) * double(kSecondsPerDay));
}

void Fail(TFailures& failures, TFailureKind kind, const std::string& path,
          const std::string& other = std::string()) {
  failures.push_back(FailureOf(kind, path, other));
}

using TDateValues = std::array<TDateTime, kDateTagCount>;

// The photo's EXIF dates as the reader holds them.
TDateValues OwnDates(const TExifReader& reader) {
  TDateValues own{};
  for (size_t i = 0; i < kDateTagCount; ++i) own[i] = reader.Values().*kDateTags[i].value;
  return own;
}

// Sets the tags given a value (0: leave it) where the photo has them and
// writes them in place: all of them, or none when one has no place. A photo
// without EXIF receives a segment with the tags given. True when they were
// written; old receives what they held.
bool WriteDateTags(TExifReader& reader, const std::string& path, const TDateValues& values,
                   TFailures& failures, TDateValues& old) {
  // With no EXIF there are no old dates and no places to check: the given tags are set and
  // WriteDates is left to write them.
  if (!reader.HasExif()) {
    for (size_t i = 0; i < kDateTagCount; ++i)
      if (values[i] != 0) (reader.*kDateTags[i].set)(values[i]);
    if (reader.WriteDates()) return true;
    Fail(failures, TFailureKind::ExifNotWritten, path);
    return false;
  }
  old = OwnDates(reader);
  bool any = false;
  for (size_t i = 0; i < kDateTagCount; ++i) {
    const DateTag& t = kDateTags[i];
    // A tag given a value but absent from the photo is skipped, not a failure; a present one
    // without a place stops everything before any tag is set.
    if (values[i] == 0 || reader.FindTagIndex(t.kind, t.tag) < 0) continue;
    if (reader.Values().*t.pos < 1) {
      Fail(failures, TFailureKind::ExifDateNotInPlace, path);
      return false;
    }
    any = true;
  }
  if (!any) {
    Fail(failures, TFailureKind::ExifDateNotInPlace, path);
    return false;
  }
  for (size_t i = 0; i < kDateTagCount; ++i) {
    const DateTag& t = kDateTags[i];
    if (values[i] != 0 && reader.FindTagIndex(t.kind, t.tag) >= 0) (reader.*t.set)(values[i]);
  }
  if (reader.WriteDates()) return true;
  Fail(failures, TFailureKind::ExifNotWritten, path);
  return false;
}

// The EXIF dates (none when exif is all 0) and then the file date (0: none)
// of one photo; EXIF dates already written go back when the file date does
// not take.
void WritePhotoDates(TExifReader& reader, const TMediaFile& file, const TDateValues& exif,
                     TDateTime fileDate, TFailures& failures) {
  const bool setExif = exif != TDateValues{};
  TDateValues old{};
  if (setExif && !WriteDateTags(reader, file.path, exif, failures, old)) return;
  // No file date, or one equal to the file's to the second, needs no setting, and the EXIF dates
  // already written stand.
  if (fileDate == 0 || SecondsBetween(file.fileDate, fileDate) == 0) return;
  const TFolderHandle folder = file.Folder();
  if (folder && SetFileDate(*folder, file.Name(), fileDate)) return;
  Fail(failures, TFailureKind::DateNotSet, file.path);
  // The file date failed after the EXIF dates were written, so they are written back from old.
  if (!setExif) return;
  // Only the tags written go back.
  for (size_t i = 0; i < kDateTagCount; ++i)
    if (exif[i] == 0) old[i] = 0;
  // A fresh reader, because the first one now holds the new dates; failures of the write-back
  // itself are dropped in favour of one ExifNotWritten.
  TExifReader back;
  TFailures ignored;
  TDateValues unused{};
  back.ReadFromFile(file.path);
  if (!WriteDateTags(back, file.path, old, ignored, unused))
    Fail(failures, TFailureKind::ExifNotWritten, file.path);
}

}  // namespace

bool SetFileDate(const platform::Folder& folder, const std::string& name, TDateTime value) {
  // A date on or before day 0 is refused without touching the file.
  if (DateFunc::DateTimeToDayNum(value) <= 0) return false;
  FolderListing::SetFileDate(folder, name, value);
  const TDateTime kept = FolderListing::FileDate(folder, name);
  // The time read back decides: 0 means it could not be read, and up to 2 seconds off is accepted
  // for file systems that keep even seconds.
  return kept != 0 && std::llabs(SecondsBetween(kept, value)) <= kFileDateSlack;
}

void SetFileDateFromKey(const TMediaFile& file, std::string_view key, TFailures& failures) {
  const TDateTime value = KeyDate(key);
  if (value == 0) return Fail(failures, TFailureKind::NoUsableDate, file.path);
  if (SecondsBetween(file.fileDate, value) == 0) return;
  const TFolderHandle folder = file.Folder();
  if (!folder || !SetFileDate(*folder, file.Name(), value))
    Fail(failures, TFailureKind::DateNotSet, file.path);
}

bool SetExifDates(const std::string& path, TDateTime value, TFailures& failures) {
  TExifReader reader;
  reader.ReadFromFile(path);
  TDateValues old{};
  return WriteDateTags(reader, path, {value, value, value}, failures, old);
}

void SetExifDateFromFile(const TMediaFile& file, TFailures& failures) {
  SetExifDates(file.path, file.fileDate, failures);
}

void SetPhotoDates(const TMediaFile& file, TDateTime value, bool setExif, bool setFile,
                   TFailures& failures) {
  TExifReader reader;
  // Without setExif the reader stays unread and the EXIF values stay all 0, so WritePhotoDates
  // touches only the file date.
  if (setExif) reader.ReadFromFile(file.path);
  const TDateValues exif = setExif ? TDateValues{value, value, value} : TDateValues{};
  WritePhotoDates(reader, file, exif, setFile ? value : 0, failures);
}

TDateTime ShiftDateTime(int32_t days, int32_t minutes, TDateTime value) {
  if (days == 0 && minutes == 0) return value;
  if (DateFunc::DateTimeToDayNum(value) <= 0) return 0;
  // Minutes are cut to under a day with their sign kept, so one carry below suffices: 1500 minutes
  // give 90000 % 86400 = 3600 s, and 23:30 (84600 s) plus that is 88200 s, carried to 00:30 of the
  // next day.
  const int64_t shift = int64_t(minutes) * 60 % kSecondsPerDay;
  int64_t day = int64_t(DateFunc::DateTimeToDayNum(value)) + days;
  int64_t seconds = DateFunc::DateTimeToSeconds(value) + shift;
  if (seconds >= kSecondsPerDay) {
    ++day;
    seconds -= kSecondsPerDay;
  } else if (seconds < 0) {
    --day;
    seconds += kSecondsPerDay;
  }
  if (day <= 0 || day > DateFunc::DMYToDayNum(31, 12, 3999)) return 0;
  return DateFunc::DayNumSecondsToDateTime(int32_t(day), int32_t(seconds));
}

void ShiftDates(const TMediaFile& file, int32_t days, int32_t minutes, TFailures& failures) {
  // The file date is shifted first; an invalid result fails before the EXIF is read.
  const TDateTime shifted = ShiftDateTime(days, minutes, file.fileDate);
  if (shifted == 0) return Fail(failures, TFailureKind::NoUsableDate, file.path);
  TExifReader reader;
  TDateValues exif{};
  if (IsJpegFile(file.path) && reader.ReadFromFile(file.path)) {
    const TDateValues own = OwnDates(reader);
    for (size_t i = 0; i < kDateTagCount; ++i) {
      // Tags the photo lacks or that hold a null date stay 0, so they are not written.
      if (reader.FindTagIndex(kDateTags[i].kind, kDateTags[i].tag) < 0 || exif::IsNullDate(own[i]))
        continue;
      exif[i] = ShiftDateTime(days, minutes, own[i]);
      // One EXIF date shifted out of range fails the whole file with nothing written.
      if (exif[i] == 0) return Fail(failures, TFailureKind::NoUsableDate, file.path);
    }
  }
  WritePhotoDates(reader, file, exif, shifted, failures);
}

void SetFileDateFromName(const TMediaFile& file, TFailures& failures) {
  const std::string name = file.Name();
  const TDateTime named = KeyDate(StrFunc::ExtractNameNoExt(name));
  if (named == 0) return;
  const TFolderHandle handle = file.Folder();
  if (!handle) return Fail(failures, TFailureKind::DateNotSet, file.path);
  const platform::Folder& folder = *handle;
  const std::string stem = StrFunc::IncludeBackslash(StrFunc::ExtractDir(file.path));
  const std::string ext = StrFunc::ExtractExt(name);
  // Puts back the file's original last-write time after a failed attempt.
  const auto takeBack = [&] { FolderListing::SetFileDate(folder, name, file.fileDate); };
  std::string taken;
  for (int step = 0; step < kNameDateTries; ++step) {
    // Step 0 tries the named second; each later step tries one second more, reached only when the
    // name of the time kept before was taken.
    const TDateTime wanted = DateFunc::IncSeconds(step, named);
    if (wanted != 0) FolderListing::SetFileDate(folder, name, wanted);
    const TDateTime kept = FolderListing::FileDate(folder, name);
    // A time that cannot be set, or comes back more than 2 seconds off, ends the attempt with the
    // old time restored.
    if (wanted == 0 || kept == 0 || std::llabs(SecondsBetween(kept, wanted)) > kFileDateSlack) {
      takeBack();
      return Fail(failures, TFailureKind::DateNotSet, file.path);
    }
    if (SecondsBetween(kept, named) == 0) return;
    // The file system kept another time: the name follows the time.
    const std::string target = DateKey(kept) + "." + ext;
    // Only a name that no file holds is used; a failed rename restores the old time and reports
    // the error.
    if (FolderListing::NameOnDisk(folder, "", target).empty()) {
      const platform::FileResult renamed = folder.RenameNoReplace(name, target);
      if (renamed) return;
      takeBack();
      failures.push_back(
          {TFailureKind::RenameFailed, file.path, stem + target, FileProblem::Of(renamed.error)});
      return;
    }
    // Kept for the NameTaken failure if every try meets a taken name.
    taken = stem + target;
  }
  takeBack();
  Fail(failures, TFailureKind::NameTaken, file.path, taken);
}

bool ReadShiftField(std::string_view text, int32_t& value) {
  return StrFunc::TryStrToIntS(StrFunc::Trim(text), value);
}

TDateTime TDirectClock::Next() {
  const TDateTime value =
      DateFunc::DayNumSecondsToDateTime(day_, DateFunc::EncodeSeconds(hour_, minute_, second_));
  // Seconds stay even, so 58 + 2 gives 60 and turns over to second 0 of the next minute.
  second_ += 2;
  if (second_ >= 60) {
    second_ -= 60;
    ++minute_;
  }
  if (minute_ >= 60) {
    minute_ = 0;
    ++hour_;
  }
  return value;
}

}  // namespace HromadneAkce
