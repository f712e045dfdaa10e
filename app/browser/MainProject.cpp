// The main window's gallery projects: the project of each folder opened,
// opening a stored project from the project list, saving and editing the
// current one, and the project menus on activation.
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QTimer>

#include "app/browser/Main.h"
#include "app/projects/HtmlProjectSettings.h"
#include "app/projects/ProjectList.h"
#include "app/start/GlobalWindows.h"
#include "app/widgets/FormTools.h"
#include "app/widgets/SlotGuard.h"
#include "gallery/projects/HtmlProjectSettings.h"
#include "platform/MessageBox.h"
#include "texts/Language.h"

namespace {

// Keys passed to Language::GetText for the project messages.
constexpr int kTextProjectCaption = 263;
constexpr int kTextError = 516;
constexpr int kTextCannotSave = 632;
constexpr int kTextProjectsFull = 736;
constexpr int kTextSaveQuestion = 633;

// The shared project window from GlobalWindows; it may be null, so every caller here checks it.
TForm2* ProjectForm() { return GlobalWindows::Get().Form2; }

}  // namespace

// False when there is no project window.
bool TMainForm::ProjectForceNote() {
  const TForm2* project = ProjectForm();
  return project != nullptr && project->ForceNote->isChecked();
}

void TMainForm::WatchProjectForm(TForm2& form) {
  // Any field change in the project window enables Saveproject1; the handler captures this main
  // window.
  form.OnFieldChange = [this] { EnableItem(Saveproject1, true); };
}

bool TMainForm::event(QEvent* event) {
  // The base class handles the event first. Activation work then runs through SlotGuard::Run, and
  // the base result is returned unchanged.
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::WindowActivate) SlotGuard::Run([this] { FormActivate(); });
  return handled;
}

void TMainForm::FormActivate() {
  // The menus are refreshed on every activation. Grid arrangement and the project list happen only
  // on the first one.
  UpdateProjectMenus();
  if (activated_) return;
  activated_ = true;
  ArrangeGridColumns();
  // The list opens once the activation is through, as a window of its own;
  // not over photos given on the command line.
  if (HtmlProjectSettings::GetProjectCount() == 0) return;
  // A zero-delay timer runs the list after the activation returns. commandLineList_ and busy_ are
  // checked again at that time, so a list loaded in the meantime keeps the project list closed.
  QTimer::singleShot(0, this, [this] {
    if (!commandLineList_ && !busy_) SlotGuard::Run([this] { Openproject1Click(); });
  });
}

void TMainForm::UpdateProjectMenus() {
  EnableItems({FTPSettings1, Previewprojectlist1, Projectlist1}, true);
}

void TMainForm::UpdateProjectItems() {
  EnableItems({Onlycurrentproject1, Allprojects1, Allprojects2, Onlycurrentproject2},
              HtmlProjectSettings::GetProjectCount() > 0);
}

void TMainForm::FindFolderProject(const std::string& folder) {
  TForm2* project = ProjectForm();
  // Uses the stored project for the folder, or starts a new one for it.
  if (project != nullptr && !project->FindProjectByDir(folder)) project->NewProjectFor(folder);
}

bool TMainForm::AskSaveProject() {
  const TForm2* project = ProjectForm();
  // Yes saves and returns whether the save succeeded, and No goes on. Cancel, or any other answer,
  // returns false, which callers treat as a reason to stop.
  if (project == nullptr || !project->Unsaved()) return true;
  switch (platform::ShowMessageBox(Language::GetText(kTextSaveQuestion),
                                   Language::GetText(kTextProjectCaption) + "?",
                                   platform::MessageButtons::YesNoCancel,
                                   platform::MessageIcon::Question)) {
    case platform::MessageAnswer::Yes: return SaveCurrentProject();
    case platform::MessageAnswer::No: return true;
    default: return false;
  }
}

bool TMainForm::SaveCurrentProject(bool confirmed) {
  TForm2* project = ProjectForm();
  if (project == nullptr) return false;
  bool cancelled = false;
  bool full = false;
  // On success Saveproject1 is disabled until the next change. A cancel inside SaveProject ends
  // silently; otherwise full chooses the message, which names the projects file.
  if (project->SaveProject(imageDir_, &cancelled, &full, confirmed)) {
    EnableItem(Saveproject1, false);
    UpdateProjectItems();
    return true;
  }
  if (!cancelled) {
    platform::ShowMessageBox(Language::GetText(full ? kTextProjectsFull : kTextCannotSave) + "\n\n" +
                                 HtmlProjectSettings::GetProjectsFileName(),
                             Language::GetText(kTextError), platform::MessageButtons::Ok,
                             platform::MessageIcon::Error);
  }
  return false;
}

void TMainForm::Saveproject1Click() {
  if (busy_) return;
  // Unsaved photo edits are written before the project; the result of saving is not checked here
  // because SaveCurrentProject shows its own error.
  if (modified_) SaveExif();
  SaveCurrentProject();
}

void TMainForm::Projectproperties1Click() {
  TForm2* project = ProjectForm();
  if (busy_ || project == nullptr) return;
  Projectproperties1->setEnabled(false);
  project->Execute();
  EnableItem(Projectproperties1, true);
}

void TMainForm::Openproject1Click() {
  TForm2* project = ProjectForm();
  if (busy_ || project == nullptr) return;
  Openproject1->setEnabled(false);
  // The index is negative when no project was chosen. busy_ is checked again because the dialog
  // lets events through.
  const int index = TForm3::Execute(project, this);
  UpdateProjectItems();
  if (index >= 0 && !busy_ && AskSaveProject() && AskSaveChanges()) {
    const FormTools::TBusy busy(busy_, {});
    EnableItem(Saveproject1, false);
    std::string folder;
    // If the load fails, imageDir_ and the list stay, but the buttons are reset as for index 0.
    if (project->LoadProject(index, folder)) {
      imageDir_ = folder;
      commandLineList_ = false;
      LoadIgnoreList();
      ReadDirectory(true);
      if (!files_.empty()) ShowFile(files_.front().Path, true);
    }
    UpdateNavButtons(0);
    EnableItem(Saveproject1, false);
  }
  EnableItem(Openproject1, true);
}

// Records the project window state, the folder, the shown photo, the list origin and the listed
// paths, for RestoreBrowsing.
TMainForm::TBrowsing TMainForm::KeepBrowsing() const {
  TBrowsing kept;
  if (const TForm2* project = ProjectForm()) kept.Project = project->Snapshot();
  kept.Folder = imageDir_;
  kept.File = currentFile_;
  kept.CommandLineList = commandLineList_;
  for (const TPhotoEntry& entry : files_) kept.Paths.push_back(entry.Path);
  return kept;
}

void TMainForm::RestoreBrowsing(const TBrowsing& kept) {
  if (TForm2* project = ProjectForm()) {
    project->Restore(kept.Project);
    EnableItem(Saveproject1, project->Unsaved());
  }
  imageDir_ = kept.Folder;
  commandLineList_ = kept.CommandLineList;
  if (!imageDir_.empty()) LoadIgnoreList();
  // A command-line list, or a list without a folder, comes back from the kept paths. Otherwise the
  // folder is read again, so files added or removed on disk in the meantime show up. The photo is
  // shown again only if its path is still in the list.
  if (kept.CommandLineList || imageDir_.empty()) {
    LoadFileList(kept.Paths);
  } else {
    ReadDirectory(true);
  }
  const int index = IndexOf(kept.File);
  if (index >= 0)
    ShowListEntry(index);
  else
    UpdateNavButtons(0);
  UpdateProjectItems();
}
