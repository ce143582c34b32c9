/*
 * Reads a script through a POSIX file descriptor, held from opening to destruction. Bytes peeked
 * at are kept in a buffer that reading empties before it goes back to the descriptor, so peeking
 * loses nothing even on a pipe. Failures become a message naming the escaped path.
 */
#include "platform/headless/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace platform {

namespace {

std::string cannotRead(const std::string& path, const std::string& why) {
  return messages::filled(_("cannot read {0}: {1}"), {session::escapedForMessage(path), why});
}

}  // namespace

std::unique_ptr<ScriptFile> ScriptFile::open(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = cannotRead(path, std::strerror(errno));
    return nullptr;
  }
  // Moving by 0 bytes changes nothing but fails on a pipe, which tells whether the file can be
  // read twice.
  const bool rewindable = ::lseek(fd, 0, SEEK_CUR) >= 0;
  return std::unique_ptr<ScriptFile>(new ScriptFile(path, fd, rewindable));
}

std::unique_ptr<ScriptFile> ScriptFile::openRegular(const std::string& path, std::string& error) {
  // With O_NONBLOCK, opening a pipe that has no writer returns at once, so fstat() can turn it
  // down.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat what;
  if (fd < 0 || ::fstat(fd, &what) != 0) {
    error = cannotRead(path, std::strerror(errno));
  } else if (!S_ISREG(what.st_mode)) {
    error = cannotRead(path, S_ISDIR(what.st_mode) ? _("it is a folder")
                                                   : _("it is not a regular file (a pipe, a device)"));
  } else {
    return std::unique_ptr<ScriptFile>(new ScriptFile(path, fd, true));
  }
  if (fd >= 0) ::close(fd);
  return nullptr;
}

ScriptFile::~ScriptFile() { ::close(fd_); }

bool ScriptFile::fail(const std::string& what) {
  error_ = messages::filled(what, {session::escapedForMessage(path_), std::strerror(errno)});
  return false;
}

long ScriptFile::readFile(char* into, std::size_t size) {
  ssize_t n;
  do n = ::read(fd_, into, size);
  while (n < 0 && errno == EINTR);
  // A folder, /proc/self/mem, a failing disk: an error, never an empty script.
  if (n < 0) return fail(_("cannot read {0}: {1}")), -1;
  return long(n);
}

long ScriptFile::read(char* into, std::size_t size) {
  if (heldOut_ == held_.size()) return readFile(into, size);
  // With 64 bytes held and 60 handed out, a call for 4096 returns 4; the next one reads the
  // descriptor.
  const std::size_t n = std::min(size, held_.size() - heldOut_);
  std::memcpy(into, held_.data() + heldOut_, n);
  heldOut_ += n;
  return long(n);
}

const std::string& ScriptFile::peek(std::size_t size) {
  // A pipe may give fewer bytes than asked, hence the loop; it ends early at the end of input or
  // on an error.
  while (held_.size() < size) {
    const std::size_t had = held_.size();
    held_.resize(size);
    const long got = readFile(held_.data() + had, size - had);
    held_.resize(had + std::size_t(std::max(got, 0L)));
    if (got <= 0) break;
  }
  return held_;
}

bool ScriptFile::rewind() {
  // Bytes still held would otherwise be handed out once more ahead of the file's start.
  held_.clear();
  heldOut_ = 0;
  if (!rewindable_ || ::lseek(fd_, 0, SEEK_SET) < 0) return fail(_("cannot read {0} again: {1}"));
  return true;
}

}  // namespace platform
