// Servers for the FTP and window tests: helper processes on 127.0.0.1, each
// on a port the system picks, stopped when the object goes away.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/ftp/FtpClient.h"

namespace ftptest {

// A python3 script of tests/support run as a server. The script prints its
// port on its first output line; the constructor throws when none comes in
// time.
class ServerProcess {
 public:
  ServerProcess(const std::string& script, const std::vector<std::string>& args);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return port_; }
  // Ends the process and waits for it; harmless when done already.
  void Stop();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int lifeline_ = -1;  // the write end of the server's stdin
};

// The real FTP server (user "tester", password "secret") serving home.
// extra: more arguments of ftp_server.py ("--refuse", "MKD", ...).
class RealServer : public ServerProcess {
 public:
  explicit RealServer(const std::string& home, const std::vector<std::string>& extra = {});
};

// vsftpd run as a program of its own (listen=YES, background=NO) on a free
// port of 127.0.0.1 with a configuration file of its own, serving root to
// the anonymous user with every write allowed, ASCII transfers converted
// and passive data connections on 127.0.0.1. vsftpd drops to its "ftp" user and locks it into root, which
// it then wants to be no writable folder: root is made mode 0755, and a test
// makes the folders it publishes into writable (MakeWritable). It needs to
// be started as root; Problem() tells why it did not start otherwise.
class VsftpdServer {
 public:
  explicit VsftpdServer(const std::string& root);
  ~VsftpdServer();
  VsftpdServer(const VsftpdServer&) = delete;
  VsftpdServer& operator=(const VsftpdServer&) = delete;

  bool Started() const { return pid_ > 0; }
  const std::string& Problem() const { return problem_; }
  // Client settings for the anonymous login, with short time-outs.
  platform::FtpClientSettings Settings() const;
  // Makes a folder below root (made when missing) writable for the server.
  void MakeWritable(const std::string& folder) const;

 private:
  bool Start(int port);
  void Stop();

  std::string root_;
  std::string configDir_;
  std::string problem_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Client settings for a server on 127.0.0.1 with short time-outs.
platform::FtpClientSettings LocalSettings(int port);

// The lines of a text file; empty when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace ftptest
