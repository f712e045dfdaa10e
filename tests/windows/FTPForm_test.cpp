// The FTP settings and upload window through its controls: its defaults,
// the settings it stores (passwords enciphered) and puts back on cancel, the
// port checks, and upload runs against the tests' real FTP server with the
// log, the bars and the status bar they show.
#include "app/ftp/FTPSettingsForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/browser/Main.h"
#include "app/start/GlobalWindows.h"
#include "gallery/publish/FtpUpload.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"
#include "tests/windows/MessageHook.h"
#include "tests/windows/OnNextModal.h"
#include "tests/windows/WindowTestApp.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Types text into an edit as the user does, replacing what it held.
void Type(QLineEdit* edit, const QString& text) {
  // Selecting everything first makes Delete clear the whole text, even in the port edits whose
  // display is padded to five characters. The typed keys then become the edit's only content and
  // go through its own key handling.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Copies the text of each FTPLog row in display order, so checks can look for whole lines with
// Holds and scan every line for the password.
std::vector<std::string> LogLines(const TFTPForm& form) {
  std::vector<std::string> lines;
  for (int i = 0; i < form.FTPLog->count(); ++i) lines.push_back(form.FTPLog->item(i)->text().toStdString());
  return lines;
}

// Matches whole lines only; a line that merely contains the text does not count, which is why the
// 230 reply below is found by a prefix test instead.
bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A port on 127.0.0.1 that nothing listens on.
int UnusedPort() {
  // Binding to port 0 on the loopback address lets the kernel pick a free port, and getsockname
  // reads back which one. Closing the socket without listen leaves that port with no listener, so
  // connecting to it is refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  close(fd);
  return ntohs(sa.sin_port);
}

// Each test gets a fresh form, built while its own scoped home is in place, so settings stored by
// one test do not reach another.
class FTPFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object must exist before any widget is made. The hook is set up before the
    // form, so boxes raised while the form is built are recorded too.
    WindowTestApp();
    hook = std::make_unique<ScopedMessageHook>();
    form = std::make_unique<TFTPForm>();
  }

  // The controls set for the server on port.
  void ForServer(int port, const std::string& password = "secret") {
    // Starts from the form's current values, so fields not set here, such as the proxy ones, keep
    // what they held. The default password is the one the upload test checks never shows in the
    // log.
    FtpSettings::TFtpSettings v = form->Values();
    v.Host = "127.0.0.1";
    v.Port = std::to_string(port);
    v.LoginName = "tester";
    v.Password = password;
    v.Dir = "/www";
    form->SetValues(v);
  }

  // Every byte the program left below its home folder.
  std::string EverythingStored() const {
    // Reads every regular file under the home, at any depth, into one string. Finding a value
    // there shows it was stored; not finding a password shows it was not stored as plain text.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
      if (entry.is_regular_file()) all += ReadFileBytes(entry.path().string());
    return all;
  }

  // Declared first, so it is built before the hook and the form and destroyed after them; the form
  // reads and writes its settings while this home is in place.
  testsupport::ScopedHome home;
  std::unique_ptr<ScopedMessageHook> hook;
  std::unique_ptr<TFTPForm> form;
};

TEST_F(FTPFormTest, StartsInSettingsModeWithItsDefaultsAndTexts) {
  EXPECT_EQ(form->windowTitle(), "Nastavení FTP");
  // displayText is padded to the five-character maximum checked below, which is why later checks
  // compare text().trimmed().
  EXPECT_EQ(form->Port->displayText(), "21   ");
  EXPECT_EQ(form->ProxyPort->displayText(), "0    ");
  EXPECT_EQ(form->Port->maxLength(), 5);
  QStringList methods;
  for (int i = 0; i < form->ProxyConnectMethod->count(); ++i)
    methods << form->ProxyConnectMethod->itemText(i);
  EXPECT_EQ(methods, (QStringList{"Poslat USER a případně heslo",
                                  "Proxy USER/PSW, potom přihlášení USER/PSW",
                                  "Proxy USER/PSW, potom příkaz SITE",
                                  "Proxy USER/PSW, potom příkaz OPEN",
                                  "USER uživatel@proxyuživatel@server / PASS heslo@proxyheslo",
                                  "Transparentní - USER/PSW, potom přihlášení USER/PSW"}));
  // The first method, index 0, is the default.
  EXPECT_EQ(form->ProxyConnectMethod->currentIndex(), 0);
  EXPECT_TRUE(form->Passive->isChecked());
  EXPECT_EQ(form->Password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->ProxyPassword->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->LoginNameLabel->text(), "Jméno");
  EXPECT_EQ(form->ProxyPasswordLabel->text(), "Heslo");
  EXPECT_EQ(form->ProxyConnectMethodLabel->text(), "Metoda proxy-přihlašování");
  EXPECT_EQ(form->DirLabel->text(), "FTP adresář (kořen pro upload všech projektů)");
  EXPECT_EQ(form->CancelButton->text(), "Zruš");
  // isVisible is true only for a shown window and its shown children, so the form must be shown to
  // tell which controls settings mode hides.
  form->show();
  EXPECT_TRUE(form->OKButton->isVisible());
  for (QWidget* w : std::initializer_list<QWidget*>{form->FTPLog, form->Info, form->FilePB,
                                                    form->FullPB, form->DirsPB, form->StatusBar})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  // The user cannot resize it.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  form->hide();
}

