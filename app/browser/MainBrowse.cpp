// The main window's photo list: choosing a photo, reading its folder,
// stepping through the list, the ignore list and deleting.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "app/browser/Main.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/modalgauge.h"
#include "app/start/GlobalWindows.h"
#include "app/widgets/InputPause.h"
#include "foundation/StrFunc.h"
#include "photos/PhotoFolder.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/TextLines.h"
#include "texts/Language.h"

namespace {

// Each number below is a key passed to Language::GetText, so message boxes and the status line
// show whatever text the current language stores under it.
constexpr int kTextDateFormat = 0;
constexpr int kTextTimeFormat = 1;
constexpr int kTextDelete = 505;
constexpr int kTextIgnore = 506;
constexpr int kTextError = 516;
constexpr int kTextIgnoreQuestion = 521;
constexpr int kTextIgnoreSaveError = 523;
constexpr int kTextIgnoreLoadError = 524;
constexpr int kTextReadingFolder = 546;
constexpr int kTextDeleteQuestion = 605;
constexpr int kTextFolderError = 606;
constexpr int kTextDeleteError = 608;
constexpr int kTextLoadingList = 56;

// Marks the window busy for the life of the object.
class TBusy {
 public:
  // The flag is set on construction and cleared in the destructor, so every return path and
  // exception out of a handler releases the window. The destructor writes false rather than the
  // previous value, so the handlers test busy_ first and return before building one.
  explicit TBusy(bool& flag) : flag_(flag) { flag_ = true; }
  ~TBusy() { flag_ = false; }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  bool& flag_;
};

// The localized text comes first, then the detail after a blank line when the detail is not empty;
// the caption is the localized error title, with a single Ok button.
void ShowError(int text, const std::string& detail) {
  std::string message = Language::GetText(text);
  if (!detail.empty()) message += "\n\n" + detail;
  platform::ShowMessageBox(message, Language::GetText(kTextError), platform::MessageButtons::Ok,
                           platform::MessageIcon::Error);
}

// Returns true only for a Yes answer; No or closing the box counts as a refusal. The file name
// follows the question after a blank line, and the caption is the localized word with a question
// mark added.
bool Confirmed(int question, int caption, const std::string& fileName) {
  return platform::ShowMessageBox(Language::GetText(question) + "\n\n" + fileName,
                                  Language::GetText(caption) + "?",
                                  platform::MessageButtons::YesNo,
                                  platform::MessageIcon::Question) == platform::MessageAnswer::Yes;
}

// Shows the progress window while it lives; the user's input waits.
class TListProgress {
 public:
  // The maximum is the path count, so one Step per path fills the gauge. With no gauge window or
  // zero paths nothing is shown.
  explicit TListProgress(size_t count) : gauge_(GlobalWindows::Get().frmModalGauge) {
    if (gauge_ == nullptr || count == 0) return;
    gauge_->SetMax(static_cast<int>(count));
    gauge_->SetInfo(Language::GetText(kTextLoadingList));
    gauge_->show();
  }
  // Hides the gauge whether or not the constructor showed it.
  ~TListProgress() {
    if (gauge_ != nullptr) gauge_->hide();
  }
  TListProgress(const TListProgress&) = delete;
  TListProgress& operator=(const TListProgress&) = delete;

  // Only a visible gauge advances, so steps after a count of zero change nothing.
  void Step() {
    if (gauge_ != nullptr && gauge_->isVisible()) gauge_->Step();
  }

 private:
  // Declared before gauge_, so it is built before the constructor body shows the gauge and
  // destroyed after the destructor body hides it; the input pause covers the whole time the gauge
  // is up.
  TInputPause pause_;
  TfrmModalGauge* gauge_;
};

}  // namespace

