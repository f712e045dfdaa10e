/*
 * Drives the FTP control connection. Each public operation takes a BusyGuard, which refuses a
 * nested call and clears or keeps LastError. It then sends commands through Command, which rejects
 * a bad argument locally and otherwise pairs SendCommand with ReadReply. ReadReply builds a reply
 * from lines that ReadLine cuts out of buffer_, all under one deadline. A broken connection or
 * protocol goes through Fail, which records the reason and closes, resetting buffer_, command_ and
 * the known transfer type; a refusal goes through Refused and keeps the connection.
 */
#include "platform/ftp/FtpClient.h"

#include <algorithm>

namespace platform {

namespace {

// Limits on what a server may send on the control connection.
constexpr size_t kMaxLineBytes = 8192;
constexpr int kMaxReplyLines = 1000;
// How many "wait" (1xx) replies may come before the greeting.
constexpr int kMaxPreliminaryReplies = 16;
// How long QUIT may wait for its answer.
constexpr int kQuitTimeoutMs = 2000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The folder of a "257" reply: the first quoted text, a doubled quote inside
// standing for one; false when there is none.
bool ParseFolderReply(const std::string& text, std::string& folder) {
  // For the text 257 "/a ""b""" the result is /a "b". Empty quotes, and a reply whose quote is
  // never closed, both give false.
  size_t i = text.find('"');
  if (i == std::string::npos) return false;
  folder.clear();
  for (++i; i < text.size(); ++i) {
    if (text[i] != '"') {
      folder += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      folder += '"';
      ++i;
    } else {
      return !folder.empty();
    }
  }
  return false;
}

bool HasLineBreak(const std::string& s) {
  // The explicit length 3 puts the NUL into the set; a plain literal would end at it.
  return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

FtpClient::BusyGuard::BusyGuard(FtpClient& client, bool keepError)
    : client_(client), entered_(!client.busy_) {
  if (!entered_)
    client_.lastError_ = "Busy";
  else if (!keepError)
    client_.lastError_.clear();
  client_.busy_ = true;
}

FtpClient::BusyGuard::~BusyGuard() {
  if (entered_) client_.busy_ = false;
}

bool FtpClient::BusyGuard::Ready() const {
  if (!entered_) return false;
  if (client_.IsConnected()) return true;
  client_.lastError_ = "Not connected";
  return false;
}

FtpClient::FtpClient() { control_.SetInterrupt(&interrupt_); }

bool FtpClient::PastDeadline() const {
  // A deadline of 0 means none.
  return interrupt_.deadlineMs > 0 && FtpNowMs() >= interrupt_.deadlineMs;
}

// No events from here: their receivers may be gone already.
FtpClient::~FtpClient() { control_.Close(); }

void FtpClient::Status(const std::string& text) {
  if (events_.status) events_.status(text);
}

void FtpClient::Close() {
  // The status and disconnected events fire only when a connection was really open, so repeated
  // Close calls stay quiet. Clearing typeKnown_ makes the next connection send TYPE again.
  const bool wasOpen = control_.IsOpen();
  control_.Close();
  buffer_.clear();
  command_.clear();
  typeKnown_ = false;
  if (!wasOpen) return;
  Status("Disconnected.");
  if (events_.disconnected) events_.disconnected();
}

bool FtpClient::Fail(const std::string& error) {
  lastError_ = error;
  Close();
  return false;
}

bool FtpClient::FailWaiting(const std::string& error, const std::string& waitedFor) {
  // A time-out reads, for example, kFtpTimedOut followed by " waiting for the reply to PWD".
  return Fail(error == kFtpTimedOut ? std::string(kFtpTimedOut) + " " + waitedFor : error);
}

std::string FtpClient::AwaitedReply() const {
  return command_.empty() ? "the server's greeting" : "the reply to " + command_;
}

bool FtpClient::Refused(const Reply& reply) {
  lastError_ = reply.text;
  return false;
}

bool FtpClient::ReadLine(std::string& line, int64_t deadlineMs) {
  char chunk[4096];
  for (;;) {
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      // The line is kept without its "\n" and a trailing "\r", so lines ended by a bare "\n" are
      // accepted too.
      line.assign(buffer_, 0, end);
      buffer_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    // This is checked only while no line end is buffered, so the buffer may pass the limit by up
    // to one chunk before failing.
    if (buffer_.size() > kMaxLineBytes) return Fail("Reply line too long");
    // Every line of one reply shares this deadline, so the remaining time shrinks line by line.
    const int64_t remainingMs = deadlineMs - FtpNowMs();
    const std::string waitedFor = "waiting for " + AwaitedReply();
    if (remainingMs <= 0) return FailWaiting(kFtpTimedOut, waitedFor);
    std::string error;
    const int64_t n = control_.Read(chunk, sizeof chunk, static_cast<int>(remainingMs),
                                    events_.pump, error);
    if (n < 0) return FailWaiting(error, waitedFor);
    if (n == 0) return Fail("Connection closed by the server");
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

bool FtpClient::ReadReply(Reply& reply) {
  // The whole reply, not each read, has the time-out: a server dribbling a
  // byte now and then must not hold the client for days.
  const int64_t deadlineMs = FtpNowMs() + std::max(settings_.readTimeoutMs, 0);
  std::string line;
  if (!ReadLine(line, deadlineMs)) return false;
  if (events_.received) events_.received(line);
  // The code must be exactly three digits, followed by a space, by "-" or by nothing.
  if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]) ||
      (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
    return Fail("Bad reply: " + line);
  reply.code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
  reply.text = line;
  if (line.size() > 3 && line[3] == '-') {
    // A multi-line reply ends at a line starting with the same code and a space, as "220-Hello" …
    // "220 Ready", or at a line of the bare code.
    const std::string last = line.substr(0, 3) + " ";
    for (int count = 0;; ++count) {
      if (count >= kMaxReplyLines) return Fail("Reply too long");
      if (!ReadLine(line, deadlineMs)) return false;
      if (events_.received) events_.received(line);
      reply.text += "\n" + line;
      if (line.compare(0, 4, last) == 0 || line == last.substr(0, 3)) break;
    }
  }
  // 421 closes the connection even though the reply itself was well formed.
  if (reply.code == 421) return Fail(reply.text);
  return true;
}

bool FtpClient::SendCommand(const std::string& command, const std::string& argument) {
  std::string line = command;
  if (!argument.empty()) line += " " + argument;
  // The masked form also names the command in time-out messages through AwaitedReply.
  command_ = command == "PASS" ? std::string("PASS ***") : line;
  if (events_.sent) events_.sent(command_);
  line += "\r\n";
  std::string error;
  if (!control_.WriteAll(line.data(), line.size(), settings_.readTimeoutMs, events_.pump, error))
    return FailWaiting(error, "sending " + command_);
  return true;
}

bool FtpClient::Command(const std::string& command, const std::string& argument, Reply& reply) {
  // A local rejection returns true with code 0, so callers treat it as a refusal and the
  // connection stays open.
  if (HasLineBreak(argument)) {
    reply = Reply{0, "Invalid character in the argument of " + command};
    return true;
  }
  // A name from a listing may be of any length; the server's reply to a
  // huge line is not worth the wait.
  if (command.size() + 1 + argument.size() > kFtpMaxCommandBytes) {
    reply = Reply{0, "Command too long: " + command + " of " +
                         std::to_string(command.size() + 1 + argument.size()) + " bytes"};
    return true;
  }
  return SendCommand(command, argument) && ReadReply(reply);
}

bool FtpClient::SimpleCommand(const std::string& command, const std::string& argument) {
  Reply reply;
  if (!Command(command, argument, reply)) return false;
  if (reply.code / 100 != 2) return Refused(reply);
  return true;
}

bool FtpClient::Connect() {
  BusyGuard guard(*this);
  if (!guard.Entered()) return false;
  // A bad port returns without Fail, since nothing is open after this Close.
  Close();
  const FtpLoginPlan plan = MakeFtpLoginPlan(settings_.login);
  if (plan.port < 1 || plan.port > 65535) {
    lastError_ = "Invalid port " + std::to_string(plan.port);
    return false;
  }
  Status("Resolving hostname " + plan.host + ".");
  FtpAddress address;
  if (!ResolveFtpHost(plan.host, static_cast<uint16_t>(plan.port), address, lastError_))
    return false;
  Status("Connecting to " + FtpAddressText(address) + ".");
  if (!control_.Connect(address, settings_.connectTimeoutMs, events_.pump, lastError_))
    return false;
  Status("Connected.");
  if (events_.connected) events_.connected();

  Reply greeting;
  // Each 1xx reply is read before the count is checked, so the seventeenth one fails the
  // connection.
  for (int count = 0;; ++count) {
    if (!ReadReply(greeting)) return false;
    if (greeting.code / 100 != 1) break;
    if (count >= kMaxPreliminaryReplies) return Fail("No greeting: " + greeting.text);
  }
  if (greeting.code != 220) return Fail(greeting.text);
  return Login();
}

bool FtpClient::Login() {
  const FtpLoginPlan plan = MakeFtpLoginPlan(settings_.login);
  int userCode = 0;
  for (const FtpLoginCommand& step : plan.commands) {
    const bool isUser = step.command == "USER";
    const bool isPass = step.command == "PASS";
    // A USER answered with 230 has already logged in, so PASS is skipped.
    if (isPass && userCode == 230) continue;  // the password was not asked for
    Reply reply;
    if (!Command(step.command, step.argument, reply)) return false;
    bool accepted;
    if (isUser)
      accepted = reply.code == 230 || reply.code == 331;
    else if (isPass)
      accepted = reply.code == 230 || reply.code == 202;
    else
      accepted = reply.code / 100 == 2 || reply.code / 100 == 3;
    if (!accepted) return Fail(reply.text);
    // userCode follows the most recent USER step, which matters when the plan holds more than one.
    if (isUser) userCode = reply.code;
  }
  return true;
}

void FtpClient::Disconnect() {
  // The reason of a failed run stays for the caller to show.
  BusyGuard guard(*this, true);
  if (guard.Entered() && IsConnected()) {
    Status("Disconnecting.");
    const int readTimeout = settings_.readTimeoutMs;
    // QUIT's reply is awaited for at most 2000 ms. The setting is restored afterwards, and Close
    // runs whatever the reply was.
    settings_.readTimeoutMs = std::min(readTimeout, kQuitTimeoutMs);
    Reply reply;
    Command("QUIT", "", reply);
    settings_.readTimeoutMs = readTimeout;
  }
  Close();
}

bool FtpClient::CurrentDir(std::string& path) {
  BusyGuard guard(*this);
  if (!guard.Ready()) return false;
  Reply reply;
  if (!Command("PWD", "", reply)) return false;
  // Only 257 carries the folder; any other code is a refusal.
  if (reply.code != 257) return Refused(reply);
  if (ParseFolderReply(reply.text, path)) return true;
  lastError_ = "No folder in the reply: " + reply.text;
  return false;
}

bool FtpClient::ChangeDir(const std::string& path) {
  BusyGuard guard(*this);
  return guard.Ready() && SimpleCommand("CWD", path);
}

bool FtpClient::MakeDir(const std::string& path) {
  BusyGuard guard(*this);
  return guard.Ready() && SimpleCommand("MKD", path);
}

bool FtpClient::Delete(const std::string& path) {
  BusyGuard guard(*this);
  return guard.Ready() && SimpleCommand("DELE", path);
}

bool FtpClient::Rename(const std::string& from, const std::string& to) {
  BusyGuard guard(*this);
  if (!guard.Ready()) return false;
  Reply reply;
  if (!Command("RNFR", from, reply)) return false;
  // RNTO is sent only after RNFR is answered with 350.
  if (reply.code != 350) return Refused(reply);
  return SimpleCommand("RNTO", to);
}

bool FtpClient::SetTransferType(FtpTransferType type) {
  BusyGuard guard(*this);
  if (!guard.Ready()) return false;
  // TYPE is skipped when the same type is already in force on this connection.
  if (typeKnown_ && type_ == type) return true;
  if (!SimpleCommand("TYPE", type == FtpTransferType::Ascii ? "A" : "I")) return false;
  // type_ changes only after a 2xx reply, so a refused TYPE leaves the old type recorded.
  type_ = type;
  typeKnown_ = true;
  return true;
}

}  // namespace platform
