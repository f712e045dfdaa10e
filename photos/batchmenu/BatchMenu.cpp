/*
 * Runs one batch menu code over a list of photos, one photo at a time, and sums up the outcomes in
 * a report. Run sends the flash and GPS codes to the separation functions; every other code goes
 * to RunOne, which reads EXIF with TExifReader and calls the matching helper. The side files of
 * the EXIF codes live as ".exif" files in the EXIF subfolder of the photo's folder. Subfolders are
 * made, and file dates set, through a handle opened from the photo's folder path.
 */
#include "photos/batchmenu/BatchMenu.h"

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "metadata/exif.h"
#include "photos/JPegUtils.h"
#include "photos/OwnFiles.h"
#include "photos/batch/HromadneAkceDateActions.h"
#include "photos/batch/HromadneAkceScan.h"
#include "platform/FolderTree.h"

namespace BatchMenu {

namespace {

std::string Subfolder(const std::string& photo, const std::string& name) {
  return StrFunc::IncludeBackslash(StrFunc::ExtractDir(photo)) + name;
}

// Makes the subfolder name of the photo's folder (the user's choice, which
// may be a link) through its handle: a link there is never followed.
bool MakeSubfolder(const std::string& photo, const std::string& name) {
  const HromadneAkce::TFolderHandle folder = HromadneAkce::OpenChosenFolder(StrFunc::ExtractDir(photo));
  return folder && platform::MakeFolders(*folder, name);
}

enum class TOutcome { kDone, kPassed, kFailed };

// kPassed comes only from RunOne, for photos it skips; Run counts those neither as done nor as
// failed.
TOutcome Outcome(bool done) { return done ? TOutcome::kDone : TOutcome::kFailed; }

// One photo of codes 1 to 4 and 7.
TOutcome RunOne(int code, const std::string& photo) {
  // A ".exif" side file in the list is not treated as a photo by these three codes; saving
  // thumbnails does not check for it.
  if ((code == kExtractExif || code == kJoinExif || code == kFileDateByExposure) && IsSideFile(photo))
    return TOutcome::kPassed;
  TExifReader reader;
  switch (code) {
    case kExtractExif:
      reader.ReadFromFile(photo);
      // A photo without EXIF has nothing to extract, so it is passed rather than failed.
      if (!reader.HasExif()) return TOutcome::kPassed;
      return Outcome(ExtractExif(reader, photo));
    case kSaveThumbnails:
      reader.ReadFromFile(photo);
      return Outcome(SaveThumbnail(reader, photo));
    case kJoinExif:
      // Joining needs the photo's side file; without it the photo is passed.
      if (!DosFunc::FileExistsLong(SideFilePath(photo))) return TOutcome::kPassed;
      reader.ReadFromFile(photo);
      return Outcome(JoinExif(reader, photo));
    case kFileDateByExposure:
      reader.ReadPictureInfo(photo);
      if (!HasExposureDate(reader)) return TOutcome::kPassed;
      return Outcome(SetFileDateByExposure(photo, reader));
    // Codes without a case here leave the photo untouched and count it as passed.
    default:
      return TOutcome::kPassed;
  }
}

}  // namespace

std::string TargetSubfolder(int code) {
  switch (code) {
    case kExtractExif:
    case kJoinExif: return OwnFiles::kExifFolder;
    case kSaveThumbnails: return OwnFiles::kThumbsFolder;
    default: return std::string();
  }
}

std::string SideFilePath(const std::string& photo) {
  // The side file keeps the photo's name without extension, lower-cased, plus ".exif": "IMG_1.JPG"
  // and "img_1.jpeg" in one folder share "img_1.exif".
  return Subfolder(photo, OwnFiles::kExifFolder) + "/" +
         StrFunc::LowerCaseCz(StrFunc::ExtractNameNoExt(StrFunc::ExtractName(photo))) + ".exif";
}

bool IsSideFile(const std::string& path) {
  // The extension is compared case-insensitively, so "a.EXIF" and "a.exif" both count as side
  // files.
  return StrFunc::UpperCaseCz(StrFunc::ExtractExt(StrFunc::ExtractName(path))) == "EXIF";
}

bool ExtractExif(const TExifReader& reader, const std::string& photo) {
  return MakeSubfolder(photo, OwnFiles::kExifFolder) && reader.ExportExifSegment(SideFilePath(photo));
}

bool SaveThumbnail(const TExifReader& reader, const std::string& photo) {
  const std::string cache = JPegUtils::ThumbnailCacheFile(photo);
  // The thumbnail folder is made first; the thumbnail is written only if that succeeds, to the
  // cache path JPegUtils gives for the photo.
  return MakeSubfolder(photo, OwnFiles::kThumbsFolder) &&
         JPegUtils::ExtractThumbnail(reader, cache);
}

bool JoinExif(TExifReader& reader, const std::string& photo) {
  return reader.ImportExifSegment(DosFunc::ExistingPathLong(SideFilePath(photo)), false);
}

bool HasExposureDate(const TExifReader& reader) {
  return !exif::IsNullDate(reader.GetPictureDate());
}

bool SetFileDateByExposure(const std::string& path, const TExifReader& reader) {
  const HromadneAkce::TFolderHandle folder = HromadneAkce::OpenChosenFolder(StrFunc::ExtractDir(path));
  // The date is checked again here, so a caller that skips HasExposureDate still gets false
  // instead of a null date being written.
  return HasExposureDate(reader) && folder &&
         HromadneAkce::SetFileDate(*folder, StrFunc::ExtractName(path), reader.GetPictureDate());
}

TReport Run(int code, const std::vector<std::string>& photos, const TSeparation& how,
            const std::function<void()>& step) {
  TReport report;
  for (const std::string& photo : photos) {
    if (step) step();
    // Separation has its own outcomes: kDone is counted, kNameTaken and kFailed are listed, and
    // kInPlace is neither counted nor listed.
    if (code == kSeparateByFlash || code == kSeparateByGps) {
      TExifReader reader;
      reader.ReadFromFile(photo);
      const TSeparated separated = code == kSeparateByFlash ? SeparateByFlash(photo, reader, how)
                                                            : SeparateByGps(photo, reader, how);
      if (separated == TSeparated::kDone) ++report.Done;
      if (separated == TSeparated::kNameTaken) report.NameTaken.push_back(photo);
      if (separated == TSeparated::kFailed) report.Failed.push_back(photo);
      continue;
    }
    const TOutcome outcome = RunOne(code, photo);
    if (outcome == TOutcome::kDone) ++report.Done;
    if (outcome == TOutcome::kFailed) report.Failed.push_back(photo);
  }
  return report;
}

}  // namespace BatchMenu