TEST_F(FTPFormTest, StoresTheSettingsAndCancelPutsThemBack) {
  // The callback acts on the dialog that Execute opens below: it fills every field while the
  // dialog runs modally and then presses OK.
  OnNextModal<TFTPForm>([](TFTPForm& f) {
    Type(f.Host, "ftp.example.org");
    Type(f.Port, "2121");
    Type(f.LoginName, "photographer");
    Type(f.Password, "Tajne-heslo");
    Type(f.Dir, "www/galerie");
    Type(f.ProxyHost, "proxy.local");
    Type(f.ProxyPort, "8021");
    Type(f.ProxyPassword, "Proxy-heslo");
    // Index 4 and an unchecked Passive differ from the defaults. Reading them back from a new form
    // therefore proves they were stored or, for Passive, reset.
    f.ProxyConnectMethod->setCurrentIndex(4);
    f.Passive->setChecked(false);
    f.OKButton->click();
  });
  EXPECT_EQ(form->Execute(), QDialog::Accepted);
  // No message box appeared, so the values passed the port checks.
  EXPECT_TRUE(hook->Said().empty());
  const std::string stored = EverythingStored();
  EXPECT_NE(stored.find("ftp.example.org"), std::string::npos);
  // A new form reads both passwords back below, yet neither appears in the stored bytes, so they
  // are not kept as plain text.
  EXPECT_EQ(stored.find("Tajne-heslo"), std::string::npos);
  EXPECT_EQ(stored.find("Proxy-heslo"), std::string::npos);

  // The next start finds them all; passive mode is on again.
  TFTPForm next;
  EXPECT_EQ(next.Host->text(), "ftp.example.org");
  EXPECT_EQ(next.Port->text().trimmed(), "2121");
  EXPECT_EQ(next.LoginName->text(), "photographer");
  EXPECT_EQ(next.Password->text(), "Tajne-heslo");
  EXPECT_EQ(next.Dir->text(), "www/galerie");
  EXPECT_EQ(next.ProxyPort->text().trimmed(), "8021");
  EXPECT_EQ(next.ProxyPassword->text(), "Proxy-heslo");
  EXPECT_EQ(next.ProxyConnectMethod->currentIndex(), 4);
  EXPECT_TRUE(next.Passive->isChecked());

  // Edits dropped by Cancel, passwords included.
  OnNextModal<TFTPForm>([](TFTPForm& f) {
    Type(f.Host, "other.example.org");
    Type(f.Password, "typed over");
    Type(f.ProxyPassword, "");
    f.CancelButton->click();
  });
  // Cancel must undo all three edits in the same form object, including the emptied proxy
  // password.
  EXPECT_EQ(next.Execute(), QDialog::Rejected);
  EXPECT_EQ(next.Host->text(), "ftp.example.org");
  EXPECT_EQ(next.Password->text(), "Tajne-heslo");
  EXPECT_EQ(next.ProxyPassword->text(), "Proxy-heslo");
}