// commandLineList_ is cleared before the dialog, so even a cancelled choice makes later steps
// reread the folder. imageDir_ changes only after a file was chosen and neither save question was
// cancelled.
void TMainForm::Open1Click() {
  if (busy_) return;
  TBusy busy(busy_);
  commandLineList_ = false;
  Open1->setEnabled(false);
  std::string folder = imageDir_;
  const std::string file = FileDialogs::Choose(*OpenDialog, folder);
  if (!file.empty() && AskSaveProject() && AskSaveChanges()) {
    imageDir_ = folder;
    // The ignore list is loaded before the folder is read so that ignored photos are left out. If
    // the chosen file is one of them, IndexOf gives -1, which disables First and Prev.
    LoadIgnoreList();
    ReadDirectory(true);
    FindFolderProject(imageDir_);
    ShowFile(file, true);
    UpdateNavButtons(IndexOf(file));
  }
  Open1->setEnabled(true);
}

// Every line is trimmed and blank lines are dropped, so "  a.jpg\n\n b.jpg " gives two paths.
// Nothing happens when no path remains, when another command runs, or when a save question is
// cancelled. The folder of the first path becomes imageDir_, but the list is exactly the given
// paths.
void TMainForm::OpenFileList(const std::string& text) {
  std::vector<std::string> paths;
  for (const std::string& line : platform::SplitLines(text)) {
    const std::string path = StrFunc::Trim(line);
    if (!path.empty()) paths.push_back(path);
  }
  if (paths.empty() || busy_ || !AskSaveProject() || !AskSaveChanges()) return;
  TBusy busy(busy_);
  // Setting this keeps Step from replacing the given list with the folder's contents.
  commandLineList_ = true;
  Open1->setEnabled(false);
  imageDir_ = StrFunc::ExtractDir(paths.front());
  LoadIgnoreList();
  LoadFileList(paths);
  FindFolderProject(imageDir_);
  ShowFile(paths.front(), true);
  UpdateNavButtons(IndexOf(paths.front()));
  Open1->setEnabled(true);
}

// The ignore list is reloaded first when it belongs to another folder, and the filter drops
// ignored paths only when useIgnoreList is set. A failed read shows the error and still passes the
// paths it got, possibly none, so the list is replaced even then.
void TMainForm::ReadDirectory(bool useIgnoreList) {
  SetStatusText(TStatusText(kTextReadingFolder));
  if (useIgnoreList && ignore_.Folder() != imageDir_) LoadIgnoreList();
  std::vector<std::string> paths;
  const bool read = PhotoFolder::List(
      imageDir_, [this, useIgnoreList](const std::string& path) {
        return useIgnoreList && IsIgnored(path);
      },
      paths);
  SetStatusText("");
  if (!read) ShowError(kTextFolderError, imageDir_);
  LoadFileList(paths);
}

// Replaces files_ and processed_ with the result of PhotoList::Load. Menu items are disabled
// during the load and enabled afterwards only when the list is not empty.
void TMainForm::LoadFileList(const std::vector<std::string>& paths) {
  SetStatusText(TStatusText(kTextReadingFolder));
  files_.clear();
  EnableItems({ExtractEXIFs1, Savethumbnails1, JoinEXIFs1, FileDateTmebyexposure1,
               GenerateCurrentProject1, GenerateAllProjects, Saveproject1, Projectproperties1,
               Renamefiles1, Separateflashnoflashsnaps1, SeparateGPSnoGPSsnaps1, Imagelist1,
               Thumbnailslist1, SlideShow1},
              false);
  EnableItems({FTPSettings1, Projectlist1, Previewprojectlist1}, true);
  TPhotoListOptions options;
  options.ByExposure = SortByExposure->isChecked();
  options.DatePattern = Language::GetText(kTextDateFormat);
  options.TimePattern = Language::GetText(kTextTimeFormat);
  {
    // options.Step captures progress by reference, so the load must finish inside this block. The
    // block's end hides the gauge before the items are enabled again.
    TListProgress progress(paths.size());
    options.Step = [&progress] { progress.Step(); };
    TPhotoListing listing = PhotoList::Load(paths, options);
    files_ = std::move(listing.Entries);
    processed_ = listing.Processed;
  }
  EnableItems({ExtractEXIFs1, Savethumbnails1, JoinEXIFs1, FileDateTmebyexposure1,
               GenerateCurrentProject1, GenerateAllProjects, Saveproject1, Projectproperties1,
               Renamefiles1, Ignorecurrentimage1, Deletecurrentimage1, Preview800x600,
               Preview1024x768, Separateflashnoflashsnaps1, SeparateGPSnoGPSsnaps1, Imagelist1,
               Thumbnailslist1, SlideShow1},
              !files_.empty());
  EnableItems({FTPSettings1, Projectlist1, Previewprojectlist1}, true);
  UpdateProjectItems();
  UpdateProjectMenus();
  SetStatusText("");
}

