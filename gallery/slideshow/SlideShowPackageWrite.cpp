// Writing a slide-show package.
#include <string_view>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/Utf8.h"
#include "gallery/slideshow/SlideShowPackage.h"
#include "gallery/slideshow/SlideShowPhoto.h"
#include "gallery/slideshow/SlideShowWorkDir.h"
#include "metadata/exif.h"
#include "platform/NewFile.h"

using namespace SlideShowPackage;

namespace {

// Entry names are cut to this many bytes; a picture's record and thumbnail
// keep their ".inf", "tn_" and ".jpg" within it.
constexpr size_t kMaxEntryName = 127;
// 127 - 7 = 120: a 120-byte stem plus "tn_" and ".jpg" (7 bytes) fills the limit exactly, and
// ".inf" stays within it.
constexpr size_t kMaxStem = kMaxEntryName - 7;

// Puts a work file into the container as an entry and deletes it. Whatever
// a failure leaves goes with the work folder.
void AddWorkFile(TFListFile& container, const std::string& path) {
  container.AddFile(path);
  DosFunc::DeleteFileLong(path);
}

template <size_t N>
std::string_view View(const std::array<unsigned char, N>& bytes) {
  // Views the encoded array as N chars without copying, zero bytes included.
  return {reinterpret_cast<const char*>(bytes.data()), N};
}

// One encoded project per source that has photos, its Count set to that source's photo count:
// sources of 3, 0 and 2 photos give two records, with counts 3 and 2.
bool AddProjectList(TFListFile& container, const TSlideShowWorkDir& work,
                    const std::vector<TSlideShowSource>& projects) {
  std::string list;
  for (const TSlideShowSource& source : projects) {
    if (source.Photos.empty()) continue;
    TSlideShowProject project = source.Project;
    project.Count = static_cast<int32_t>(source.Photos.size());
    list += View(project.Encode());
  }
  const std::string path = work.File(kListEntry);
  if (!platform::WriteNewFile(path, list)) return false;
  AddWorkFile(container, path);
  return true;
}

bool AddLanguage(TFListFile& container, const TSlideShowWorkDir& work,
                 const std::string& languageFile) {
  // A given language file goes in as it is and is not deleted, since it is not a work file.
  if (!languageFile.empty()) {
    container.AddFile(languageFile);
    return true;
  }
  const std::string path = work.File(kEmptyLanguage);
  // Without one, a work file holding a single zero byte becomes the kEmptyLanguage entry.
  if (!platform::WriteNewFile(path, std::string(1, '\0'))) return false;
  AddWorkFile(container, path);
  return true;
}

// The three entries of one photo: record, thumbnail, picture.
bool AddPhoto(TFListFile& container, const TSlideShowWorkDir& work, const std::string& photo) {
  TExifReader reader;
  // A photo whose EXIF cannot be read is still packed; InfoOf is told the read failed.
  const bool exifRead = reader.ReadFromFile(photo);
  const std::string name = StrFunc::ExtractName(photo);
  const std::string stem(Utf8::LeftBytes(StrFunc::ExtractNameNoExt(name), kMaxStem));
  const std::string thumbnail = work.File("tn_" + stem + ".jpg");
  const std::string info = work.File(stem + ".inf");
  // Without its record and thumbnail the photo fails, and with it the whole package.
  if (!SlideShowPhoto::WriteThumbnail(reader, thumbnail) ||
      !platform::WriteNewFile(info, View(SlideShowPhoto::InfoOf(reader, exifRead).Encode())))
    return false;
  // The entries go in the order record, thumbnail, picture.
  AddWorkFile(container, info);
  AddWorkFile(container, thumbnail);
  const std::string picture = work.File(std::string(Utf8::LeftBytes(name, kMaxEntryName)));
  if (SlideShowPhoto::EncodeForScreen(photo, reader.GetOrientation(), picture)) {
    AddWorkFile(container, picture);
  } else {
    // When encoding for the screen fails, the photo file itself goes in under its own name and is
    // not deleted.
    container.AddFile(photo);
  }
  return true;
}

}  // namespace

namespace SlideShowPackage {

// The photos are counted first, so an empty selection returns NoPictures before a work folder or
// container is made.
TPackageResult Write(const std::string& target, const std::vector<TSlideShowSource>& projects,
                     const std::string& languageFile, const std::string& player,
                     const TSlideShowEvents& events) {
  int total = 0;
  for (const TSlideShowSource& source : projects) total += static_cast<int>(source.Photos.size());
  if (total == 0) return TPackageResult::NoPictures;
  const TSlideShowWorkDir work;
  // An empty path means no work folder could be made.
  if (work.Path().empty()) return TPackageResult::Failed;

  // Uncommitted, the container takes its work file with it.
  TFListFile container;
  container.CreateReplacing(target, player);
  if (!AddProjectList(container, work, projects) || !AddLanguage(container, work, languageFile))
    return TPackageResult::Failed;
  int done = 0;
  for (const TSlideShowSource& source : projects) {
    for (const std::string& photo : source.Photos) {
      // Progress counts from 1 and comes before the photo is added: 1 of 5, then 2 of 5, up to 5
      // of 5.
      if (events.Progress) events.Progress(++done, total);
      if (events.Showing) events.Showing(photo);
      // The first failing photo ends the run with the container uncommitted.
      if (!AddPhoto(container, work, photo)) return TPackageResult::Failed;
    }
  }
  // The package counts as written only when Commit succeeds.
  return container.Commit() ? TPackageResult::Written : TPackageResult::Failed;
}

}  // namespace SlideShowPackage
