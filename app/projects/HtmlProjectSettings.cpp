/*
 * Edits one HTML project record (THtmlProject) in a fixed-size dialog and stores it through
 * HtmlProjectSettings. The record holds the project name, output folder, character set, web
 * language, shortcut, note and EXIF options, and the compression and size limits for photos and
 * thumbnails. Values() gathers the controls, the quality steps, photoFolder_ and the rename
 * window's fields into one record. SetFormValues and RecordToForm put a record back. Validate
 * compares the record with the stored projects and shows any clash in ProblemLabel, and OK accepts
 * only a valid record whose output folder exists or can be created. projectIndex_ is -1 for a
 * project not yet stored, and unsaved_ is set by user edits and cleared by load and save.
 */
#include "app/projects/HtmlProjectSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/PBFolderDialog.h"
#include "app/dialogs/RenameFileForm.h"
#include "app/start/GlobalWindows.h"
#include "app/widgets/FormTools.h"
#include "app/widgets/SlotGuard.h"
#include "app/widgets/appform.h"
#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/ovmsg.h"
#include "gallery/projects/HtmlProjectSettings.h"
#include "texts/Language.h"

namespace {

using FormTools::Named;
using FormTools::Q;
using FormTools::S;
using FormTools::Text;

constexpr int kTextCaption = 263;
constexpr int kTextError = 516;
constexpr int kTextCannotMakeFolder = 517;
constexpr int kTextProjectName = 264;
constexpr int kTextPhotoFolder = 534;
constexpr int kTextOutputFolder = 266;
constexpr int kTextOtherOutput = 737;
// Longest project name the name edit accepts, set as its maximum length.
constexpr int kMaxProjectName = 255;
// Longest shortcut the shortcut edit accepts.
constexpr int kMaxShortcut = 16;

// An edit for a whole number. In a Qt input mask each '0' is an optional digit and "; " makes the
// blank a space, so "0000; " takes up to four digits.
QLineEdit* NumberEdit(QWidget* parent, const char* name, const char* mask, const char* text) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setInputMask(mask);
  edit->setText(text);
  // Wide enough for six digits, plus a 16-pixel margin for the frame.
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("000000") + 16);
  return edit;
}

// A 0 to 100 compression slider starting at 75, with a tick and a page step every 10.
QSlider* CompressionBar(QWidget* parent, const char* name) {
  auto* bar = Named(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(0, 100);
  bar->setValue(75);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setTickInterval(10);
  bar->setPageStep(10);
  bar->setMinimumWidth(160);
  return bar;
}

// A combo box holding items in order, with the entry at index shown selected.
QComboBox* ItemsBox(QWidget* parent, const char* name, std::initializer_list<const char*> items,
                    int shown) {
  auto* box = Named(new QComboBox(parent), name);
  for (const char* item : items) box->addItem(QString::fromUtf8(item));
  box->setCurrentIndex(shown);
  return box;
}

// One group of image settings: compression, the keep box with the size and
// the tolerance, each with its unit.
void LayOutImageGroup(QGroupBox* group, QLabel* compressionLabel, QSlider* compression,
                      QLabel* value, QCheckBox* keep, QLineEdit* size, QLabel* sizeUnit,
                      QLabel* toleranceLabel, QLineEdit* tolerance, QLabel* toleranceUnit) {
  auto* grid = new QGridLayout(group);
  grid->addWidget(compressionLabel, 0, 0);
  grid->addWidget(compression, 0, 1);
  grid->addWidget(value, 0, 2);
  grid->addWidget(keep, 1, 0);
  grid->addWidget(size, 1, 1, Qt::AlignLeft);
  grid->addWidget(sizeUnit, 1, 2);
  grid->addWidget(toleranceLabel, 2, 0);
  grid->addWidget(tolerance, 2, 1, Qt::AlignLeft);
  grid->addWidget(toleranceUnit, 2, 2);
  grid->setColumnStretch(1, 1);
}

// The global rename window, whose FName, FromID and Step fields belong to each project; callers
// skip those fields when it is null.
TForm4* RenameForm() { return GlobalWindows::Get().Form4; }

}  // namespace

