#include "gallery/generate/GalleryRun.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <tuple>
#include <unordered_set>

#include "foundation/AppFolders.h"
#include "foundation/DateFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/WorkNames.h"
#include "gallery/checker/ImageCRC.h"
#include "gallery/generate/GalleryFiles.h"
#include "gallery/generate/GalleryImages.h"
#include "gallery/generate/GalleryLayout.h"
#include "gallery/generate/GalleryPages.h"
#include "gallery/generate/GalleryPhotos.h"
#include "gallery/generate/GalleryRecord.h"
#include "gallery/generate/GenImages.h"
#include "metadata/ConvertJPeg.h"
#include "metadata/Orientation.h"
#include "metadata/exif.h"
#include "photos/FileProblem.h"
#include "photos/IgnoreList.h"
#include "photos/JPegUtils.h"
#include "photos/PhotoFolder.h"
#include "photos/PhotoList.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "platform/BusyNotice.h"
#include "platform/Environment.h"
#include "platform/HeldFile.h"
#include "platform/jpeg/JpegReader.h"
#include "texts/Language.h"

namespace GalleryRun {

namespace {

namespace L = GalleryLayout;
namespace P = GalleryPages;
using FileProblem::TProblem;
using StrFunc::LowerCaseCz;

constexpr int kTextDateFormat = 0;
constexpr int kTextTimeFormat = 1;
constexpr int kTextCheckingFiles = 519;
constexpr int kTextNotProved = 431;
constexpr const char* kNoTitle = "VadaRiruv";
// The longest file name the file systems take, in bytes.
constexpr size_t kMaxNameBytes = 255;

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// The key under which a photo's outputs are named.
std::string OutputKey(const std::string& name) { return LowerCaseCz(StrFunc::ExtractNameNoExt(name)); }

// The outputs of a photo (its file name), subfolder by subfolder.
std::vector<std::pair<const char*, std::string>> OutputsOf(const std::string& name) {
  return {{L::kThumbFolder, L::ThumbnailName(name)}, {L::kPhotoFolder, L::SitePhotoName(name)},
          {L::kExifFolder, L::ExifPageName(name)},   {L::k800Folder, L::PhotoPageName(name)},
          {L::k1024Folder, L::PhotoPageName(name)}};
}

// A line of a file that failed, and why. A file the run kept because it
// cannot tell it made it gets the gallery's own reason.
std::string FailureLine(const std::string& file, TProblem problem) {
  if (problem == TProblem::kNotOwn) return file + "  (" + Language::GetText(kTextNotProved) + ")";
  return FileProblem::Line(file, problem);
}

std::string FailureLine(const std::string& file, const platform::FileResult& result) {
  return FailureLine(file, FileProblem::Of(result.error));
}

// A photo whose images were made, waiting for its pages.
struct TMadePhoto {
  std::string Path;
  std::string Name;  // lower-cased file name
  int PhotoWidth = 0;  // of its site photo
  int PhotoHeight = 0;
};

class TGalleryRun {
 public:
  TGalleryRun(const THtmlProject& project, const std::string& folder, const TEvents& events)
      : project_(project), folder_(folder), events_(events) {}

  TReport Run(const std::vector<std::string>& photos, const std::vector<std::string>& ignored);

