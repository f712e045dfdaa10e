#include "platform/ResolvedPath.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Environment.h"

namespace platform {

namespace {

// A descriptor of the walk, closed when replaced or gone.
class Step {
 public:
  explicit Step(int fd) : fd_(fd) {}
  ~Step() {
    if (fd_ >= 0) close(fd_);
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
  int Get() const { return fd_; }
  // Moves on to name below the current entry, following a link as the
  // system does; false (and no move) when there is no such entry.
  bool Enter(const std::string& name) {
    const int next = openat(fd_, name.c_str(), O_PATH | O_CLOEXEC);
    if (next < 0) return false;
    close(fd_);
    fd_ = next;
    return true;
  }

 private:
  int fd_;
};

// The real path of what fd is open on, as the kernel names it; spelled
// instead is the same place by its path text, resolved by realpath where
// /proc is not mounted.
std::string RealPathOf(int fd, const std::string& spelled) {
  char buffer[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (n > 0 && buffer[0] == '/') return std::string(buffer, static_cast<size_t>(n));
  const std::unique_ptr<char, decltype(&free)> real(realpath(spelled.c_str(), nullptr), &free);
  return real ? std::string(real.get()) : spelled;
}

std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::string ResolvedPath(const std::string& path) {
  if (path.empty()) return std::string();
  std::string absolute = path;
  if (path[0] != '/') {
    const std::string current = CurrentDirectory();
    if (current.empty()) return std::string();
    absolute = current + "/" + path;
  }
  Step at(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (at.Get() < 0) return std::string();
  // What the walk has passed, as written, and what does not exist yet.
  std::string spelled = "/";
  std::vector<std::string> missing;
  for (const std::string& part : PartsOf(absolute)) {
    if (part == ".") continue;
    if (!missing.empty()) {
      if (part == "..")
        missing.pop_back();
      else
        missing.push_back(part);
    } else if (at.Enter(part)) {
      spelled += (spelled.back() == '/' ? "" : "/") + part;
    } else {
      // ".." of an existing folder always exists; a part that does not is
      // kept as written from here on.
      missing.push_back(part);
    }
  }
  std::string resolved = RealPathOf(at.Get(), spelled);
  for (const std::string& part : missing) resolved += (resolved.back() == '/' ? "" : "/") + part;
  return resolved;
}

}  // namespace platform