TEST_F(FTPFormTest, PortsAreCheckedBeforeTheyAreStored) {
  // Each case gives the port, proxy host and proxy port to type, plus the one box text expected.
  // An empty or zero port fails the server check; a proxy port of 0 fails only when a proxy host
  // is given.
  const struct {
    const char* port;
    const char* proxyHost;
    const char* proxyPort;
    const char* said;
  } cases[] = {
      {"", "", "0", "Port FTP serveru musí být číslo od 1 do 65535."},
      {"0", "", "0", "Port FTP serveru musí být číslo od 1 do 65535."},
      {"21", "proxy.local", "0", "Port proxy serveru musí být číslo od 1 do 65535."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port + std::string("|") + c.proxyHost);
    // A hook per case, so Said holds only the boxes of this case.
    const ScopedMessageHook boxes;
    OnNextModal<TFTPForm>([&c](TFTPForm& f) {
      Type(f.Host, "ftp.example.org");
      Type(f.Port, c.port);
      Type(f.ProxyHost, c.proxyHost);
      Type(f.ProxyPort, c.proxyPort);
      f.OKButton->click();
      // Still open: the box told what is wrong.
      EXPECT_TRUE(f.isVisible());
      // After the refused OK the dialog is still modal, so Cancel is what ends Execute.
      f.CancelButton->click();
    });
    EXPECT_EQ(form->Execute(), QDialog::Rejected);
    // The hook records each box as its title and text joined by a bar; exactly one error box is
    // expected.
    EXPECT_EQ(boxes.Said(), std::vector<std::string>{std::string("Chyba|") + c.said});
    // A refused OK stores nothing, so the typed host never reaches the home folder.
    EXPECT_EQ(EverythingStored().find("ftp.example.org"), std::string::npos);
  }
  // Without a proxy its "0" is no problem.
  OnNextModal<TFTPForm>([](TFTPForm& f) {
    Type(f.ProxyHost, "");
    Type(f.ProxyPort, "0");
    f.OKButton->click();
  });
  // After each Cancel the controls went back to the stored values, here the defaults with port 21,
  // so emptying the proxy host is all OK needs.
  EXPECT_EQ(form->Execute(), QDialog::Accepted);
}

