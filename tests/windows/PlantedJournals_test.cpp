// Journals of stopped renames planted in a photo folder, met through the
// batch actions window and the special renumbering window: nothing is
// finished before the window asks, No leaves everything as it was, and Yes
// finishes only what the journal may name, listing the refused lines;
// nothing outside the photos is touched, the program's data folder
// included, also after its start-up sweep.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/batch/HromadneAkce.h"
#include "app/batch/edit_speccislovani.h"
#include "photos/WorkJournal.h"
#include "platform/WorkFile.h"
#include "tests/photos/PlantedTree.h"
#include "tests/windows/MessageHook.h"
#include "tests/windows/WindowTestApp.h"

namespace {

using platform::MessageAnswer;

constexpr char kBatchJournal[] = ".~qm-batch-rename";
constexpr char kRenumberJournal[] = ".~qm-renumber";

// How a journal is met: through which window and its command.
struct TWindowRun {
  const char* journal;
  std::string (*text)(const planted::TPlanted&);
  void (*click)(const std::string& folder);
  // The refused line as the window lists it.
  std::string (*shown)(const std::string& line);
};

void RenameInBatchWindow(const std::string& folder) {
  TfrmHA form;
  form.show();
  form.findChild<QLineEdit*>("RootDir")->setText(QString::fromStdString(folder));
  form.findChild<QCheckBox*>("Subdirs")->setChecked(true);
  form.findChild<QPushButton*>("Button3")->click();
}

void RenumberInItsWindow(const std::string& folder) {
  Tfrm_specnum form;
  form.root->setText(QString::fromStdString(folder));
  form.subdirs->setChecked(true);
  form.Button2->click();
}

std::string ShownBatchLine(const std::string& line) {
  const size_t first = line.find('\t'), second = line.rfind('\t');
  return WorkJournal::EscapeField(line.substr(0, first)) + " -> " +
         WorkJournal::EscapeField(line.substr(second + 1));
}

std::string ShownRenumberLine(const std::string& line) {
  const size_t tab = line.find('\t');
  return line.substr(0, tab) + " -> " + line.substr(tab + 1);
}

const TWindowRun kRuns[] = {
    {kBatchJournal, planted::BatchJournal, RenameInBatchWindow, ShownBatchLine},
    {kRenumberJournal, planted::RenumberJournal, RenumberInItsWindow, ShownRenumberLine},
};

const std::vector<std::string>& LinesOf(const TWindowRun& run, const planted::TPlanted& target) {
  return run.journal == kBatchJournal ? target.batchLines : target.renumberLines;
}

class PlantedJournals : public ::testing::Test {
 protected:
  QApplication& app_ = WindowTestApp();
  testsupport::ScopedHome home_;
};

TEST_F(PlantedJournals, YesFinishesOnlyWhatTheJournalMayNameAndListsTheRefusedLines) {
  for (const TWindowRun& run : kRuns) {
    for (const planted::TPlanted& target : planted::Targets()) {
      SCOPED_TRACE(std::string(run.journal) + " naming " + target.target);
      planted::PlantedFolder folder;
      const std::map<std::string, std::string> before = folder.All(run.journal);
      testsupport::WriteFileBytes(folder.Photos() + "/" + run.journal, run.text(target));
      ScopedMessageHook boxes({MessageAnswer::Yes, MessageAnswer::Yes});
      run.click(folder.Photos());
      // The start-up sweep of the data folder takes nothing of it either.
      platform::RemoveLeftovers(folder.Data());
      EXPECT_EQ(folder.All(run.journal), before);
      ASSERT_GE(boxes.Boxes().size(), 2u);
      EXPECT_EQ(boxes.Boxes()[0].buttons, platform::MessageButtons::YesNo);
      for (const std::string& line : LinesOf(run, target))
        EXPECT_NE(boxes.Boxes()[1].text.find(run.shown(line)), std::string::npos)
            << boxes.Boxes()[1].text;
    }
  }
}

TEST_F(PlantedJournals, NoLeavesEverythingAsItWasAndStartsNothing) {
  // Journals a stopped run of the program could have written.
  const planted::TPlanted sound = {"photos", {"a.jpg\ta.jpg.~qm.tmp\tc.jpg"}, {"a.jpg\timg_9.jpg"}};
  for (const TWindowRun& run : kRuns) {
    SCOPED_TRACE(run.journal);
    planted::PlantedFolder folder;
    testsupport::WriteFileBytes(folder.Photos() + "/" + run.journal, run.text(sound));
    const std::map<std::string, std::string> before = folder.All("");
    ScopedMessageHook boxes({MessageAnswer::No, MessageAnswer::Yes});
    run.click(folder.Photos());
    EXPECT_EQ(folder.All(""), before);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_NE(boxes.Boxes()[0].text.find(folder.Photos()), std::string::npos);
  }
}

}  // namespace
