/*
 * Chooses the subfolder a split action moves a photo into, makes it, and moves the photo there
 * through the folder's handle. SplitSubfolder derives a relative subfolder path from the action
 * code, the extension and the EXIF or file date. SplitIntoSubfolder leaves alone a file already
 * standing in that subfolder, makes each level with MakeLevels, and refuses a name already taken
 * in any letter case. Every problem is appended to failures, and the function returns without
 * moving the file.
 */
#include "photos/batch/HromadneAkceSplit.h"

#include "foundation/DateFunc.h"
#include "foundation/StrFunc.h"
#include "metadata/exif.h"
#include "photos/FolderListing.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "photos/batch/HromadneAkceRename.h"
#include "platform/FolderTree.h"

namespace HromadneAkce {

namespace {

// True when folder ends with the levels of subfolder (any letter case).
bool StandsIn(const std::string& folder, const std::string& subfolder) {
  // The leading '/' makes only whole levels match: folder "/p/_CR2/2023" ends with "/_CR2/2023",
  // but "/p/x2023" does not end with "/2023".
  std::string tail(1, '/');
  tail += StrFunc::UpperCaseCz(subfolder);
  const std::string upper = StrFunc::UpperCaseCz(folder);
  return upper.size() >= tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
}

// Makes subfolder below the file's folder level by level, through the
// folder's handle; a level that is a link or a file stops it.
bool MakeLevels(const platform::Folder& handle, const TMediaFile& file, const std::string& subfolder,
                TFailures& failures) {
  const std::string folder = StrFunc::ExtractDir(file.path);
  // Each pass makes one more prefix of the path: for "_CR2/2023" it makes "_CR2" first, then, with
  // end at npos, the whole "_CR2/2023".
  for (size_t end = subfolder.find('/');; end = subfolder.find('/', end + 1)) {
    const std::string level = subfolder.substr(0, end);
    const platform::FileResult made = platform::MakeFolders(handle, level);
    const std::string path = StrFunc::IncludeBackslash(folder) + level;
    // A link in the way gets its own failure kind and stops before any deeper level is made.
    if (made.error == platform::FileError::kLink) {
      failures.push_back({TFailureKind::LinkInTheWay, NameOnDisk(path), {}});
      return false;
    }
    if (!made) {
      failures.push_back({TFailureKind::FolderNotMade, path, {}, FileProblem::Of(made.error)});
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

}  // namespace

std::string SplitSubfolder(TActionCode code, const TMediaFile& file, TDateTime exifDate) {
  const std::string ext = StrFunc::UpperCaseCz(StrFunc::ExtractExt(file.path));
  const bool jpeg = IsJpegExt(ext);
  const std::string extFolder = "_" + ext;
  const bool hasExifDate = exifDate != exif::NullDate();
  // Splitting by EXIF sends non-JPEG files to "_" plus the upper-cased extension, such as "_CR2",
  // whatever their EXIF holds.
  if (code == kSplitByExif) return !jpeg ? extFolder : hasExifDate ? "EXIF" : "NO-EXIF";
  // The EXIF date wins; the file date is used only without one, and a day number of zero or less
  // yields "", which the caller reports as NoUsableDate.
  const TDateTime date = hasExifDate ? exifDate : file.fileDate;
  if (DateFunc::DateTimeToDayNum(date) <= 0) return std::string();
  const std::string period = DateFunc::FormatDate(code == kSplitByMonth ? "yyyy-mm" : "yyyy", date);
  // JPEGs go straight into the period folder; a CR2 file split by month goes into "_CR2/" followed
  // by the date in the "yyyy-mm" pattern.
  return jpeg ? period : extFolder + "/" + period;
}

void SplitIntoSubfolder(TActionCode code, const TMediaFile& file, TDateTime exifDate,
                        TFailures& failures) {
  const std::string subfolder = SplitSubfolder(code, file, exifDate);
  if (subfolder.empty()) {
    failures.push_back({TFailureKind::NoUsableDate, file.path, {}});
    return;
  }
  const std::string folder = StrFunc::ExtractDir(file.path);
  // A file already inside that subfolder is left where it is and no failure is recorded, so
  // repeating a split does not nest folders.
  if (StandsIn(folder, subfolder)) return;
  const TFolderHandle handle = file.Folder();
  if (!handle) {
    // Without a handle the folder could not be opened, so the move is reported as failed with the
    // file gone.
    failures.push_back({TFailureKind::RenameFailed, file.path, {}, FileProblem::TProblem::kGone});
    return;
  }
  if (!MakeLevels(*handle, file, subfolder, failures)) return;
  const std::string name = file.Name();
  // target is used only to name the file in failure messages; the move itself uses names relative
  // to the handle.
  const std::string target = StrFunc::IncludeBackslash(folder) + subfolder + "/" + name;
  // A file of the name in another letter case holds it too.
  const std::string holder = FolderListing::NameOnDisk(*handle, subfolder, name);
  // A holder in any letter case is turned into the same kExists refusal a no-replace rename gives,
  // so both cases are reported as NameTaken.
  const platform::FileResult moved = holder.empty() ? handle->RenameNoReplace(name, subfolder + "/" + name)
                                                    : platform::Refused(platform::FileError::kExists);
  if (moved) return;
  if (moved.error == platform::FileError::kExists)
    failures.push_back({TFailureKind::NameTaken, file.path, NameOnDisk(target)});
  else
    failures.push_back({TFailureKind::RenameFailed, file.path, target, FileProblem::Of(moved.error)});
}

}  // namespace HromadneAkce
