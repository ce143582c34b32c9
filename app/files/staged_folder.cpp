#include "app/files/staged_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/files/write_all.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The folder with its links resolved, as far as it exists, and no separator at its end.
fs::path resolvedFolder(const std::string& dir) {
  std::error_code ignored;
  fs::path path = fs::weakly_canonical(fs::absolute(dir, ignored), ignored);
  if (path.empty()) path = fs::absolute(dir, ignored).lexically_normal();
  return path.has_filename() ? path : path.parent_path();
}

// The process `digits` names has ended (on this machine).
bool ended(std::string_view digits) {
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  return ::kill(pid_t(std::stol(std::string(digits))), 0) != 0 && errno == ESRCH;
}

// Hidden folders "PREFIX" + PID in `place` whose run has ended and whose lock
// no run holds, with the files in them.
void removeLeftFolders(const fs::path& place, const std::string& prefix) {
  std::error_code error;
  for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !ended(std::string_view(name).substr(prefix.size()))) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code inner;
      for (fs::directory_iterator file(it->path(), inner), last; !inner && file != last; file.increment(inner))
        if (file->symlink_status(inner).type() == fs::file_type::regular) ::unlink(file->path().c_str());
      ::rmdir(it->path().c_str());
    }
    ::close(fd);
  }
}

// ".NAME.PID.N.tmp", the temporary file of an output NAME that a run which
// wrote its files one by one left in the folder when it was killed.
void removeLeftTemporaries(const fs::path& folder, const std::vector<std::string>& names) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    for (const std::string& name : names) {
      const std::string prefix = "." + name + ".";
      if (!file.starts_with(prefix) || !file.ends_with(".tmp")) continue;
      const std::string_view rest = std::string_view(file).substr(prefix.size());
      if (ended(rest.substr(0, rest.find('.'))) && it->symlink_status(error).type() == fs::file_type::regular)
        ::unlink(it->path().c_str());
    }
  }
}

}  // namespace

StagedFolder::~StagedFolder() {
  withdrawFromAbruptEnd(this);
  discard();
}

std::string StagedFolder::open(const std::string& dir, const std::vector<std::string>& names) {
  dir_ = dir;
  names_ = names;
  const std::string shownDir = session::escapedForMessage(dir);
  auto failure = [&](const std::string& why) {
    return messages::filled(_("cannot make the folder {0} ({1})"), {shownDir, why});
  };
  const fs::path target = resolvedFolder(dir);
  std::error_code error;
  dirIsNew_ = !fs::exists(target, error);
  if (!dirIsNew_ && !fs::is_directory(target, error)) return failure(std::strerror(ENOTDIR));
  const fs::path place = dirIsNew_ ? target.parent_path() : target;
  if (fs::create_directories(place, error); error) return failure(error.message());
  // Appended, not added up: GCC 12 warns falsely of "." + a temporary string.
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += ".report-";
  // Beside the folder too when it is there: a killed run may have found it new.
  removeLeftFolders(target.parent_path(), prefix);
  if (!dirIsNew_) removeLeftFolders(target, prefix);
  if (!dirIsNew_) removeLeftTemporaries(target, names);
  const fs::path staging = place / (prefix + std::to_string(::getpid()));
  if (::mkdir(staging.c_str(), 0777) != 0) {
    if (dirIsNew_) return failure(std::strerror(errno));
    return messages::filled(_("cannot write into the folder {0} ({1})"), {shownDir, std::strerror(errno)});
  }
  staging_ = staging.string();
  lock_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ >= 0) ::flock(lock_, LOCK_EX);
  stagedPaths_.clear();
  for (const std::string& name : names) stagedPaths_.push_back((staging / name).string());
  notWrittenNote_ = messages::fromProgram(messages::filled(_("{0} is not written"), {shownDir})) + "\n";
  cleanUpOnAbruptEnd(this);
  return {};
}

std::string StagedFolder::write(const std::string& name, const std::string& bytes) {
  const std::string path = (fs::path(staging_) / name).string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int error = fd < 0 ? errno : writeAll(fd, bytes.data(), bytes.size());
  if (fd >= 0 && !error && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (fd >= 0 && ::close(fd) != 0 && !error) error = errno;
  if (!error) return {};
  return messages::filled(_("cannot write {0}: {1}"),
                          {session::escapedForMessage((fs::path(dir_) / name).string()), std::strerror(error)});
}

std::string StagedFolder::commit() {
  const SignalsHeld held;
  withdrawFromAbruptEnd(this);
  const fs::path target = resolvedFolder(dir_);
  // A folder that appeared meanwhile takes the files one by one, as one
  // that was there does.
  if (dirIsNew_ && std::rename(staging_.c_str(), target.c_str()) == 0) {
    staging_.clear();
    stagedPaths_.clear();
    return {};
  }
  for (const std::string& name : names_) {
    const std::string from = (fs::path(staging_) / name).string();
    const std::string to = (target / name).string();
    // A file it replaces keeps its permissions.
    struct stat old;
    if (::stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::chmod(from.c_str(), old.st_mode & 07777);
    if (std::rename(from.c_str(), to.c_str()) != 0)
      return messages::filled(_("cannot write {0}: {1}"),
                              {session::escapedForMessage((fs::path(dir_) / name).string()), std::strerror(errno)});
  }
  return {};
}

void StagedFolder::discard() noexcept {
  for (const std::string& path : stagedPaths_) ::unlink(path.c_str());
  if (!staging_.empty()) ::rmdir(staging_.c_str());
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}

void StagedFolder::cleanUpAbruptly() noexcept {
  discard();
  sayOnAbruptEnd(notWrittenNote_);
}

}  // namespace app
