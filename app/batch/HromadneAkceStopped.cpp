// A rename of the batch actions window first deals with the renames that
// were stopped half-way in the folders it would walk: their journals may
// have come with the folders from anyone, so the window asks before any
// file is touched. Yes finishes them and tells what their journals could
// not make it do; No leaves everything as it is and starts nothing.
#include "app/batch/HromadneAkce.h"
#include "photos/ReportText.h"
#include "photos/batch/HromadneAkceReport.h"
#include "photos/batch/HromadneAkceStopped.h"
#include "platform/MessageBox.h"
#include "texts/Language.h"

namespace {

constexpr int kTextQuestion = 78;       // "Dotaz"
constexpr int kTextFinishStopped = 401;
constexpr int kTextRefusedLines = 402;
constexpr int kTextDone = 563;

}  // namespace

bool TfrmHA::FinishStoppedRenames(bool byName) {
  const HromadneAkce::TOptions options = Options();
  const std::vector<HromadneAkce::TStoppedRename> stopped =
      HromadneAkce::FindStoppedRenames(Target(), options.subdirs, byName);
  if (stopped.empty()) return true;
  std::vector<std::string> folders;
  for (const HromadneAkce::TStoppedRename& s : stopped) folders.push_back(s.folder);
  std::string question;
  ReportText::AppendPart(question, Language::GetText(kTextFinishStopped), folders);
  if (platform::ShowMessageBox(question, Language::GetText(kTextQuestion), platform::MessageButtons::YesNo,
                               platform::MessageIcon::Question) != platform::MessageAnswer::Yes)
    return false;
  HromadneAkce::TFinishedRenames finished;
  RunBusy([&](HromadneAkce::TProgress&) {
    finished = HromadneAkce::FinishStoppedRenames(stopped);
    return HromadneAkce::TRunResult();
  });
  std::string report;
  ReportText::AppendPart(report, Language::GetText(kTextRefusedLines), finished.refused);
  const std::string failures = HromadneAkce::FailureReport(finished.failures);
  if (!failures.empty()) report += (report.empty() ? "" : "\n\n") + failures;
  if (report.empty()) return true;
  platform::ShowMessageBox(report, Language::GetText(kTextDone), platform::MessageButtons::Ok,
                           platform::MessageIcon::Warning);
  return false;
}
