#include "app/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>

#include "app/files/write_all.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {

namespace fs = std::filesystem;

// A stream buffer over a file descriptor that remembers the first failed
// write, so that commit() can tell.
class OutputFile::FdBuffer : public std::streambuf {
 public:
  explicit FdBuffer(int fd) : fd_(fd) { setp(data_, data_ + sizeof data_); }
  ~FdBuffer() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // Writes out what is buffered and closes; 0, or the errno of the failure.
  int finish() {
    flush();
    if (fd_ >= 0 && ::close(fd_) != 0 && !error_) error_ = errno;
    fd_ = -1;
    return error_;
  }
  int fd() const { return fd_; }

 protected:
  int_type overflow(int_type c) override {
    if (!flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return flush() ? 0 : -1; }

 private:
  bool flush() {
    if (!error_) error_ = writeAll(fd_, pbase(), std::size_t(pptr() - pbase()));
    setp(data_, data_ + sizeof data_);
    return !error_;
  }

  int fd_;
  int error_ = 0;
  char data_[1 << 16];
};

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
  withdrawFromAbruptEnd(this);
  stream_.reset();
  buffer_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::string OutputFile::open(const std::string& path) {
  discard();
  path_ = path;
  const std::string shownPath = session::escapedForMessage(path);
  auto failure = [&](const std::string& what) { return messages::filled(_("cannot write {0}: {1}"), {shownPath, what}); };
  struct stat target;
  const bool exists = ::stat(path.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) return failure(_("it is a folder"));
  int fd;
  if (exists && !S_ISREG(target.st_mode)) {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failure(std::strerror(errno));
  } else {
    // The same folder, so that the rename cannot cross file systems; a name
    // of our own, so that nothing else is touched.
    const fs::path target_path(path);
    const fs::path folder = target_path.has_parent_path() ? target_path.parent_path() : fs::path(".");
    if (exists && ::access(path.c_str(), W_OK) != 0) return failure(std::strerror(errno));
    for (unsigned attempt = 0;; ++attempt) {
      std::string name = ".";
      name += target_path.filename().string();
      name += '.';
      name += std::to_string(::getpid());
      name += '.';
      name += std::to_string(attempt);
      name += ".tmp";
      temporary_ = (folder / name).string();
      // A file that replaces another starts closed to all but its owner and
      // then takes the old one's permissions (should that fail, it stays
      // closed), so they never widen; a new one follows the umask.
      fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
      if (fd >= 0 || errno != EEXIST || attempt == 100) break;
    }
    if (fd >= 0 && exists) ::fchmod(fd, target.st_mode & 07777);
    if (fd < 0) {
      const int why = errno;
      temporary_.clear();
      std::error_code ignored;
      const std::string shownFolder = session::escapedForMessage(folder.string());
      if (why == ENOENT && !fs::is_directory(folder, ignored))
        return failure(messages::filled(_("the folder {0} does not exist"), {shownFolder}));
      // A folder such as /proc says ENOENT for any new name.
      if (why == ENOENT) return failure(messages::filled(_("the folder {0} takes no new files"), {shownFolder}));
      return failure(std::strerror(why));
    }
  }
  buffer_ = std::make_unique<FdBuffer>(fd);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
  if (!temporary_.empty()) {
    notWrittenNote_ = messages::fromProgram(messages::filled(_("{0} is not written"), {shownPath})) + "\n";
    cleanUpOnAbruptEnd(this);
  }
  return {};
}

void OutputFile::cleanUpAbruptly() noexcept {
  ::unlink(temporary_.c_str());
  sayOnAbruptEnd(notWrittenNote_);
}

std::string OutputFile::commit() {
  auto failure = [&](const std::string& what) {
    return messages::filled(_("cannot write {0}: {1}"), {session::escapedForMessage(path_), what});
  };
  if (!buffer_) return failure(_("it was not opened"));
  const SignalsHeld held;
  const bool written = bool(stream_->flush());
  int error = 0;
  // On the disk before it takes the old file's place: a crash then leaves
  // the old file or the new one, whole.
  if (written && !temporary_.empty() && ::fsync(buffer_->fd()) != 0 && errno != EINVAL) error = errno;
  if (const int e = buffer_->finish(); e) error = e;
  if (written && !error && !temporary_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  discard();
  if (error) return failure(std::strerror(error));
  if (!written) return failure(_("the output is not complete"));
  return {};
}

namespace {

// The path with its links and ".." resolved, as far as it exists.
fs::path resolved(const std::string& path) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(path, ignored);
  const fs::path canonical = fs::weakly_canonical(absolute, ignored);
  return canonical.empty() ? absolute.lexically_normal() : canonical;
}

}  // namespace

std::string findSameFile(const std::vector<std::pair<std::string, std::string>>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      const auto& [roleA, a] = files[i];
      const auto& [roleB, b] = files[j];
      struct stat sa, sb;
      const bool sameInode = ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
                             sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
      if (sameInode || resolved(a) == resolved(b))
        return messages::filled(_("{0} and {1} name the same file ({2})"), {roleA, roleB, session::escapedForMessage(b)});
    }
  }
  return {};
}

std::string makeOutputFolder(const std::string& dir) {
  std::error_code made;
  fs::create_directories(dir, made);
  if (!made) return {};
  return messages::filled(_("cannot make the folder {0} ({1})"), {session::escapedForMessage(dir), made.message()});
}

}  // namespace app