 private:
  bool TakePhotos(const std::vector<std::string>& photos);
  void SetUpState();
  bool Scan();
  bool MakeFolders();
  std::set<std::string> Outputs() const;
  void CleanUp(const std::vector<std::string>& ignored);
  void DeleteStaleOutputs(const std::vector<std::string>& names, bool keepCurrent);
  void DeleteOrphans(const std::string& folder);
  bool IsGalleryPhotoName(const std::string& folder, const std::string& name) const;
  void WriteNavigationImages();
  TProblem MakeImages(const std::string& photo, TMadePhoto& made);
  TProblem WriteImages(const std::vector<GalleryImages::TImageJob>& jobs, const platform::Bitmap& upright,
                       const TMadePhoto& made);
  void ProcessPhoto(const TMadePhoto& photo, bool isFirst, bool isLast);
  void AddToFilmStrip(const std::string& name, bool isLast);
  void FlushFilmStrip800(bool isLast) { FlushFilmStrip(P::kSize800, isLast); }
  void FlushFilmStrip1024(bool isLast) { FlushFilmStrip(P::kSize1024, isLast); }
  void FlushFilmStrip(int size, bool isLast);
  void DeleteSurplusPages(int first, int size);
  void WriteFramesets(bool any);
  void Finish();
  void Remove(const std::string& folder, const std::string& name);
  void Failed(const std::string& file, const platform::FileResult& result);
  bool RecordFailed();
  void Gauge(int position) const {
    if (events_.Gauge) events_.Gauge(position, static_cast<int>(photos_.size()) + 1);
  }
  void Info(const std::string& what, const std::string& level) const {
    if (events_.Info) events_.Info(what, level);
  }