TEST_F(FTPFormTest, UploadShowsItsLogBarsAndStatus) {
  testsupport::TempDir server, web;
  // One small page with a mixed-case name goes into each upload folder. This lets the test check
  // that every folder is uploaded and that names are lower-cased on the server.
  for (const char* folder : FtpUpload::kFolders) {
    fs::create_directories(web.File(folder));
    WriteFileBytes(web.File(std::string(folder) + "/Page.htm"), "<html></html>");
  }
  std::string photo(1024 * 1024, '\0');
  // A 1 MiB photo whose bytes follow i*7, shifted by one every 4093 bytes. The pattern never
  // repeats on a power-of-two period, so a block sent out of place or twice would not compare
  // equal.
  for (size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>(i * 7 + i / 4093);
  WriteFileBytes(web.File("foto/IMG_1.JPG"), photo);
  // The test server keeps uploads under the server folder; ForServer puts its port into the
  // controls.
  ftptest::RealServer ftp(server.Path());
  ForServer(ftp.Port());

  // Connect puts the form into upload mode and shows it without a modal loop; the checks that
  // follow cover what that mode disables and hides.
  ASSERT_TRUE(form->Connect()) << form->LastError();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->UploadMode());
  EXPECT_EQ(form->windowTitle(), "FTP kopírování");
  EXPECT_FALSE(form->Host->isEnabled());
  EXPECT_FALSE(form->Dir->isEnabled());
  EXPECT_FALSE(form->OKButton->isVisible());
  EXPECT_TRUE(form->FTPLog->isVisible());
  EXPECT_TRUE(form->StatusBar->isVisible());
  EXPECT_EQ(form->StatusPanels[0]->text(), "Spojeno");

  // What the window shows while the photo goes out, seen from its work
  // events; a timer runs meanwhile, so the program stays responsive.
  struct Seen {
    bool fileBar = false, fullBar = false, info = false;
    int fileValue = 0, fileMaximum = 0, dirs = 0;
    QString caption, rate;
  } seen;
  auto& events = form->FTPEng.Events();
  const auto shown = events.work;
  // The form's own handler runs first, so the bars, labels and caption are already updated for
  // this event when they are sampled.
  events.work = [&](platform::FtpWorkMode mode, int64_t bytes) {
    shown(mode, bytes);
    // Only events for the photo are sampled; Info shows its name lower-cased, as the name it gets
    // on the server.
    if (!form->Info->text().endsWith("img_1.jpg")) return;
    seen.fileBar = form->FilePB->isVisible();
    seen.fullBar = form->FullPB->isVisible();
    seen.info = form->Info->isVisible();
    seen.fileValue = form->FilePB->value();
    seen.fileMaximum = form->FilePB->maximum();
    seen.dirs = form->DirsPB->value();
    seen.caption = form->windowTitle();
    // The rate panel can be empty at some events, so the last non-empty text is kept.
    if (!form->StatusPanels[1]->text().isEmpty()) seen.rate = form->StatusPanels[1]->text();
  };
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  // A 1 ms timer counts its ticks. UploadProject returns only when it is done, so ticks above zero
  // prove that events were processed during the upload.
  timer.start(1);

  ASSERT_TRUE(form->UploadProject("Dovolená", web.Path(), "trip")) << form->LastError();
  timer.stop();
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(ReadFileBytes(server.File("www/trip/foto/img_1.jpg")), photo);
  for (const char* folder : FtpUpload::kFolders)
    EXPECT_TRUE(fs::exists(server.File("www/trip/") + folder + "/page.htm")) << folder;
  EXPECT_TRUE(seen.fileBar);
  EXPECT_TRUE(seen.fullBar);
  EXPECT_TRUE(seen.info);
  EXPECT_EQ(seen.fileMaximum, static_cast<int>(photo.size()));
  EXPECT_GT(seen.fileValue, 0);
  EXPECT_EQ(seen.dirs, 3);  // "foto" is the third folder
  EXPECT_EQ(seen.caption, "FTP kopírování  \"Dovolená\" ...");
  // The rate has two decimals, and each part of the remaining time takes two characters, the first
  // a digit or a space.
  EXPECT_TRUE(QRegularExpression("^Rychlost uploadu \\d+\\.\\d\\d KB/s; Zbývající čas [ \\d]\\d:[ \\d]\\d:[ \\d]\\d$")
                  .match(seen.rate)
                  .hasMatch())
      << seen.rate.toStdString();
  // After the run the bars and the action are gone, the caption is back.
  EXPECT_FALSE(form->FilePB->isVisible());
  EXPECT_FALSE(form->FullPB->isVisible());
  EXPECT_FALSE(form->Info->isVisible());
  EXPECT_FALSE(form->DirsPB->isVisible());
  EXPECT_EQ(form->windowTitle(), "FTP kopírování");

  const std::vector<std::string> log = LogLines(*form);
  EXPECT_TRUE(Holds(log, "->> USER tester"));
  // The password appears in the log only as three asterisks; the loop below checks that no line
  // shows it.
  EXPECT_TRUE(Holds(log, "->> PASS ***"));
  // rfind at position 0 is a prefix test: some reply line starts with 230.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("<<- 230", 0) == 0; }));
  // The photo is stored under a temporary name in its folder and then renamed onto its final name;
  // both commands appear in the log.
  EXPECT_TRUE(Holds(log, "->> STOR /www/trip/foto/~qm-upload-img_1.jpg"));
  EXPECT_TRUE(Holds(log, "->> RNTO /www/trip/foto/img_1.jpg"));
  for (const std::string& line : log) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  // The log is scrolled to its last line.
  EXPECT_EQ(form->FTPLog->verticalScrollBar()->value(), form->FTPLog->verticalScrollBar()->maximum());

  // Not closed while it uploads, neither by its close button nor by Esc.
  form->close();
  // Neither close nor Esc hides the form while it is in upload mode.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());

  WriteFileBytes(web.File("Index.htm"), "<html>list</html>");
  // A single file goes straight into the configured folder rather than the project folder, and is
  // lower-cased there as well.
  ASSERT_TRUE(form->UploadFile(web.File("Index.htm"))) << form->LastError();
  EXPECT_EQ(ReadFileBytes(server.File("www/index.htm")), "<html>list</html>");

  // Disconnect returns the form to settings mode: hidden, with the settings title and editable
  // controls.
  EXPECT_TRUE(form->Disconnect());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->UploadMode());
  EXPECT_FALSE(form->IsConnected());
  EXPECT_EQ(form->windowTitle(), "Nastavení FTP");
  EXPECT_TRUE(form->Host->isEnabled());
  // Without a connection, both kinds of upload fail.
  EXPECT_FALSE(form->UploadProject("Dovolená", web.Path(), "trip"));
  EXPECT_FALSE(form->UploadFile(web.File("Index.htm")));
}

