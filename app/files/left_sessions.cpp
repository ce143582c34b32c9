#include "app/files/left_sessions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/files/rename_no_replace.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOpen = ".txt.partial";

// The length of the file's whole lines: up to its last newline, read from
// its end; -1 when it has none or cannot be read.
off_t wholeLength(int fd, off_t size) {
  char chunk[1 << 16];
  for (off_t end = size; end > 0;) {
    const off_t start = end > off_t(sizeof chunk) ? end - off_t(sizeof chunk) : 0;
    const ssize_t got = ::pread(fd, chunk, std::size_t(end - start), start);
    if (got != end - start) return -1;
    for (ssize_t i = got; i > 0; --i)
      if (chunk[i - 1] == '\n') return start + i;
    end = start;
  }
  return -1;
}

// The open file is the one at `path`, a regular file that holds bytes.
bool stillThere(int fd, const std::string& path) {
  struct stat open, there;
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
         open.st_dev == there.st_dev && open.st_ino == there.st_ino && open.st_size > 0;
}

// "" when the session at `path` is not one to close.
std::string closeIfLeft(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string told;
  struct stat open;
  // Its lock held, its run goes on; no lock at all here, nothing can tell.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillThere(fd, path) && ::fstat(fd, &open) == 0) {
    const off_t whole = wholeLength(fd, open.st_size);
    const std::string name = path.substr(0, path.size() - std::strlen(".partial"));
    const std::string shownPath = session::escapedForMessage(path);
    if (whole > 0 && (whole == open.st_size || ::ftruncate(fd, whole) == 0) && ::fsync(fd) == 0) {
      const int failed = renameNoReplace(path, name);
      told = failed ? messages::filled(_("{0} was left open by a run that ended abruptly, and cannot be named {1} "
                                         "({2})"),
                                       {shownPath, session::escapedForMessage(name), std::strerror(failed)})
                    : messages::filled(_("a session left open by a run that ended abruptly is closed as it stood, "
                                         "in {0}"),
                                       {session::escapedForMessage(name)});
    }
  }
  ::close(fd);
  return told;
}

}  // namespace

std::vector<std::string> closeLeftSessions(const std::string& folder) {
  std::vector<std::string> told;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string path = it->path().string();
    if (!path.ends_with(kOpen)) continue;
    if (std::string closed = closeIfLeft(path); !closed.empty()) told.push_back(std::move(closed));
  }
  return told;
}

}  // namespace app