TForm2::TForm2(QWidget* owner)
    : QDialog(owner),
      Label1(Named(new QLabel(this), "Label1")),
      ProjectName(Named(new QLineEdit(this), "ProjectName")),
      Label13(Named(new QLabel(this), "Label13")),
      HtmlDir(Named(new QLineEdit(this), "HtmlDir")),
      Button1(Named(new QPushButton("...", this), "Button1")),
      Label8(Named(new QLabel(this), "Label8")),
      CharCode(ItemsBox(this, "CharCode", {THtmlProject::kCharCodes[0], THtmlProject::kCharCodes[1],
                                            THtmlProject::kCharCodes[2]}, 2)),
      Label14(Named(new QLabel(this), "Label14")),
      WebLanguage(ItemsBox(this, "WebLanguage",
                           {THtmlProject::kWebLanguages[0], THtmlProject::kWebLanguages[1]}, 1)),
      Label15(Named(new QLabel(this), "Label15")),
      Shortcut(Named(new QLineEdit(this), "Shortcut")),
      ForceNote(Named(new QCheckBox(this), "ForceNote")),
      DetailExifForWeb(Named(new QCheckBox(this), "DetailExifForWeb")),
      ImageSettings(Named(new QGroupBox(this), "ImageSettings")),
      Label2(Named(new QLabel(ImageSettings), "Label2")),
      ImageCompression(CompressionBar(ImageSettings, "ImageCompression")),
      Label6(Named(new QLabel(ImageSettings), "Label6")),
      KeepMaxImgSize(Named(new QCheckBox(ImageSettings), "KeepMaxImgSize")),
      ImgMaxSize(NumberEdit(ImageSettings, "ImgMaxSize", "0000; ", "40")),
      Label3(Named(new QLabel("KB", ImageSettings), "Label3")),
      Label9(Named(new QLabel(ImageSettings), "Label9")),
      ImgTolerance(NumberEdit(ImageSettings, "ImgTolerance", "000; ", "2")),
      Label4(Named(new QLabel("KB", ImageSettings), "Label4")),
      GroupBox1(Named(new QGroupBox(this), "GroupBox1")),
      Label5(Named(new QLabel(GroupBox1), "Label5")),
      TbCompression(CompressionBar(GroupBox1, "TbCompression")),
      Label10(Named(new QLabel(GroupBox1), "Label10")),
      KeepTbMaxSize(Named(new QCheckBox(GroupBox1), "KeepTbMaxSize")),
      TbMaxSize(NumberEdit(GroupBox1, "TbMaxSize", "00000; ", "2560")),
      Label7(Named(new QLabel(GroupBox1), "Label7")),
      Label11(Named(new QLabel(GroupBox1), "Label11")),
      TbTolerance(NumberEdit(GroupBox1, "TbTolerance", "0000; ", "512")),
      Label12(Named(new QLabel(GroupBox1), "Label12")),
      ProblemLabel(Named(new QLabel(this), "ProblemLabel")),
      OKButton(Named(new QPushButton("OK", this), "OKButton")),
      CancelButton(Named(new QPushButton(this), "CancelButton")),
      OpenDir(new TPBFolderDialog(this)) {
  setObjectName("Form2");
  OpenDir->setObjectName("OpenDir");
  // Lets the user create the output folder from the browse dialog.
  OpenDir->NewFolderVisible = true;
  OpenDir->NewFolderEnabled = true;
  ProjectName->setMaxLength(kMaxProjectName);
  Shortcut->setMaxLength(kMaxShortcut);
  KeepMaxImgSize->setChecked(true);
  KeepTbMaxSize->setChecked(true);
  DetailExifForWeb->setChecked(true);
  BuildLayout();
  Connect();
  // Default quality steps, kept until a loaded project or TakeQualities replaces them.
  PhotoQualityStep = 10;
  ThumbQualityStep = 6;
  // Starts as an unstored project (index -1) with an empty name, folder and shortcut.
  ClearFields();
  // Fills the value labels with the sliders' starting position, 75.
  ShowCompression();
  ApplyTexts();
  appform::AutoChangeAppFont(this);
}

