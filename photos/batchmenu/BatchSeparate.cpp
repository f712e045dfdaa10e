// Separating photos into subfolders by flash and by GPS (codes 6 and 8).
// The photo's folder and the destination are the user's choice and may be
// links; the subfolder below the destination is made, entered and written
// only through the destination's handle, never through a link.
#include "foundation/StrFunc.h"
#include "metadata/exif.h"
#include "photos/FolderListing.h"
#include "photos/batch/HromadneAkceScan.h"
#include "photos/batchmenu/BatchMenu.h"
#include "platform/FolderTree.h"

namespace BatchMenu {

namespace {

bool SameEntry(const platform::Folder& a, const std::string& pathA, const platform::Folder& b,
               const std::string& pathB) {
  platform::FileStatus first, second;
  return a.Stat(pathA, first) && b.Stat(pathB, second) && first.device == second.device &&
         first.inode == second.inode;
}

TSeparated Separate(const std::string& photo, const std::string& subfolder, const TSeparation& how) {
  const HromadneAkce::TFolderHandle source = HromadneAkce::OpenChosenFolder(StrFunc::ExtractDir(photo));
  const HromadneAkce::TFolderHandle destination =
      HromadneAkce::OpenChosenFolder(StrFunc::Trim(how.Destination));
  const std::string name = StrFunc::ExtractName(photo);
  if (!source || !destination || !platform::MakeFolders(*destination, subfolder))
    return TSeparated::kFailed;
  const std::string target = subfolder + "/" + name;
  if (SameEntry(*source, name, *destination, target)) return TSeparated::kInPlace;
  if (!FolderListing::NameOnDisk(*destination, subfolder, name).empty()) return TSeparated::kNameTaken;
  // A move never replaces; only across file systems is the photo copied,
  // and then removed once the copy stands complete.
  const platform::FileResult done = how.Move ? platform::MoveNoReplace(*source, name, *destination, target)
                                             : platform::CopyNew(*source, name, *destination, target);
  if (done) return TSeparated::kDone;
  return done.error == platform::FileError::kExists ? TSeparated::kNameTaken : TSeparated::kFailed;
}

}  // namespace

std::string FlashFolder(const TExifReader& reader) {
  switch (reader.GetFlashState()) {
    case 0: return "noflash";
    case 1: return "flash";
    default: return "unknown";
  }
}

std::string GpsFolder(const TExifReader& reader) {
  if (!reader.HasGPS()) return "nogps";
  if (!reader.IsGPSValid() || reader.IsGPSEmpty()) return "unkwn-gps";
  return "gps";
}

TSeparated SeparateByFlash(const std::string& photo, const TExifReader& reader, const TSeparation& how) {
  return Separate(photo, FlashFolder(reader), how);
}

TSeparated SeparateByGps(const std::string& photo, const TExifReader& reader, const TSeparation& how) {
  return Separate(photo, GpsFolder(reader), how);
}

}  // namespace BatchMenu