// index is a position in files_, or -1. With 5 files, index 0 disables First and Prev, and index 4
// disables Next and Last. An index of -1 disables First and Prev but leaves Next and Last enabled.
void TMainForm::UpdateNavButtons(int index) {
  const int count = static_cast<int>(files_.size());
  FirstFileButton->setEnabled(count > 0 && index >= 1);
  PrevFile->setEnabled(count > 0 && index >= 1);
  NextFile->setEnabled(count > 0 && index < count - 1);
  LastFileButton->setEnabled(count > 0 && index < count - 1);
}

void TMainForm::LoadIgnoreList() {
  // A failed load only shows an error naming the folder; browsing goes on with whatever ignore_
  // then holds.
  if (!ignore_.Load(imageDir_)) ShowError(kTextIgnoreLoadError, imageDir_);
}

bool TMainForm::IsIgnored(const std::string& fileName) const { return ignore_.IsIgnored(fileName); }

// Each of the four step handlers passes kRescanThreshold, so the folder is reread before the step
// when the last load processed fewer photos than that.
void TMainForm::NextFileClick() {
  if (busy_) return;
  TBusy busy(busy_);
  Step(StepKind::Next, PhotoList::kRescanThreshold);
}

void TMainForm::PrevFileClick() {
  if (busy_) return;
  TBusy busy(busy_);
  Step(StepKind::Previous, PhotoList::kRescanThreshold);
}

void TMainForm::FirstFileButtonClick() {
  if (busy_) return;
  TBusy busy(busy_);
  Step(StepKind::First, PhotoList::kRescanThreshold);
}

void TMainForm::LastFileButtonClick() {
  if (busy_) return;
  TBusy busy(busy_);
  Step(StepKind::Last, PhotoList::kRescanThreshold);
}

// Exact string comparison in list order; returns -1 when no entry matches.
int TMainForm::IndexOf(const std::string& path) const {
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i].Path == path) return static_cast<int>(i);
  return -1;
}

// With 4 files and the current photo at index 3, Next wraps to 0, and Previous from index 0 goes
// to 3. A current photo missing from the list gives -1, so Next picks 0 and Previous picks the
// last entry.
void TMainForm::Step(StepKind kind, int rescanThreshold) {
  // The target is chosen in the list shown, before the folder is read again.
  std::string target;
  if (!files_.empty()) {
    const int count = static_cast<int>(files_.size());
    const int current = IndexOf(currentFile_);
    int at = 0;
    switch (kind) {
      case StepKind::Next: at = current < 0 || current >= count - 1 ? 0 : current + 1; break;
      case StepKind::Previous: at = current <= 0 ? count - 1 : current - 1; break;
      case StepKind::First: at = 0; break;
      case StepKind::Last: at = count - 1; break;
    }
    target = files_[static_cast<size_t>(at)].Path;
  }
  // The StepAway threshold of 0 means a reread only for an empty list, unless processed_ is
  // negative. A list given on the command line is never reread.
  if (!commandLineList_ && (processed_ < rescanThreshold || files_.empty())) ReadDirectory(true);
  if (files_.empty()) {
    // The folder holds no photo any more (moved away, or the folder is
    // gone): nothing of the photo shown may stay, as if it were still there.
    if (!currentFile_.empty()) {
      // The photo is gone: what could not be saved goes with it.
      (void)AskSaveChanges();
      ShowNoPhoto();
    }
    return;
  }
  // Recounted because ReadDirectory may have changed files_.
  const int count = static_cast<int>(files_.size());
  // After a reread the target is found by path. If it is gone, Next and First fall back to 0 and
  // Previous and Last to the end; First and Last always take the ends of the new list.
  int index = IndexOf(target);
  if (index < 0 || kind == StepKind::First || kind == StepKind::Last) {
    index = kind == StepKind::Next || kind == StepKind::First ? 0 : count - 1;
  }
  ShowListEntry(index);
}

