/*
 * Wraps a non-blocking IPv4 TCP descriptor for the FTP client. Connect, Listen and Accept set fd_.
 * Read, Write and WriteAll try the system call first and fall back to Wait only when it would
 * block. When a pump is given, Wait polls in slices of at most kPumpSliceMs and runs the pump
 * between slices. It checks the shared FtpInterrupt before and after each poll, so a stop or the
 * run's deadline ends any wait early. Close runs before each new descriptor is made and from the
 * destructor, so an object holds at most one descriptor.
 */
#include "platform/ftp/FtpSocket.h"

#include "platform/ftp/FtpPace.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

// How long one poll lasts between two runs of the caller's pump.
constexpr int kPumpSliceMs = 20;

// Converts the host-order fields to network order; sin_zero stays zero from the value
// initialisation.
sockaddr_in ToSockaddr(const FtpAddress& address) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address.ip);
  sa.sin_port = htons(address.port);
  return sa;
}

FtpAddress FromSockaddr(const sockaddr_in& sa) {
  return FtpAddress{ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
}

// SOCK_NONBLOCK makes connect, recv and send return at once, which is why every caller loops
// through Wait; on failure the result is negative and error holds the reason.
int NewSocket(std::string& error) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) error = std::string("Cannot create a socket: ") + std::strerror(errno);
  return fd;
}

}  // namespace

// Asks for IPv4 only and uses the first result; the port is not given to getaddrinfo but set on
// the result afterwards.
bool ResolveFtpHost(const std::string& host, uint16_t port, FtpAddress& address,
                    std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || found == nullptr) {
    error = "Cannot resolve host " + host + ": " + gai_strerror(rc);
    return false;
  }
  sockaddr_in sa{};
  // The copy is bounded by both sizes, so a shorter ai_addrlen is never read past, and it must
  // happen before freeaddrinfo releases the list.
  std::memcpy(&sa, found->ai_addr, std::min<size_t>(sizeof sa, found->ai_addrlen));
  freeaddrinfo(found);
  address = FromSockaddr(sa);
  address.port = port;
  return true;
}

std::string FtpAddressText(const FtpAddress& address) {
  const uint32_t ip = address.ip;
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." +
         std::to_string((ip >> 8) & 255) + "." + std::to_string(ip & 255);
}

FtpSocket::~FtpSocket() { Close(); }

// Stop is checked before the deadline, so a run that is both stopped and late reports kFtpStopped;
// a deadlineMs of 0 skips the deadline check.
bool FtpSocket::Interrupted(std::string& error) const {
  if (interrupt_ == nullptr) return false;
  if (interrupt_->stopped) {
    error = kFtpStopped;
    return true;
  }
  if (interrupt_->deadlineMs > 0 && FtpNowMs() >= interrupt_->deadlineMs) {
    error = kFtpPastDeadline;
    return true;
  }
  return false;
}

bool FtpSocket::Wait(short events, int timeoutMs, const FtpPump& pump,
                     std::string& error) const {
  // A negative time-out counts as zero, so the loop still polls once before reporting
  // kFtpTimedOut.
  int64_t deadline = FtpNowMs() + std::max(timeoutMs, 0);
  for (;;) {
    if (fd_ < 0) {
      error = "Not connected";
      return false;
    }
    if (Interrupted(error)) return false;
    // The run's deadline ends the wait on time, not a slice later.
    if (interrupt_ != nullptr && interrupt_->deadlineMs > 0)
      deadline = std::min(deadline, std::max(interrupt_->deadlineMs, FtpNowMs() + 1));
    const int64_t remaining = deadline - FtpNowMs();
    // Without a pump, one poll covers the whole remaining time; with one, a 1000 ms wait becomes
    // about 50 polls of 20 ms, with the pump running after each slice that ends with no events.
    const int slice = static_cast<int>(pump ? std::min<int64_t>(remaining, kPumpSliceMs)
                                            : remaining);
    pollfd p{fd_, events, 0};
    const int rc = poll(&p, 1, std::max(slice, 0));
    // Any returned event counts as ready, including POLLERR or POLLHUP; the caller's next system
    // call then reports the actual error.
    if (rc > 0) return true;
    // A signal interruption is treated like an empty slice: the interrupt and the deadline are
    // checked again and the loop goes on.
    if (rc < 0 && errno != EINTR) {
      error = std::string("Socket wait failed: ") + std::strerror(errno);
      return false;
    }
    if (Interrupted(error)) return false;
    if (FtpNowMs() >= deadline) {
      error = kFtpTimedOut;
      return false;
    }
    if (pump) pump();
  }
}

