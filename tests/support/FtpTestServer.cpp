/*
 * Starts and stops the servers the FTP tests connect to. ServerProcess spawns a Python script with
 * its stdout and stdin on pipes, takes the port from the script's first output line, and holds the
 * stdin write end open as a lifeline until Stop. VsftpdServer writes a configuration file into a
 * temporary folder, spawns vsftpd in a process group of its own and polls the port with connects
 * until it accepts, trying another free port when a start fails. Both kill and reap their child
 * when stopped or destroyed.
 */
#include "tests/support/FtpTestServer.h"

#include <arpa/inet.h>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so each server inherits this process's environment.
extern char** environ;

namespace ftptest {

namespace {

// Bounds each poll for the script's port line, and the whole wait, in 20 ms steps, for vsftpd to
// accept a connection.
constexpr int kStartTimeoutMs = 10000;

// Reads the first line of fd within the time-out.
std::string ReadFirstLine(int fd) {
  // Collects reads until a newline arrives; each poll may wait the full time-out. A time-out, end
  // of file or read error returns what came so far, possibly nothing.
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
    char buf[64];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  return line;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& script, const std::vector<std::string>& args) {
  int out[2];
  int in[2];
  // O_CLOEXEC keeps these ends out of other children; the dup2 actions still give the spawned
  // server its own copies as stdout and stdin, which do not carry the flag.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (pipe2(in, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    throw std::runtime_error("pipe failed");
  }
  // python -u keeps the script's output unbuffered, so the port line reaches the pipe at once
  // instead of waiting in a buffer.
  std::vector<std::string> argv = {QUILLMARSH_PYTHON, "-u",
                                   std::string(QUILLMARSH_FTP_SCRIPTS) + "/" + script};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // Each pointer refers into argv's strings, so argv must stay alive and unchanged until the spawn
  // has run.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The server ends when its stdin closes, so it cannot outlive this process.
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  const int rc = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends here; with out[1] closed, a child that exits gives
  // ReadFirstLine end of file instead of a wait until the time-out.
  close(out[1]);
  close(in[0]);
  // Stored before the error check, so Stop closes it on every path, including the failed spawn.
  lifeline_ = in[1];
  if (rc != 0) {
    close(out[0]);
    pid_ = -1;
    Stop();
    throw std::runtime_error("cannot start " + script);
  }
  const std::string line = ReadFirstLine(out[0]);
  close(out[0]);
  const char* end = line.data() + line.size();
  // from_chars reads the leading digits and stops at the newline: "2121\n" gives 2121, while an
  // empty or non-numeric line fails and counts as no port.
  if (std::from_chars(line.data(), end, port_).ec != std::errc()) port_ = 0;
  if (port_ <= 0) {
    Stop();
    throw std::runtime_error(script + " did not report its port");
  }
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Stop() {
  if (lifeline_ >= 0) close(lifeline_);
  lifeline_ = -1;
  if (pid_ <= 0) return;
  // SIGKILL and the blocking waitpid reap the child so no zombie remains; pid_ set to -1 makes any
  // later Stop return early.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// The lambda builds the argument list before the base constructor runs: --home and home first,
// then extra in order, so {"--refuse", "MKD"} gives --home home --refuse MKD.
RealServer::RealServer(const std::string& home, const std::vector<std::string>& extra)
    : ServerProcess("ftp_server.py", [&] {
        std::vector<std::string> args = {"--home", home};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
      }()) {}

namespace {

// A port of 127.0.0.1 that nothing listened on a moment ago.
int FreePort() {
  // Binding port 0 lets the kernel pick a free port, which getsockname reads back; closing frees
  // it again, so another process may take it before vsftpd binds it. Returns 0 when no socket
  // could be bound.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
    port = ntohs(sa.sin_port);
  close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(static_cast<uint16_t>(port));
  // A completed connect on loopback shows that a listener is up; the connection is closed at once.
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
  close(fd);
  return ok;
}

// listen=YES with background=NO keeps vsftpd in the foreground as the spawned process, so its pid
// stays the one to kill and reap; secure_chroot_dir points at the empty folder that Start creates.
std::string VsftpdConfig(const std::string& root, const std::string& empty, int port) {
  return "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" +
         std::to_string(port) +
         "\nbackground=NO\n"
         "anonymous_enable=YES\nno_anon_password=YES\nlocal_enable=NO\nanon_root=" + root +
         "\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
         "anon_other_write_enable=YES\nanon_world_readable_only=NO\nanon_umask=022\n"
         "ascii_upload_enable=YES\nascii_download_enable=YES\n"
         "pasv_enable=YES\npasv_address=127.0.0.1\nconnect_from_port_20=NO\n"
         "secure_chroot_dir=" + empty +
         "\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
         "xferlog_enable=NO\nsyslog_enable=NO\nvsftpd_log_file=/dev/null\n";
}

}  // namespace

VsftpdServer::VsftpdServer(const std::string& root) : root_(root) {
  // Each failed precondition leaves pid_ at -1 and a reason in problem_, so Started() returns
  // false.
  if (geteuid() != 0) {
    problem_ = "vsftpd needs to be started as root";
    return;
  }
  if (access(QUILLMARSH_VSFTPD, X_OK) != 0) {
    problem_ = std::string(QUILLMARSH_VSFTPD) + " is not installed";
    return;
  }
  // mkdtemp replaces the XXXXXX in dir in place, so afterwards dir holds the created folder's
  // name.
  char dir[] = "/tmp/qm-vsftpd-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    problem_ = "no folder for its configuration";
    return;
  }
  configDir_ = dir;
  // A port taken between the look and the start is tried again.
  for (int tries = 0; tries < 5 && !Start(FreePort()); ++tries) {
  }
}

VsftpdServer::~VsftpdServer() {
  Stop();
  // configDir_ is empty only when no folder was made; the configuration file goes first because
  // rmdir removes only empty folders.
  if (!configDir_.empty()) {
    std::remove((configDir_ + "/vsftpd.conf").c_str());
    rmdir((configDir_ + "/empty").c_str());
    rmdir(configDir_.c_str());
  }
}

bool VsftpdServer::Start(int port) {
  const std::string empty = configDir_ + "/empty";
  const std::string config = configDir_ + "/vsftpd.conf";
  // A failure because the folder exists from an earlier try does no harm.
  mkdir(empty.c_str(), 0755);
  chmod(root_.c_str(), 0755);
  {
    std::ofstream out(config);
    out << VsftpdConfig(root_, empty, port);
  }
  std::vector<std::string> argv = {QUILLMARSH_VSFTPD, config};
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A group of its own: the sessions it forks go with it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group id 0 makes the child's own pid its group id, which the negative pid in Stop relies on.
  posix_spawnattr_setpgroup(&attr, 0);
  const int rc = posix_spawn(&pid_, raw[0], nullptr, &attr, raw.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    pid_ = -1;
    problem_ = "cannot start vsftpd";
    return false;
  }
  // Polls every 20 ms up to kStartTimeoutMs, so at most 500 tries; a child that exits meanwhile is
  // reaped through WNOHANG and reported instead of waiting out the time.
  for (int waited = 0; waited < kStartTimeoutMs; waited += 20) {
    if (Accepts(port)) {
      port_ = port;
      return true;
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      problem_ = "vsftpd ended at start";
      return false;
    }
    usleep(20000);
  }
  // Neither listening nor ended: the group is killed before the constructor tries another port.
  Stop();
  problem_ = "vsftpd did not listen";
  return false;
}

void VsftpdServer::Stop() {
  if (pid_ <= 0) return;
  // A negative pid signals the whole process group, reaching the session processes vsftpd forks as
  // well as the listener.
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

platform::FtpClientSettings VsftpdServer::Settings() const {
  platform::FtpClientSettings settings = LocalSettings(port_);
  settings.login.user = "anonymous";
  settings.login.password = "tester@example.org";
  return settings;
}

void VsftpdServer::MakeWritable(const std::string& folder) const {
  const std::string path = root_ + "/" + folder;
  std::filesystem::create_directories(path);
  // Mode 0777 lets the server's anonymous user write below root, which itself stays 0755.
  chmod(path.c_str(), 0777);
}

platform::FtpClientSettings LocalSettings(int port) {
  platform::FtpClientSettings settings;
  settings.login.host = "127.0.0.1";
  settings.login.port = port;
  settings.login.user = "tester";
  settings.login.password = "secret";
  settings.connectTimeoutMs = 5000;
  settings.readTimeoutMs = 5000;
  return settings;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace ftptest