  const THtmlProject& project_;
  std::string folder_;
  const TEvents& events_;
  std::vector<std::string> photos_;
  P::TPageState state_;
  TJPegChecker checker_;
  TGalleryFiles files_;
  TGalleryPhotos reader_;
  std::unique_ptr<GalleryImages::TSiteImageRun> images_;
  // The thumbnail of the photo at hand, locked while the run lasts, so that
  // the sweep of another starting copy keeps it.
  platform::HeldFile thumbnail_;
  // Per size: the names and comments waiting for the next film-strip page.
  std::vector<std::string> stripNames_[2];
  std::vector<std::string> stripComments_[2];
  // Every output of the photos of the list, as folder + "/" + name.
  std::unordered_set<std::string> outputs_;
  TReport report_;
};

TReport TGalleryRun::Run(const std::vector<std::string>& photos, const std::vector<std::string>& ignored) {
  if (!TakePhotos(photos)) return report_;
  SetUpState();
  if (!thumbnail_.IsOpen()) {
    report_.Outcome = TOutcome::kCannotMakeWorkFolder;
    return report_;
  }
  if (!Scan()) return report_;
  checker_.ScanDirectory(folder_);
  // Every photo is asked about: its checksum is read at once for all.
  checker_.ComputeChecksums();
  if (events_.Scanned) events_.Scanned();
  if (!MakeFolders()) return report_;
  // Every file is named in the record before it is written, so that a run
  // stopped anywhere leaves no file the next run would not know.
  files_.Claim(Outputs());
  CleanUp(ignored);
  images_ = std::make_unique<GalleryImages::TSiteImageRun>(
      GalleryImages::TSiteImageRun{project_, checker_, files_, events_.Info});

  Gauge(0);
  WriteNavigationImages();
  Gauge(1);
  std::vector<TMadePhoto> made;
  for (size_t i = 0; i < photos_.size() && !RecordFailed(); ++i) {
    Gauge(static_cast<int>(i) + 2);
    platform::PumpEvents();
    TMadePhoto photo;
    if (const TProblem problem = MakeImages(photos_[i], photo); problem == TProblem::kNone)
      made.push_back(photo);
    else
      report_.Failed.push_back(FailureLine(StrFunc::ExtractName(photos_[i]), problem));
  }
  thumbnail_.Close();
  reader_.Close();
  // The pages link only photos whose images are there.
  for (size_t i = 0; i < made.size() && !RecordFailed(); ++i) {
    platform::PumpEvents();
    state_.Previous = i > 0 ? made[i - 1].Name : std::string();
    state_.Next = i + 1 < made.size() ? made[i + 1].Name : std::string();
    ProcessPhoto(made[i], i == 0, i + 1 == made.size());
  }
  if (RecordFailed()) return report_;
  WriteFramesets(!made.empty());
  DeleteSurplusPages(state_.PageCounter[0] + 1, P::kSize800);
  DeleteSurplusPages(state_.PageCounter[1] + 1, P::kSize1024);
  Finish();
  return report_;
}

// The photos of the list the run makes, without those whose outputs no
// file name could hold; false when there is nothing to do.
bool TGalleryRun::TakePhotos(const std::vector<std::string>& photos) {
  const auto tooLong = [this](const auto& output) {
    return output.second.size() > kMaxNameBytes && (output.first != L::kExifFolder || project_.DetailExifForWeb);
  };
  for (const std::string& photo : photos) {
    if (!HromadneAkce::IsJpegFile(photo)) continue;
    const auto outputs = OutputsOf(StrFunc::ExtractName(photo));
    if (std::any_of(outputs.begin(), outputs.end(), tooLong))
      report_.Failed.push_back(FailureLine(StrFunc::ExtractName(photo), TProblem::kNameTooLong));
    else
      photos_.push_back(photo);
  }
  if (photos_.empty()) {
    report_.Outcome = report_.Failed.empty() ? TOutcome::kNoPhotos : TOutcome::kDone;
    return false;
  }
  std::vector<std::string> names;
  for (const std::string& photo : photos_) names.push_back(StrFunc::ExtractName(photo));
  report_.Clashes = FindNameClashes(names);
  if (!report_.Clashes.empty()) {
    report_.Outcome = TOutcome::kNameClash;
    report_.Failed.clear();
    return false;
  }
  return true;
}

void TGalleryRun::SetUpState() {
  state_.Title = StrFunc::Trim(project_.ProjectName);
  if (state_.Title.empty()) state_.Title = kNoTitle;
  state_.CharSet = P::CharSetOf(project_.CharCode);
  state_.Czech = project_.WebLanguage == 1;
  state_.HtmlDir = StrFunc::ExcludeBackslash(StrFunc::Trim(project_.HtmlDir));
  state_.ExifPages = project_.DetailExifForWeb;
  state_.DatePattern = Language::GetText(kTextDateFormat);
  state_.TimePattern = Language::GetText(kTextTimeFormat);
  state_.Today = DateFunc::FormatToday(state_.DatePattern);
  state_.Files = &files_;
  // One file per running program: two programs may generate at once.
  const std::string temp = platform::PrivateTempDir(report_.WorkFolderProblem);
  if (!temp.empty()) {
    AppFolders::RemoveLeftovers();
    const std::string path = temp + WorkNames::GenerationThumbnailName(getpid());
    int error = 0;
    if (!thumbnail_.Open(path, error))
      report_.WorkFolderProblem = path + ": " + std::error_code(error, std::generic_category()).message();
  }
  for (const std::string& photo : photos_)
    for (const auto& [folder, output] : OutputsOf(StrFunc::ExtractName(photo)))
      if (folder != L::kExifFolder || state_.ExifPages) outputs_.insert(GalleryRecord::Key(folder, output));
}

// Opens the gallery and looks at what it holds; false (the outcome set)
// when it must not be written.
bool TGalleryRun::Scan() {
  // No output folder is refused when the folders are made.
  if (state_.HtmlDir.empty()) return true;
  if (!files_.Scan(state_.HtmlDir)) {
    for (const auto& [sub, why] : files_.Refused()) {
      if (why.error == platform::FileError::kLink) report_.Linked.push_back(StrFunc::IncludeBackslash(state_.HtmlDir) + sub);
    }
    report_.Outcome = report_.Linked.empty() ? TOutcome::kCannotCreateFolder : TOutcome::kLinkedFolder;
    return false;
  }
  report_.Foreign = files_.Foreign();
  if (report_.Foreign.empty()) return true;
  report_.Outcome = TOutcome::kForeignFiles;
  return false;
}

bool TGalleryRun::MakeFolders() {
  std::string folder;
  if (state_.HtmlDir.empty()) {
    report_.Outcome = TOutcome::kCannotCreateFolder;
    return false;
  }
  const platform::FileResult made = files_.MakeFolders(folder);
  if (made) return true;
  if (made.error == platform::FileError::kLink) {
    report_.Linked.push_back(StrFunc::IncludeBackslash(state_.HtmlDir) + folder);
    report_.Outcome = TOutcome::kLinkedFolder;
  } else {
    report_.Outcome = TOutcome::kCannotCreateFolder;
  }
  return false;
}

// Every file the run may write: the navigation images, the outputs of the
// photos, the framesets and as many film-strip pages as the photos fill.
std::set<std::string> TGalleryRun::Outputs() const {
  std::set<std::string> files(outputs_.begin(), outputs_.end());
  for (const char* image : GenImages::kImageNames) files.insert(GalleryRecord::Key(L::kIcoFolder, image));
  for (const int size : {P::kSize800, P::kSize1024}) {
    const P::TScreen& screen = P::ScreenOf(size);
    files.insert(GalleryRecord::Key(screen.Folder, L::kFrameset));
    const int pages = (static_cast<int>(photos_.size()) + screen.Capacity - 1) / screen.Capacity;
    for (int n = 1; n <= pages; ++n) files.insert(GalleryRecord::Key(screen.Folder, L::PageFileName(n)));
  }
  return files;
}

void TGalleryRun::Remove(const std::string& folder, const std::string& name) {
  // A file the run cannot tell it made stays, told of in Kept.
  const platform::FileResult removed = files_.Remove(folder, name);
  if (!removed && removed.error != platform::FileError::kNotOwn) Failed(GalleryRecord::Key(folder, name), removed);
}

void TGalleryRun::Failed(const std::string& file, const platform::FileResult& result) {
  report_.Failed.push_back(FailureLine(file, result));
}

// True once a record that was to name the files first could not be
// written: nothing more is written then.
bool TGalleryRun::RecordFailed() {
  if (!files_.RecordFailure()) {
    report_.Outcome = TOutcome::kCannotWriteRecord;
    report_.WorkFolderProblem =
        FailureLine(StrFunc::IncludeBackslash(state_.HtmlDir) + GalleryRecord::kRecordName, files_.RecordFailure());
    return true;
  }
  return false;
}

void TGalleryRun::CleanUp(const std::vector<std::string>& ignored) {
  DeleteStaleOutputs(checker_.GetRemovedFiles(false), true);
  // Older ignore lists hold upper-cased names; the outputs are lower-cased.
  DeleteStaleOutputs(ignored, true);
  for (const char* folder : {L::kThumbFolder, L::kPhotoFolder, L::kExifFolder, L::k800Folder, L::k1024Folder})
    DeleteOrphans(folder);
  Info("", "");
}

void TGalleryRun::DeleteStaleOutputs(const std::vector<std::string>& names, bool keepCurrent) {
  for (const std::string& entry : names) {
    const std::string name = StrFunc::Trim(StrFunc::ExtractName(entry));
    if (name.empty()) continue;
    for (const auto& [folder, output] : OutputsOf(name)) {
      // A name that left the folder may share its outputs with a photo that
      // is there ("a.jpeg" gone, "a.jpg" present).
      if (keepCurrent && outputs_.count(GalleryRecord::Key(folder, output)) > 0) continue;
      Remove(folder, output);
    }
  }
}

// Removes the files of folder that the run made once and that belong to no
// photo of the list now; any other file is one of the user's and stays.
void TGalleryRun::DeleteOrphans(const std::string& folder) {
  Info(Language::GetText(kTextCheckingFiles) + "...", L::OutputPath(state_.HtmlDir, folder, ""));
  platform::PumpEvents();
  for (const std::string& name : files_.Found(folder))
    if (!IsGalleryPhotoName(folder, name)) Remove(folder, name);
}

bool TGalleryRun::IsGalleryPhotoName(const std::string& folder, const std::string& name) const {
  if (folder == L::kExifFolder && !state_.ExifPages) return false;
  int number = 0;
  // The framesets and film-strip pages are written again by this run, or
  // removed as surplus; an unchanged one keeps its date.
  if ((folder == L::k800Folder || folder == L::k1024Folder) &&
      (name == L::kFrameset || IsFilmStripPageName(name, number)))
    return true;
  return outputs_.count(GalleryRecord::Key(folder, name)) > 0;
}

void TGalleryRun::WriteNavigationImages() {
  std::string failed;
  const platform::FileResult written = GenImages::WriteGalleryImages(
      [this](const std::string& name, std::string_view bytes) { return files_.Write(L::kIcoFolder, name, bytes); },
      failed);
  if (!written) Failed(GalleryRecord::Key(L::kIcoFolder, failed), written);
}

TProblem TGalleryRun::MakeImages(const std::string& photo, TMadePhoto& made) {
  if (const TProblem opened = reader_.Open(photo); opened != TProblem::kNone) return opened;
  TExifReader reader;
  // A photo whose EXIF cannot be read is a photo without EXIF.
  reader.ReadFromFile(photo);
  platform::JpegReader decoder;
  if (!decoder.OpenFile(photo)) return reader_.BeginsAsJpeg() ? TProblem::kDamaged : TProblem::kNotJpeg;
  const int orientation = reader.GetOrientation();
  int width = decoder.Width(), height = decoder.Height();
  Orientation::UprightSize(orientation, width, height);
  ConvertJPeg::ModeSize(JPegUtils::kSitePhotoMode, 0, 0, width, height);
  made.Path = photo;
  made.Name = LowerCaseCz(StrFunc::ExtractName(photo));
  made.PhotoWidth = width;
  made.PhotoHeight = height;
  const std::string thumbnailName = L::ThumbnailName(photo), photoName = L::SitePhotoName(photo);
  // Images made stretched to the box, by an older version, are made again,
  // the thumbnail with its photo; images the record tells were made from
  // the photo as it is need not be read to know.
  const bool asMade =
      GalleryImages::IsAsMade(photo, L::kThumbFolder, thumbnailName, JPegUtils::kSiteThumbMode, orientation, *images_) &&
      GalleryImages::IsAsMade(photo, L::kPhotoFolder, photoName, JPegUtils::kSitePhotoMode, orientation, *images_);
  const bool remake = !asMade && GalleryImages::HasOtherSize(files_, L::kPhotoFolder, photoName, width, height);
  std::vector<GalleryImages::TImageJob> jobs;
  for (const auto& [sub, name, mode] : {std::tuple{L::kThumbFolder, thumbnailName, JPegUtils::kSiteThumbMode},
                                        std::tuple{L::kPhotoFolder, photoName, JPegUtils::kSitePhotoMode}}) {
    jobs.push_back(GalleryImages::PlanSiteImage(photo, sub, name, mode, orientation, remake, *images_));
    if (jobs.back().Problem != TProblem::kNone) return jobs.back().Problem;
  }
  // Never the thumbnail of the photo before. Without one in its EXIF, the
  // photo's cache thumbnail, made from the decode the images are made from.
  std::string shown = reader.ThumbnailBytes();
  const bool makeCache = shown.empty() && !JPegUtils::CachedThumbnailBytes(photo, shown);
  const bool decode = makeCache || std::any_of(jobs.begin(), jobs.end(), [](const GalleryImages::TImageJob& job) {
                        return job.Plan != GalleryImages::TPlan::kKeep;
                      });
  // The photo is decoded once, as stored, at the smallest scale that serves
  // every image made of it.
  platform::Bitmap picture;
  if (decode) {
    int needWidth = std::max(width, JPegUtils::kSiteThumbWidth), needHeight = std::max(height, JPegUtils::kSiteThumbHeight);
    if (Orientation::SwapsSides(orientation)) std::swap(needWidth, needHeight);
    if (!decoder.Decode(picture, needWidth, needHeight)) return TProblem::kDamaged;
    platform::PumpEvents();
    if (makeCache && !JPegUtils::MakeCachedThumbnail(photo, decoder.Width(), decoder.Height(), picture, shown))
      shown.clear();
  }
  const bool thumbnail = !shown.empty() && thumbnail_.Rewrite(shown);
  if (!thumbnail) (void)thumbnail_.Rewrite({});
  if (events_.ShowPhoto) events_.ShowPhoto(photo, reader, thumbnail ? thumbnail_.Path() : std::string());
  platform::PumpEvents();
  if (decode) Orientation::TurnUpright(picture, orientation);
  return WriteImages(jobs, picture, made);
}

// The thumbnail and the resized photo, written together or not at all.
TProblem TGalleryRun::WriteImages(const std::vector<GalleryImages::TImageJob>& jobs, const platform::Bitmap& upright,
                                  const TMadePhoto& made) {
  std::vector<GalleryImages::TSiteImage> images;
  for (const GalleryImages::TImageJob& job : jobs) {
    platform::Bitmap sized;
    if (job.Plan != GalleryImages::TPlan::kKeep) {
      int width = job.Mode == JPegUtils::kSitePhotoMode ? made.PhotoWidth : JPegUtils::kSiteThumbWidth;
      int height = job.Mode == JPegUtils::kSitePhotoMode ? made.PhotoHeight : JPegUtils::kSiteThumbHeight;
      sized = upright;
      ConvertJPeg::SizeForMode(sized, job.Mode, width, height);
    }
    images.push_back(GalleryImages::MakeSiteImage(job, sized, *images_));
    if (images.back().Problem != TProblem::kNone) return images.back().Problem;
  }
  std::vector<TGalleryFiles::TNewFile> files;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (images[i].Keep) {
      if (!images[i].Made.empty()) files_.NoteMade(jobs[i].Sub, jobs[i].Name, images[i].Made);
    } else {
      files.push_back({jobs[i].Sub, jobs[i].Name, images[i].Jpeg, images[i].Made});
    }
  }
  std::string failed;
  const platform::FileResult written = files_.WriteAll(files, failed);
  return written ? TProblem::kNone : FileProblem::Of(written.error);
}

void TGalleryRun::ProcessPhoto(const TMadePhoto& photo, bool isFirst, bool isLast) {
  TExifReader reader;
  reader.ReadFromFile(photo.Path);
  state_.Reader = &reader;
  if (isFirst) state_.FirstPhotoPage = L::PhotoPageName(photo.Name);
  std::string failed;
  const platform::FileResult written = P::WritePhotoPages(state_, photo.Name, photo.PhotoWidth, photo.PhotoHeight, failed);
  if (written) {
    checker_.ConfirmOutputs(checker_.IndexOf(photo.Path));
    ++report_.Photos;
  } else {
    Failed(StrFunc::ExtractName(photo.Path), written);
  }
  AddToFilmStrip(photo.Name, isLast);
  state_.Reader = nullptr;
}

void TGalleryRun::AddToFilmStrip(const std::string& name, bool isLast) {
  std::string comment = state_.Reader != nullptr ? StrFunc::Trim(state_.Reader->GetUserComment()) : std::string();
  comment = comment.empty() ? std::string(1, P::kMarker) : P::ConvertLineBreaks(comment, P::kBreaksToMarker);
  for (int i = 0; i < 2; ++i) {
    stripNames_[i].push_back(name);
    stripComments_[i].push_back(comment);
  }
  if (isLast || static_cast<int>(stripNames_[0].size()) == P::ScreenOf(P::kSize800).Capacity)
    FlushFilmStrip800(isLast);
  if (isLast || static_cast<int>(stripNames_[1].size()) == P::ScreenOf(P::kSize1024).Capacity)
    FlushFilmStrip1024(isLast);
}

void TGalleryRun::FlushFilmStrip(int size, bool isLast) {
  const int index = P::IndexOf(size);
  const int number = ++state_.PageCounter[index];
  if (const platform::FileResult written =
          P::WriteFilmStripPage(state_, size, stripNames_[index], stripComments_[index], isLast);
      !written)
    Failed(GalleryRecord::Key(P::ScreenOf(size).Folder, L::PageFileName(number)), written);
  stripNames_[index].clear();
  stripComments_[index].clear();
}

void TGalleryRun::WriteFramesets(bool any) {
  for (const int size : {P::kSize800, P::kSize1024}) {
    const char* folder = P::ScreenOf(size).Folder;
    // Without a photo page there is nothing a frameset could show.
    if (!any) {
      Remove(folder, L::kFrameset);
    } else if (const platform::FileResult written = P::WriteFrameset(state_, size); !written) {
      Failed(GalleryRecord::Key(folder, L::kFrameset), written);
    }
  }
}

void TGalleryRun::DeleteSurplusPages(int first, int size) {
  const char* folder = P::ScreenOf(size).Folder;
  for (const std::string& name : files_.Found(folder)) {
    int number = 0;
    if (IsFilmStripPageName(name, number) && number >= first) Remove(folder, name);
  }
}

void TGalleryRun::Finish() {
  // A subfolder swapped for another folder or a link meanwhile was never
  // followed: what the run wrote went into the folder it had opened.
  for (const std::string& moved : files_.Folder().Moved()) {
    platform::FileStatus now;
    const bool link = files_.Folder().Root().Stat(moved, now) && now.isLink;
    report_.Failed.push_back(FailureLine(moved + "/", link ? TProblem::kThroughLink : TProblem::kGone));
  }
  if (const platform::FileResult written = files_.Finish(); !written) Failed(GalleryRecord::kRecordName, written);
  report_.Kept = files_.Kept();
}

}  // namespace