// Stop, clicked while an upload waits for a slow server, ends the run within
// a second; the rest of the run fails at once, and the window stays until
// the caller disconnects.
TEST_F(FTPFormTest, StopEndsTheUploadWithinASecond) {
  // Ten small pages per folder make many commands. With each reply delayed by 0.2 s, the run lasts
  // well past the 600 ms at which Stop is clicked.
  testsupport::TempDir server, web;
  for (const char* folder : FtpUpload::kFolders) {
    fs::create_directories(web.File(folder));
    for (int i = 0; i < 10; ++i)
      WriteFileBytes(web.File(std::string(folder) + "/p" + std::to_string(i) + ".htm"), "<p>\n");
  }
  ftptest::RealServer ftp(server.Path(), {"--reply-delay", "0.2"});
  ForServer(ftp.Port());
  ASSERT_TRUE(form->Connect()) << form->LastError();
  EXPECT_TRUE(form->StopButton->isVisible());
  EXPECT_EQ(form->StopButton->text(), "Zastavit");
  EXPECT_FALSE(form->OKButton->isVisible());

  std::chrono::steady_clock::time_point clicked{};
  // The timer fires inside UploadProject, because the form processes events while it waits for the
  // server.
  QTimer::singleShot(600, form.get(), [&] {
    clicked = std::chrono::steady_clock::now();
    QTest::mouseClick(form->StopButton, Qt::LeftButton);
  });
  EXPECT_FALSE(form->UploadProject("Dovolená", web.Path(), "trip"));
  // A set time shows that the click happened before UploadProject returned.
  ASSERT_NE(clicked, std::chrono::steady_clock::time_point{});
  // The time is measured from the click to the return, so a reply still pending when Stop is
  // pressed must not hold up the end of the run.
  EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::seconds(1));
  // Both flags stay set after a stopped run, and LastError carries the stop message.
  EXPECT_TRUE(form->RunStopped());
  EXPECT_TRUE(form->RunEnded());
  EXPECT_EQ(form->LastError(), "Zveřejňování bylo zastaveno.");
  EXPECT_TRUE(form->isVisible());
  WriteFileBytes(web.File("index.htm"), "<p>list</p>");
  const auto start = std::chrono::steady_clock::now();
  // After a stop, a later upload fails within half a second instead of running against the slow
  // server.
  EXPECT_FALSE(form->UploadFile(web.File("index.htm")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  // Disconnect clears the run state and hides Stop.
  EXPECT_TRUE(form->Disconnect());
  EXPECT_FALSE(form->StopButton->isVisible());
  EXPECT_FALSE(form->RunEnded());
}

// After a failed connection the window is the settings dialog again, and the
// user can close it.
TEST_F(FTPFormTest, FailedConnectionsReturnToSettings) {
  testsupport::TempDir server;
  ftptest::RealServer ftp(server.Path());
  // One real server takes the wrong-password case; 530 is its reply to a failed login. The refused
  // case uses a port with no listener.
  const struct {
    const char* what;
    int port;
    const char* password;
    const char* error;
  } cases[] = {
      {"wrong password", ftp.Port(), "wrong", "530"},
      {"refused port", UnusedPort(), "secret", "Cannot connect"},
      {"invalid port", 0, "secret", "Port FTP serveru"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForServer(c.port, c.password);
    // The port field is emptied, so the form's own port check rejects it and its message becomes
    // LastError.
    if (c.port == 0) form->Port->clear();
    EXPECT_FALSE(form->Connect());
    EXPECT_NE(form->LastError().find(c.error), std::string::npos) << "\"" << form->LastError() << "\"";
    // Every failure leaves the form hidden, out of upload mode and not connected, with the
    // password editable again.
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->UploadMode());
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(form->windowTitle(), "Nastavení FTP");
    EXPECT_TRUE(form->Password->isEnabled());
    // Closing the modal dialog ends Execute as Rejected, so the user can still leave it.
    OnNextModal<TFTPForm>([](TFTPForm& f) { f.close(); });
    EXPECT_EQ(form->Execute(), QDialog::Rejected);
  }
}

TEST(FTPFormGlobal, IsOneOfTheGlobalWindows) {
  WindowTestApp();
  testsupport::ScopedHome home;
  const ScopedMessageHook hook;
  // Builds the global windows while a scoped home and a message hook are in place.
  GlobalWindows::Create(false);
  const TGlobalWindows& windows = GlobalWindows::Get();
  ASSERT_NE(windows.FTPForm, nullptr);
  EXPECT_EQ(windows.FTPForm->objectName(), "FTPForm");
  // The FTP form is made as a child of the main window.
  EXPECT_EQ(windows.FTPForm->parentWidget(), static_cast<QWidget*>(windows.MainForm));
  // Once texts are applied, the title reads as in settings mode.
  GlobalWindows::ApplyTexts();
  EXPECT_EQ(windows.FTPForm->windowTitle(), "Nastavení FTP");
  // Tears the global windows down so no later test finds them.
  GlobalWindows::Destroy();
}

}  // namespace
