// The batch actions window's handlers that set controls or open the other
// batch windows; the actions themselves run through RunAction.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "app/batch/HromadneAkce.h"
#include "app/batch/edit_imgresort.h"
#include "app/batch/edit_imgsize.h"
#include "app/batch/edit_speccislovani.h"
#include "app/dialogs/PBFolderDialog.h"
#include "app/places/GPSLocations.h"
#include "app/start/GlobalWindows.h"
#include "app/widgets/FormTools.h"
#include "app/widgets/GpsGroup.h"
#include "foundation/DateFunc.h"
#include "foundation/StrFunc.h"
#include "photos/batch/HromadneAkceDateActions.h"
#include "photos/batch/HromadneAkceWalk.h"
#include "texts/Language.h"

namespace {

using FormTools::Q;
using FormTools::S;

// Indexes into the text table read through Language::GetText; UpdateRenameCaption joins kTextRun
// with the lower-cased kTextByExif or kTextByName to make Button3's caption.
constexpr int kTextRun = 570;
constexpr int kTextByExif = 598;
constexpr int kTextByName = 599;

}  // namespace

// The dialog is seeded only from a non-empty field, so an empty RootDir leaves it at the folder it
// last showed. Cancelling changes nothing, and a chosen folder is counted at once.
void TfrmHA::Button1Click() {
  if (!RootDir->text().isEmpty()) Folder->Folder = S(RootDir->text());
  if (!Folder->Execute()) return;
  RootDir->setText(Q(Folder->Folder));
  ShowStatistics();
}

void TfrmHA::SubdirsClick() { ShowStatistics(); }

// Button13 follows rb_date alone. The prefix, start number and step controls serve only index
// names, so they follow rb_index and are disabled for rb_date and rb_date2 alike.
void TfrmHA::rb_dateClick() {
  Button13->setEnabled(rb_date->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{imgprefix, Label9, cislovatod, Label8, lbstep})
    w->setEnabled(rb_index->isChecked());
}

// The caption is "<run text>, <order text in lower case>". In the name order a checked rb_date
// moves to rb_index before rb_date is disabled, and rb_date2 is left as it is.
void TfrmHA::UpdateRenameCaption() {
  const bool byDate = sortbyexif->isChecked();
  Button3->setText(Q(Language::GetText(kTextRun) + ", " +
                     StrFunc::LowerCaseCz(Language::GetText(byDate ? kTextByExif : kTextByName))));
  // Names from the date and time need the date order.
  if (!byDate && rb_date->isChecked()) rb_index->setChecked(true);
  rb_date->setEnabled(byDate);
}

void TfrmHA::sortbyexifClick() {
  UpdateRenameCaption();
  ShowStatistics();
}

// Index 0 is the first step, 1. Any other step while the date order is on switches to the name
// order through sortbyexifClick, so the caption, the radio buttons and the statistics follow.
void TfrmHA::lbstepChange() {
  // A step applies only to the name order.
  if (lbstep->currentIndex() <= 0 || !sortbyexif->isChecked()) return;
  sortbyexif->setChecked(false);
  sortbyexifClick();
}

// The date order runs through RunAction like any other action. The name order is run here with
// RunRenameByName, after stopped renames by name have been dealt with.
void TfrmHA::Button3Click() {
  if (sortbyexif->isChecked()) {
    RunAction(HromadneAkce::kRenameByPhotoDate);
    return;
  }
  // busy_ is checked before FinishStoppedRenames because that may start its own RunBusy.
  if (busy_ || !FinishStoppedRenames(true)) return;
  const HromadneAkce::TOptions options = Options();
  // The field is rewritten with the number GetStartNumber read from it, so the user sees the
  // number the rename starts at.
  cislovatod->setText(QString::number(options.startNumber));
  const HromadneAkce::TTarget target = Target();
  const HromadneAkce::TRunResult result = RunBusy([&](HromadneAkce::TProgress& progress) {
    return HromadneAkce::RunRenameByName(options, target, progress);
  });
  Finish(HromadneAkce::kRenameByPhotoDate, result);
}

void TfrmHA::movedateClick() {
  days->setEnabled(movedate->isChecked());
  mins->setEnabled(movetime->isChecked());
  Button12->setEnabled(movedate->isChecked() || movetime->isChecked());
}