bool FtpSocket::Connect(const FtpAddress& address, int timeoutMs, const FtpPump& pump,
                        std::string& error) {
  // Releases any earlier descriptor first, so reusing the object never leaks one.
  Close();
  fd_ = NewSocket(error);
  if (fd_ < 0) return false;
  const sockaddr_in sa = ToSockaddr(address);
  // On a non-blocking socket connect normally fails with EINPROGRESS; an immediate success skips
  // the wait entirely.
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    if (errno != EINPROGRESS) {
      error = std::string("Cannot connect: ") + std::strerror(errno);
      Close();
      return false;
    }
    if (!Wait(POLLOUT, timeoutMs, pump, error)) {
      error = "Cannot connect: " + error;
      Close();
      return false;
    }
    int soError = 0;
    socklen_t len = sizeof soError;
    // Writability only shows that the attempt finished; SO_ERROR tells whether it succeeded, so a
    // refused connection is reported here rather than by connect.
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
      error = std::string("Cannot connect: ") + std::strerror(soError ? soError : errno);
      Close();
      return false;
    }
  }
  return true;
}

bool FtpSocket::Listen(uint32_t ip, std::string& error) {
  Close();
  fd_ = NewSocket(error);
  if (fd_ < 0) return false;
  // Port 0 lets the system pick a free port, which LocalAddress then reports; a backlog of 1 suits
  // the single connection awaited.
  const sockaddr_in sa = ToSockaddr(FtpAddress{ip, 0});
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || listen(fd_, 1) != 0) {
    error = std::string("Cannot listen: ") + std::strerror(errno);
    Close();
    return false;
  }
  return true;
}

bool FtpSocket::Accept(FtpSocket& connection, int timeoutMs, const FtpPump& pump,
                       std::string& error) {
  if (!Wait(POLLIN, timeoutMs, pump, error)) {
    error = "No data connection: " + error;
    return false;
  }
  // The accepted socket is made non-blocking and close-on-exec like the others, so its Read and
  // Write use the same wait loop; the listener stays open.
  const int fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    error = std::string("No data connection: ") + std::strerror(errno);
    return false;
  }
  // The old descriptor of connection is closed only once a new one is in hand, so a failed accept
  // leaves connection as it was.
  connection.Close();
  connection.fd_ = fd;
  return true;
}

int64_t FtpSocket::Read(char* buffer, size_t size, int timeoutMs, const FtpPump& pump,
                        std::string& error) {
  if (fd_ < 0) {
    error = "Not connected";
    return -1;
  }
  for (;;) {
    if (Interrupted(error)) return -1;
    const ssize_t n = recv(fd_, buffer, size, 0);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      error = std::string("Read failed: ") + std::strerror(errno);
      return -1;
    }
    if (!Wait(POLLIN, timeoutMs, pump, error)) return -1;
  }
}

int64_t FtpSocket::Write(const char* data, size_t size, int timeoutMs, const FtpPump& pump,
                         std::string& error) {
  if (fd_ < 0) {
    error = "Not connected";
    return -1;
  }
  for (;;) {
    if (Interrupted(error)) return -1;
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = send(fd_, data, size, MSG_NOSIGNAL);
    // A zero return without an error falls through to the wait like EAGAIN, so Write never returns
    // 0.
    if (n > 0) return n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      error = std::string("Write failed: ") + std::strerror(errno);
      return -1;
    }
    if (!Wait(POLLOUT, timeoutMs, pump, error)) return -1;
  }
}

bool FtpSocket::WriteAll(const char* data, size_t size, int timeoutMs, const FtpPump& pump,
                         std::string& error) {
  // Each Write may take only part of the data, so the pointer and size advance by the count taken;
  // timeoutMs applies to each wait, not to the whole call.
  while (size > 0) {
    const int64_t n = Write(data, size, timeoutMs, pump, error);
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void FtpSocket::Close() {
  if (fd_ < 0) return;
  // Shutting the write side first sends end-of-data to the peer before the descriptor is released;
  // setting fd_ to -1 makes a second Close do nothing.
  shutdown(fd_, SHUT_WR);
  close(fd_);
  fd_ = -1;
}

bool FtpSocket::LocalAddress(FtpAddress& address) const {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  // On a socket from Listen, getsockname reports the port the system chose; on a connected socket
  // it reports the local interface in use.
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return false;
  address = FromSockaddr(sa);
  return true;
}

bool FtpSocket::PeerAddress(FtpAddress& address) const {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return false;
  address = FromSockaddr(sa);
  return true;
}

}  // namespace platform
