#include "platform/headless/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "session/message_escape.h"

namespace platform {

std::unique_ptr<ScriptFile> ScriptFile::open(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the script " + session::escapedForMessage(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<ScriptFile> file(new ScriptFile(path, fd));
  if (::lseek(fd, 0, SEEK_CUR) < 0) {
    // Not seekable: keep what is read in a file of its own for the second reading.
    std::FILE* copy = std::tmpfile();
    if (!copy || (file->copy_ = ::dup(fileno(copy))) < 0) {
      error = "cannot keep a copy of the script " + path + ": " + std::strerror(errno);
      if (copy) std::fclose(copy);
      return nullptr;
    }
    std::fclose(copy);
  }
  return file;
}

ScriptFile::~ScriptFile() {
  ::close(fd_);
  if (copy_ >= 0) ::close(copy_);
}

bool ScriptFile::fail(const std::string& what) {
  error_ = what + " " + session::escapedForMessage(path_) + ": " + std::strerror(errno);
  return false;
}

long ScriptFile::read(char* into, std::size_t size) {
  ssize_t n;
  do n = ::read(fd_, into, size);
  while (n < 0 && errno == EINTR);
  // A folder, /proc/self/mem, a failing disk: an error, never an empty script.
  if (n < 0) return fail("cannot read the script"), -1;
  for (ssize_t done = 0; copy_ >= 0 && done < n;) {
    const ssize_t w = ::write(copy_, into + done, std::size_t(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return fail("cannot keep a copy of the script"), -1;
    done += w;
  }
  return long(n);
}

bool ScriptFile::rewind() {
  if (copy_ >= 0) {
    ::close(fd_);
    fd_ = copy_;
    copy_ = -1;
  }
  if (::lseek(fd_, 0, SEEK_SET) < 0) return fail("cannot read the script again");
  return true;
}

}  // namespace platform