// Each checked field whose text ReadShiftField accepts keeps its trimmed text, and a rejected one
// is unchecked. movedateClick then updates the enabled states. The shift runs only if Button12
// stays enabled and a shift is non-zero, so days "0" with movetime unchecked runs nothing.
void TfrmHA::Button12Click() {
  // A field that holds no whole number is not part of the shift.
  const std::pair<QCheckBox*, QLineEdit*> fields[] = {{movedate, days}, {movetime, mins}};
  for (const auto& [check, edit] : fields) {
    // A scratch target only; Options reads both fields again.
    int32_t value = 0;
    if (!check->isChecked()) continue;
    if (HromadneAkce::ReadShiftField(S(edit->text()), value))
      edit->setText(edit->text().trimmed());
    else
      check->setChecked(false);
  }
  movedateClick();
  const HromadneAkce::TOptions options = Options();
  if (Button12->isEnabled() && (options.shiftDays != 0 || options.shiftMinutes != 0))
    RunAction(HromadneAkce::kShiftDates);
}

// An empty position is treated as an incomplete one, so the user gets the same message. Any
// problem is told, and nothing is written.
void TfrmHA::Button6Click() {
  if (busy_) return;
  HromadneAkce::TGpsPosition position;
  GpsFields::TCheck check = GPSGroup->CheckPosition(position);
  if (check.problem == GpsFields::TProblem::kEmpty)
    check.problem = GpsFields::TProblem::kIncomplete;
  if (check.problem != GpsFields::TProblem::kNone) {
    TGpsGroup::TellProblem(check);
    return;
  }
  const std::string name = StrFunc::Trim(S(locname->text()));
  // Without the places window no place is added, but the position is still written.
  TfrmGPS* places = GlobalWindows::Get().frmGPS;
  // A position typed with a name becomes a place first; a place taken from
  // the list (locname disabled) is stored already.
  if (places != nullptr && locname->isEnabled() && !name.empty()) {
    places->AddLocation(S(GPSGroup->GoogleSirka->text()), S(GPSGroup->GoogleDelka->text()),
                        S(GPSGroup->GpsVyska->text()), name);
  }
  RunAction(HromadneAkce::kWriteGps);
}

// A picked place fills the fields in decimal and disables locname, so Button6Click does not add it
// as a new place. GpsEdited enables locname again when any part other than the altitude is edited.
void TfrmHA::Button7Click() {
  TfrmGPS* places = GlobalWindows::Get().frmGPS;
  TPickedPlace place;
  if (places == nullptr || !places->PickPlace(place)) return;
  GPSGroup->SetDecimal(place.lat, place.lon, place.alt);
  locname->setText(Q(place.name));
  locname->setEnabled(false);
}

void TfrmHA::GpsEdited(TGpsPart part) {
  // A changed position no longer belongs to the place taken from the list.
  if (part != TGpsPart::kAltitude) locname->setEnabled(true);
}

// Only latitude and longitude decide this; the altitude may be empty.
void TfrmHA::UpdateGpsButtons() {
  Button6->setEnabled(GpsFields::PositionComplete(GPSGroup->Latitude(), GPSGroup->Longitude()));
}

// The stored bounds are millisecond counts read by Ms1990ToDateTime. They are turned into a day
// number and then into day, month and year for QDate. Without found dates cal keeps its day.
void TfrmHA::ShowMinMaxDate(bool max) {
  if (!statistics_.datesFound) return;
  const TDateTime value =
      DateFunc::Ms1990ToDateTime(0, max ? statistics_.maxDate : statistics_.minDate);
  int day = 0, month = 0, year = 0;
  DateFunc::DayNumToYMD(DateFunc::DateTimeToDayNum(value), day, month, year);
  cal->setSelectedDate(QDate(year, month, day));
}

// A double click on lbMinDate or a left-button release on lbMaxDate is consumed by returning true,
// and every other event goes on to QDialog.
bool TfrmHA::eventFilter(QObject* watched, QEvent* event) {
  const bool minDate = watched == lbMinDate && event->type() == QEvent::MouseButtonDblClick;
  const bool maxDate = watched == lbMaxDate && event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (minDate || maxDate) {
    ShowMinMaxDate(maxDate);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// In folder mode this is the trimmed RootDir. In files mode it is the first folder argument, or an
// empty string when only files were given.
std::string TfrmHA::StartFolder() const {
  if (!files_.filesMode) return StrFunc::Trim(S(RootDir->text()));
  return files_.folders.empty() ? std::string() : files_.folders.front();
}

// The numbering window gets the start folder and the state of Subdirs.
void TfrmHA::Button17Click() { Tfrm_specnum::Execute(this, StartFolder(), Subdirs->isChecked()); }

// The shared Folder dialog is borrowed and its previous folder is put back, so Button1's next
// browse starts where it would have. A cancelled choice shows no list.
void TfrmHA::Button18Click() {
  const std::string before = Folder->Folder;
  Folder->Folder = StartFolder();
  const bool chosen = Folder->Execute();
  const std::string folder = Folder->Folder;
  Folder->Folder = before;
  if (chosen) edit_imgsize::ShowResolutionList(this, folder);
}

void TfrmHA::Button19Click() { TImgResort::Execute(this); }