void TForm2::BuildLayout() {
  FormTools::MakeBrowseButton(*Button1);
  HtmlDir->setMinimumWidth(360);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(HtmlDir, 1);
  folderRow->addWidget(Button1);
  auto* fields = new QFormLayout;
  fields->addRow(Label1, ProjectName);
  fields->addRow(Label13, folderRow);
  fields->addRow(Label8, CharCode);
  fields->addRow(Label14, WebLanguage);
  fields->addRow(Label15, Shortcut);
  fields->addRow(ForceNote);
  fields->addRow(DetailExifForWeb);

  LayOutImageGroup(ImageSettings, Label2, ImageCompression, Label6, KeepMaxImgSize, ImgMaxSize,
                   Label3, Label9, ImgTolerance, Label4);
  LayOutImageGroup(GroupBox1, Label5, TbCompression, Label10, KeepTbMaxSize, TbMaxSize, Label7,
                   Label11, TbTolerance, Label12);
  auto* groups = new QHBoxLayout;
  groups->addWidget(ImageSettings);
  groups->addWidget(GroupBox1);

  ProblemLabel->setWordWrap(true);
  ProblemLabel->setStyleSheet("color: #a00000;");
  OKButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ProblemLabel, 1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(groups);
  layout->addLayout(buttons);
  // The dialog keeps the size its layout needs and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// textEdited, activated and clicked fire only on user actions, so values set by the program never
// mark the project unsaved. Edits to the name, the folder and the shortcut also revalidate,
// because Check compares those with the stored projects.
void TForm2::Connect() {
  using SlotGuard::Handler;
  for (QLineEdit* edit : {ProjectName, HtmlDir, Shortcut})
    connect(edit, &QLineEdit::textEdited, this, Handler(this, &TForm2::WatchedFieldChange));
  for (QLineEdit* edit : {ImgMaxSize, ImgTolerance, TbMaxSize, TbTolerance})
    connect(edit, &QLineEdit::textEdited, this, Handler(this, &TForm2::FieldChange));
  for (QComboBox* box : {CharCode, WebLanguage})
    connect(box, &QComboBox::activated, this, Handler(this, &TForm2::FieldChange));
  for (QCheckBox* box : {KeepMaxImgSize, KeepTbMaxSize, ForceNote, DetailExifForWeb})
    connect(box, &QCheckBox::clicked, this, Handler(this, &TForm2::FieldChange));
  // Positions set by the program are set with the signals blocked.
  for (QSlider* bar : {ImageCompression, TbCompression}) {
    connect(bar, &QSlider::valueChanged, this, [this] {
      ShowCompression();
      SlotGuard::Run([this] { FieldChange(); });
    });
  }
  connect(OKButton, &QPushButton::clicked, this, Handler(this, &TForm2::OKButtonClick));
  // Cancel rejects, and Execute then puts back the values it kept.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button1, &QPushButton::clicked, this, Handler(this, &TForm2::Button1Click));
}

// Only the name, output folder and shortcut are cleared; the other settings stay as they are.
void TForm2::ClearFields() {
  projectIndex_ = -1;
  HtmlDir->clear();
  ProjectName->clear();
  Shortcut->clear();
}

void TForm2::ApplyTexts() {
  setWindowTitle(Text(kTextCaption));
  Label1->setText(Text(264));
  Label8->setText(Text(265));
  Label13->setText(Text(266));
  Label14->setText(Text(267));
  Label15->setText(Text(268));
  Shortcut->setToolTip(Text(269));
  ForceNote->setText(Text(270));
  ForceNote->setToolTip(Text(271));
  DetailExifForWeb->setText(Text(272));
  ImageSettings->setTitle(Text(273));
  GroupBox1->setTitle(Text(274));
  Label2->setText(Text(275));
  Label5->setText(Text(275));
  KeepMaxImgSize->setText(Text(276));
  KeepTbMaxSize->setText(Text(276));
  Label9->setText(Text(277));
  Label11->setText(Text(277));
  Label7->setText(Text(278));
  Label12->setText(Text(278));
  CancelButton->setText(Text(279));
  // A shown problem is re-rendered, so a language change also translates it.
  if (problem_ != HtmlProjectCheck::TProblem::kNone) ProblemLabel->setText(ProblemMessage());
}

// Builds the problem text from the base message plus lines for the case. kOutputIsPhotos adds the
// output folder and the photo folder. kOutputOfOther adds the output folder and the clashing
// project's name and folder. kPhotosInOtherOutput adds the photo folder and the clashing project's
// line.
QString TForm2::ProblemMessage() const {
  using HtmlProjectCheck::TProblem;
  std::string message = Language::GetText(HtmlProjectCheck::ProblemText(problem_));
  const std::string line = "\n" + Language::GetText(kTextOutputFolder) + ": " + S(HtmlDir->text());
  if (problem_ == TProblem::kOutputIsPhotos)
    message += line + "\n" + Language::GetText(kTextPhotoFolder) + ": " + photoFolder_;
  const std::string otherLine =
      "\n" + Language::GetText(kTextOtherOutput) + " (" + clashName_ + "): " + clashFolder_;
  if (problem_ == TProblem::kOutputOfOther) message += line + otherLine;
  if (problem_ == TProblem::kPhotosInOtherOutput)
    message += "\n" + Language::GetText(kTextPhotoFolder) + ": " + photoFolder_ + otherLine;
  return Q(message);
}

// Keeps the values and the unsaved flag so that Cancel undoes every edit made in the dialog. OK
// starts disabled while the current values have a problem.
bool TForm2::Execute() {
  ForceNote->setEnabled(true);
  const THtmlProject kept = Values();
  const bool keptUnsaved = unsaved_;
  Validate();
  OKButton->setEnabled(problem_ == HtmlProjectCheck::TProblem::kNone);
  if (exec() == QDialog::Accepted) return true;
  // Restoring through SetFormValues sends no user signals, so the kept unsaved flag must be set
  // back by hand.
  SetFormValues(kept);
  unsaved_ = keptUnsaved;
  return false;
}

// Reads every stored project and lets Check judge the current values against them. other receives
// the index of a clashing record, or stays -1, and is bounds-checked before it is used.
bool TForm2::Validate() {
  std::vector<THtmlProject> stored;
  HtmlProjectSettings::ReadProjects(stored);
  int other = -1;
  problem_ = HtmlProjectCheck::Check(Values(), projectIndex_, stored, &other);
  clashName_.clear();
  clashFolder_.clear();
  if (other >= 0 && static_cast<size_t>(other) < stored.size()) {
    clashName_ = stored[static_cast<size_t>(other)].ProjectName;
    clashFolder_ = stored[static_cast<size_t>(other)].HtmlDir;
  }
  ProblemLabel->setText(problem_ == HtmlProjectCheck::TProblem::kNone ? QString() : ProblemMessage());
  return problem_ == HtmlProjectCheck::TProblem::kNone;
}

// Both out-flags start false. A project that was never stored, unless the caller confirmed it,
// first goes through the dialog, and Cancel sets cancelled. WriteProject can give a new project
// its index. On a failed write the index and the unsaved flag stay as they were.
bool TForm2::SaveProject(const std::string& photoFolder, bool* cancelled, bool* full,
                         bool confirmed) {
  if (cancelled != nullptr) *cancelled = false;
  if (full != nullptr) *full = false;
  if (projectIndex_ == -1 && !confirmed && !Execute()) {
    if (cancelled != nullptr) *cancelled = true;
    return false;
  }
  THtmlProject project = Values();
  project.PhotoFolder = photoFolder;
  int index = projectIndex_;
  if (!HtmlProjectSettings::WriteProject(project, index, full)) return false;
  projectIndex_ = index;
  photoFolder_ = photoFolder;
  unsaved_ = false;
  return true;
}

// Fails, leaving the form untouched, when the record cannot be read or its photo folder no longer
// exists.
bool TForm2::LoadProject(int index, std::string& photoFolder) {
  THtmlProject record;
  if (!HtmlProjectSettings::ReadProject(index, record) ||
      !DosFunc::DirectoryExistsLong(record.PhotoFolder))
    return false;
  RecordToForm(record, photoFolder, index);
  return true;
}

// Loads the stored project whose record matches folder. The photo folder out-value is dropped, but
// photoFolder_ still comes from the record.
bool TForm2::FindProjectByDir(const std::string& folder) {
  THtmlProject record;
  const int index = HtmlProjectSettings::FindProjectByDir(folder, record);
  if (index < 0) return false;
  std::string photoFolder;
  RecordToForm(record, photoFolder, index);
  return true;
}

// Besides the controls, puts the record's naming fields into the rename window. It clears
// unsaved_, since the form now matches the stored record.
void TForm2::RecordToForm(const THtmlProject& record, std::string& photoFolder, int index) {
  photoFolder = record.PhotoFolder;
  SetFormValues(record);
  projectIndex_ = index;
  if (TForm4* rename = RenameForm()) {
    rename->FName->setText(Q(record.FName));
    rename->FromID->setText(Q(record.FromID));
    rename->Step->setText(Q(record.Step));
  }
  photoFolder_ = record.PhotoFolder;
  unsaved_ = false;
}

// Prepares an unstored project for folder: the output folder is "html" below the folder's key, and
// the shortcut is the key's lower-cased name without extension.
void TForm2::NewProjectFor(const std::string& folder) {
  ClearFields();
  const std::string key = HtmlProjectSettings::FolderKey(folder);
  HtmlDir->setText(Q(StrFunc::IncludeBackslash(key) + "html"));
  Shortcut->setText(Q(StrFunc::LowerCaseCz(StrFunc::ExtractNameNoExt(key))));
  photoFolder_ = folder;
  unsaved_ = false;
}

THtmlProject TForm2::Values() const {
  THtmlProject p;
  // The photo folder is not a control, so it comes from photoFolder_.
  p.PhotoFolder = photoFolder_;
  p.ProjectName = S(ProjectName->text());
  p.BrowseFolder = OpenDir->Folder;
  p.HtmlDir = S(HtmlDir->text());
  p.ImageCompression = ImageCompression->value();
  p.TbCompression = TbCompression->value();
  p.CharCode = CharCode->currentIndex();
  p.KeepMaxImgSize = KeepMaxImgSize->isChecked();
  p.KeepTbMaxSize = KeepTbMaxSize->isChecked();
  p.TbMaxSize = S(TbMaxSize->text());
  p.ImgMaxSize = S(ImgMaxSize->text());
  p.ImgTolerance = S(ImgTolerance->text());
  p.TbTolerance = S(TbTolerance->text());
  p.PhotoQualityStep = PhotoQualityStep;
  p.ThumbQualityStep = ThumbQualityStep;
  p.WebLanguage = WebLanguage->currentIndex();
  // The naming fields are left as the record's defaults when the rename window is absent.
  if (const TForm4* rename = RenameForm()) {
    p.FName = S(rename->FName->text());
    p.FromID = S(rename->FromID->text());
    p.Step = S(rename->Step->text());
  }
  p.ForceNote = ForceNote->isChecked();
  p.Shortcut = S(Shortcut->text());
  p.DetailExifForWeb = DetailExifForWeb->isChecked();
  return p;
}

// Sets the controls only; photoFolder_, the quality steps, the rename fields and the unsaved flag
// are untouched. An index outside a combo box's items gives -1, so nothing is selected.
void TForm2::SetFormValues(const THtmlProject& v) {
  ProjectName->setText(Q(v.ProjectName));
  SetCompression(ImageCompression, v.ImageCompression);
  KeepMaxImgSize->setChecked(v.KeepMaxImgSize);
  ImgMaxSize->setText(Q(v.ImgMaxSize));
  SetCompression(TbCompression, v.TbCompression);
  KeepTbMaxSize->setChecked(v.KeepTbMaxSize);
  TbMaxSize->setText(Q(v.TbMaxSize));
  CharCode->setCurrentIndex(v.CharCode >= 0 && v.CharCode < CharCode->count() ? v.CharCode : -1);
  ImgTolerance->setText(Q(v.ImgTolerance));
  TbTolerance->setText(Q(v.TbTolerance));
  HtmlDir->setText(Q(v.HtmlDir));
  OpenDir->Folder = v.BrowseFolder;
  WebLanguage->setCurrentIndex(
      v.WebLanguage >= 0 && v.WebLanguage < WebLanguage->count() ? v.WebLanguage : -1);
  ForceNote->setChecked(v.ForceNote);
  Shortcut->setText(Q(v.Shortcut));
  DetailExifForWeb->setChecked(v.DetailExifForWeb);
}

// Moves the slider with its signals blocked, so the change does not count as a user edit. The
// value labels are refreshed here because the blocked handler cannot do it.
void TForm2::SetCompression(QSlider* slider, int position) {
  const QSignalBlocker quiet(slider);
  slider->setValue(position);
  ShowCompression();
}

void TForm2::ShowCompression() {
  Label6->setText(QString::number(ImageCompression->value()));
  Label10->setText(QString::number(TbCompression->value()));
}

// Takes only the two compressions and the two quality steps from another project.
void TForm2::TakeQualities(const THtmlProject& project) {
  SetCompression(ImageCompression, project.ImageCompression);
  SetCompression(TbCompression, project.TbCompression);
  PhotoQualityStep = project.PhotoQualityStep;
  ThumbQualityStep = project.ThumbQualityStep;
}

TProjectState TForm2::Snapshot() const { return {Values(), projectIndex_, unsaved_}; }

// RecordToForm clears unsaved_ and does not set the quality steps, so both are set again
// afterwards from state.
void TForm2::Restore(const TProjectState& state) {
  std::string photoFolder;
  RecordToForm(state.Values, photoFolder, state.ProjectIndex);
  PhotoQualityStep = state.Values.PhotoQualityStep;
  ThumbQualityStep = state.Values.ThumbQualityStep;
  unsaved_ = state.Unsaved;
}

// Any user edit marks the project unsaved and tells the optional OnFieldChange listener.
void TForm2::FieldChange() {
  unsaved_ = true;
  if (OnFieldChange) OnFieldChange();
}

void TForm2::WatchedFieldChange() {
  // Revalidates and enables OK only while the values clash with no stored project.
  OKButton->setEnabled(Validate());
  FieldChange();
}

// Validate reads the stored projects anew, so a clash that appeared since the last check still
// blocks OK.
void TForm2::OKButtonClick() {
  if (!Validate()) {
    OKButton->setEnabled(false);
    return;
  }
  const std::string folder = S(HtmlDir->text());
  // A missing output folder is created. If that fails, the error is shown and the dialog stays
  // open.
  if (!DosFunc::DirectoryExistsLong(folder) && !DosFunc::CreateDirLong(folder)) {
    ovMessageBox(Language::GetText(kTextCannotMakeFolder) + "\n\n" + folder,
                 Language::GetText(kTextError), ovmsg::kOk, ovmsg::kIconError);
    return;
  }
  accept();
}

// Browsing starts from the output folder when the dialog has no folder yet.
void TForm2::Button1Click() {
  if (OpenDir->Folder.empty()) OpenDir->Folder = S(HtmlDir->text());
  if (!OpenDir->Execute()) return;
  HtmlDir->setText(Q(OpenDir->Folder));
  // setText sends no textEdited, so the chosen folder is validated and marked unsaved by hand.
  WatchedFieldChange();
}

namespace HtmlProjectSettings {

// clear() also drops the header labels, so they are set again with the current texts.
void InitProjectGrid(QTableWidget& grid) {
  grid.clear();
  grid.setColumnCount(2);
  grid.setRowCount(0);
  grid.setHorizontalHeaderLabels({Text(kTextProjectName), Text(kTextPhotoFolder)});
}

// Lists every project ReadProjects put in the vector, even when it reports failure. That result is
// returned, so the caller can tell an incomplete list from a full one.
bool FillProjectGrid(QTableWidget& grid) {
  InitProjectGrid(grid);
  std::vector<THtmlProject> projects;
  const bool read = ReadProjects(projects);
  grid.setRowCount(static_cast<int>(projects.size()));
  for (int row = 0; row < grid.rowCount(); ++row) {
    const THtmlProject& project = projects[static_cast<size_t>(row)];
    grid.setItem(row, 0, new QTableWidgetItem(Q(project.ProjectName)));
    auto* folder = new QTableWidgetItem(Q(project.PhotoFolder));
    // The tooltip shows the whole photo folder path when the column cuts it off.
    folder->setToolTip(folder->text());
    grid.setItem(row, 1, folder);
  }
  return read;
}

}  // namespace HtmlProjectSettings
