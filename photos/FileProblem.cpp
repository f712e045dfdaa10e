/*
 * Works out, after the fact, why a change of a file failed, by checking the file and its folder as
 * they are now, and turns a file layer's error codes into the same problems. OfPhotoWrite runs its
 * checks in a fixed order and returns the first one that fails, so only the first thing in the way
 * is told. OfChange and OfNewEntry look only at whether the file is there and whether its folders
 * take writes. When no check finds a cause, kOther is returned. Text and Line turn a problem into
 * the words the lists of failed files show.
 */
#include "photos/FileProblem.h"

#include <cstdint>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "metadata/exif.h"
#include "metadata/exifSegment.h"
#include "platform/FileSystem.h"
#include "platform/NewFile.h"
#include "texts/Language.h"

namespace FileProblem {

namespace {

// An EXIF segment longer than this cannot take a GPS block or a minimal
// set of tags more: a JPEG segment holds at most 65535 bytes.
constexpr uint32_t kFullSegment = 65535 - 256;

// Pairs a problem with the number of its text in Language; Text searches kTexts in order, so a
// problem with no row here, such as kNone, gets "".
struct TProblemText {
  TProblem problem;
  int text;
};

constexpr TProblemText kTexts[] = {
    {TProblem::kGone, 482},     {TProblem::kReadOnly, 483}, {TProblem::kFolderReadOnly, 484},
    {TProblem::kNotJpeg, 485},  {TProblem::kDamaged, 486},  {TProblem::kNoExifRoom, 487},
    {TProblem::kOther, 488},    {TProblem::kBadName, 489},  {TProblem::kThroughLink, 490},
    {TProblem::kNoRoom, 491},   {TProblem::kNameTooLong, 492}, {TProblem::kExists, 493},
    {TProblem::kNotFolder, 494}, {TProblem::kIsFolder, 495}, {TProblem::kNotEmpty, 496},
    {TProblem::kHeld, 497},     {TProblem::kNotOwn, 498},
};

// One row of kErrors: Of scans the rows in order and returns the first problem whose error
// matches, or kNone when no row does.
struct TErrorProblem {
  platform::FileError error;
  TProblem problem;
};

// The file layer's kReadOnly means the folder takes no changes, so it maps to kFolderReadOnly, not
// to the file's kReadOnly.
constexpr TErrorProblem kErrors[] = {
    {platform::FileError::kBadName, TProblem::kBadName},
    {platform::FileError::kLink, TProblem::kThroughLink},
    {platform::FileError::kMissing, TProblem::kGone},
    {platform::FileError::kExists, TProblem::kExists},
    {platform::FileError::kNotFolder, TProblem::kNotFolder},
    {platform::FileError::kIsFolder, TProblem::kIsFolder},
    {platform::FileError::kNotEmpty, TProblem::kNotEmpty},
    {platform::FileError::kNoRoom, TProblem::kNoRoom},
    {platform::FileError::kReadOnly, TProblem::kFolderReadOnly},
    {platform::FileError::kNameTooLong, TProblem::kNameTooLong},
    {platform::FileError::kHeld, TProblem::kHeld},
    {platform::FileError::kNotOwn, TProblem::kNotOwn},
    {platform::FileError::kOther, TProblem::kOther},
};

bool Exists(const std::string& path) {
  platform::FileStatus status;
  // The path is first resolved with ExistingPathLong and then checked with LinkStatPath, not
  // StatPath.
  return platform::LinkStatPath(DosFunc::ExistingPathLong(path), status);
}

bool WritableFolderOf(const std::string& path) {
  const std::string folder = StrFunc::ExtractDir(DosFunc::ExistingPathLong(path));
  // A bare file name has an empty folder part, which stands for the current folder ".".
  return platform::IsWritableFolder(folder.empty() ? "." : folder);
}

// A JPEG begins with the start-of-image marker and a segment's marker.
bool BeginsAsJpeg(const std::string& path) {
  const int fd = platform::OpenFile(path, platform::OpenAccess::Read);
  if (fd < 0) return false;
  uint8_t head[3] = {};
  // A file shorter than three bytes fails the read, so it counts as no JPEG; the handle is closed
  // before the bytes are compared.
  const bool read = platform::ReadFile(fd, head, sizeof head) == int64_t(sizeof head);
  platform::CloseFile(fd);
  return read && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

}  // namespace

TProblem OfPhotoWrite(const std::string& path) {
  const std::string onDisk = DosFunc::ExistingPathLong(path);
  if (!Exists(onDisk)) return TProblem::kGone;
  if ((DosFunc::GetFileAttr(onDisk) & DosFunc::faReadOnly) != 0) return TProblem::kReadOnly;
  if (!BeginsAsJpeg(onDisk)) return TProblem::kNotJpeg;
  uint32_t width = 0, height = 0;
  // A picture whose pixel size cannot be read from its JPEG data is reported as damaged.
  if (!exif::GetJpegPixelSize(onDisk, width, height)) return TProblem::kDamaged;
  // A write that does not fit in place makes the new photo beside the old.
  if (!WritableFolderOf(onDisk)) return TProblem::kFolderReadOnly;
  TExifReader reader;
  // Only a readable EXIF segment longer than kFullSegment counts as full: with 65535 - 256 =
  // 65279, a length of 65300 gives kNoExifRoom, while 65000 falls through to kOther.
  if (reader.ReadPictureInfo(onDisk) && reader.App1Length() > kFullSegment)
    return TProblem::kNoExifRoom;
  return TProblem::kOther;
}

TProblem OfChange(const std::string& path, const std::string& target) {
  if (!Exists(path)) return TProblem::kGone;
  // An empty target means the file stays in its folder, so only the source folder is checked.
  if (!WritableFolderOf(path) || (!target.empty() && !WritableFolderOf(target)))
    return TProblem::kFolderReadOnly;
  return TProblem::kOther;
}

TProblem OfNewEntry(const std::string& path) {
  return WritableFolderOf(path) ? TProblem::kOther : TProblem::kFolderReadOnly;
}

TProblem Of(platform::FileError error) {
  for (const TErrorProblem& e : kErrors)
    if (e.error == error) return e.problem;
  return TProblem::kNone;
}

std::string Text(TProblem problem) {
  for (const TProblemText& t : kTexts)
    if (t.problem == problem) return Language::GetText(t.text);
  return std::string();
}

std::string Line(const std::string& path, TProblem problem) {
  const std::string why = Text(problem);
  // For example, a path with problem kGone reads "path  (text of kGone)"; kNone and any problem
  // without text leave the path alone.
  return why.empty() ? path : path + "  (" + why + ")";
}

}  // namespace FileProblem