void TMainForm::ShowListEntry(int index) {
  // An index out of range does nothing. If ShowFile fails, the buttons follow the photo still
  // shown.
  if (index < 0 || index >= static_cast<int>(files_.size())) return;
  UpdateNavButtons(index);
  if (!ShowFile(files_[static_cast<size_t>(index)].Path, true)) UpdateNavButtons(IndexOf(currentFile_));
}

void TMainForm::StepAway() {
  // Runs before the entry is removed, so the photo shown is still in files_ and its neighbour can
  // be found. With a single photo, Next is disabled and Previous lands on the same photo;
  // RemoveFromList then empties the list and clears the display.
  Step(NextFile->isEnabled() ? StepKind::Next : StepKind::Previous, 0);
}

// Buttons are recomputed from currentFile_, which StepAway has already moved.
void TMainForm::RemoveFromList(const std::string& path) {
  const int index = IndexOf(path);
  if (index >= 0) files_.erase(files_.begin() + index);
  if (!files_.empty()) {
    UpdateNavButtons(IndexOf(currentFile_));
    return;
  }
  ShowNoPhoto();
}

// Clears the shown image, the full image, the current path and the modified flag.
// UpdateNavButtons(0) on the now empty list disables all four buttons.
void TMainForm::ShowNoPhoto() {
  ClearDisplay();
  Img->clear();
  Img->setVisible(false);
  fullImage_ = QImage();
  FullImg->clear();
  currentFile_.clear();
  SetModified(false);
  UpdateNavButtons(0);
  EnableItems({Ignorecurrentimage1, Deletecurrentimage1, Imagelist1, Thumbnailslist1}, false);
}

void TMainForm::Ignorecurrentimage1Click() {
  if (busy_ || currentFile_.empty()) return;
  // Copied before any change, because currentFile_ changes once StepAway shows another photo.
  const std::string path = currentFile_;
  if (!Confirmed(kTextIgnoreQuestion, kTextIgnore, StrFunc::ExtractName(path))) return;
  TBusy busy(busy_);
  // The ignore entry is saved first; if saving fails, the display and the list stay as they were.
  if (!ignore_.Add(path)) {
    ShowError(kTextIgnoreSaveError, StrFunc::ExtractDir(path));
    return;
  }
  StepAway();
  RemoveFromList(path);
}

void TMainForm::Deletecurrentimage1Click() {
  if (busy_ || currentFile_.empty()) return;
  const std::string path = currentFile_;
  if (!Confirmed(kTextDeleteQuestion, kTextDelete, StrFunc::ExtractName(path))) return;
  TBusy busy(busy_);
  // Moves the display off the photo before its file is removed. If removal fails, the entry stays
  // in files_ and the error names the full path.
  StepAway();
  // Exactly this file: never a twin whose name differs only in case.
  if (!platform::RemoveFile(path)) {
    ShowError(kTextDeleteError, path);
    return;
  }
  RemoveFromList(path);
}