TReport Generate(const THtmlProject& project, const std::string& photoFolder,
                 const std::vector<std::string>& photos, const std::vector<std::string>& ignored,
                 const TEvents& events) {
  TGalleryRun run(project, photoFolder, events);
  return run.Run(photos, ignored);
}

std::vector<std::string> ListPhotos(const std::string& folder, const TIgnoreList& ignore) {
  std::vector<std::string> paths;
  PhotoFolder::List(folder, [&ignore](const std::string& path) { return ignore.IsIgnored(path); }, paths);
  TPhotoListOptions options;
  options.ByExposure = true;
  std::vector<std::string> photos;
  for (TPhotoEntry& entry : PhotoList::Load(paths, options).Entries)
    if (HromadneAkce::IsJpegFile(entry.Path)) photos.push_back(std::move(entry.Path));
  return photos;
}

std::vector<std::string> FindNameClashes(const std::vector<std::string>& photos) {
  std::map<std::string, int> uses;
  for (const std::string& photo : photos) ++uses[OutputKey(StrFunc::ExtractName(photo))];
  std::vector<std::string> clashes;
  for (const std::string& photo : photos) {
    const std::string key = OutputKey(StrFunc::ExtractName(photo));
    const std::string page = key + L::kPageExt;
    int number = 0;
    if (uses[key] > 1 || page == L::kFrameset || IsFilmStripPageName(page, number))
      clashes.push_back(StrFunc::ExtractName(photo));
  }
  return clashes;
}

bool IsFilmStripPageName(const std::string& name, int& number) {
  number = 0;
  const std::string lower = LowerCaseCz(name);
  if (!StartsWith(lower, "page") || !EndsWith(lower, L::kPageExt)) return false;
  const std::string digits = lower.substr(4, lower.size() - 4 - std::string(L::kPageExt).size());
  if (digits.size() < 4 || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  number = std::stoi(digits);
  if (L::PageFileName(number) == lower) return true;
  number = 0;
  return false;
}

}  // namespace GalleryRun
