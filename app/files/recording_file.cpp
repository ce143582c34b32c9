#include "app/files/recording_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/files/rename_no_replace.h"
#include "app/files/write_all.h"
#include "messages/messages.h"
#include "session/message_escape.h"
#include "session/script.h"

namespace app {

RecordingFile::RecordingFile(std::string name, int fd)
    : name_(std::move(name)), partial_(name_ + ".partial"), fd_(fd) {
  const std::string shown = session::escapedForMessage(name_);
  // Made now: the ending that says them may come in a signal handler.
  const std::string_view closed = _("the recording is closed as it stood, in {0}");
  namedNote_ = messages::fromProgram(messages::filled(closed, {shown})) + "\n";
  keptNote_ = messages::fromProgram(messages::filled(closed, {shown + ".partial"})) + "\n";
}

std::unique_ptr<RecordingFile> RecordingFile::create(const std::string& name, const recording::RecordingHeader& header,
                                                     std::string& error) {
  const std::string shownName = session::escapedForMessage(name);
  struct stat existing;
  if (::lstat(name.c_str(), &existing) == 0) {
    error = messages::filled(_("the recording {0} exists already; choose another name (recordings are never "
                               "overwritten)"),
                             {shownName});
    return nullptr;
  }
  const std::string partial = name + ".partial";
  // Not through a link, even one that points nowhere.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == EEXIST
                ? messages::filled(_("{0} exists already (a recording that did not end?); move it away first"),
                                   {shownName + ".partial"})
                : messages::filled(_("cannot write the recording {0} ({1})"),
                                   {shownName + ".partial", std::strerror(errno)});
    return nullptr;
  }
  // Held before the first byte, so that a file with bytes and no lock is
  // one whose run is over (a run that closes what others left lets go of an
  // empty one at once). Where the file system has no locks, nothing closes
  // the file but its own run.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Until it records a line, the file goes with the object.
  std::unique_ptr<RecordingFile> file(new RecordingFile(name, fd));
  if (file->append(name, 0, recording::formatRecordingHeader(header)) != Appended::kAppended) {
    error = messages::filled(_("cannot write the recording {0} ({1})"),
                             {shownName + ".partial", std::strerror(file->writeError_)});
    return nullptr;
  }
  cleanUpOnAbruptEnd(file.get());
  return file;
}

// A run that never started (the window did not open) leaves no file behind.
RecordingFile::~RecordingFile() {
  withdrawFromAbruptEnd(this);
  if (fd_ < 0) return;
  ::close(fd_);
  if (!recordedAny_) ::unlink(partial_.c_str());
}

void RecordingFile::pointerPushed(runtime::Micros at, const runtime::PointerState& state) {
  recordedAny_ = true;
  if (stopped_) return;
  if (at > session::kLatestScriptTime) {
    const bool named = stopAt(session::kLatestScriptTime);
    if (onStop_)
      onStop_(messages::filled(_("the recording stopped at 12 hours of lesson, the longest a recording holds; what "
                                 "was recorded until then is in {0}"),
                               {keptName(named)}),
              _("12 hours"));
    return;
  }
  writeLine(session::formatScriptLine({at, state}) + '\n', at);
}

void RecordingFile::ended(runtime::Micros closeAt) {
  recordedAny_ = true;
  writeLine(session::formatScriptClose(closeAt) + '\n', closeAt);
}

// Straight to the file, so each line is out of the process once written.
bool RecordingFile::add(std::string_view, std::string_view bytes) {
  writeError_ = writeAll(fd_, bytes.data(), bytes.size());
  if (writeError_) return false;
  whole_ += off_t(bytes.size());
  return true;
}

void RecordingFile::writeLine(const std::string& line, runtime::Micros at) {
  if (stopped_ || append(name_, std::uint64_t(whole_), line) != Appended::kFailed) return;
  const std::string why = std::strerror(writeError_);
  const bool named = stopAt(at);
  if (onStop_)
    onStop_(messages::filled(_("the recording stopped: cannot write {0} ({1}); what was recorded until then is in {2}"),
                             {session::escapedForMessage(partial_), why, keptName(named)}),
            why);
}

// The recording so far replays up to `at`, where it closes the run.
bool RecordingFile::stopAt(runtime::Micros at) {
  const SignalsHeld held;
  withdrawFromAbruptEnd(this);
  stopped_ = true;
  const std::string close = session::formatScriptClose(at) + '\n';
  if (::pwrite(fd_, close.data(), close.size(), whole_) == ssize_t(close.size())) whole_ += off_t(close.size());
  return closeAsItStands();
}

std::string RecordingFile::keptName(bool named) const { return session::escapedForMessage(named ? name_ : partial_); }

// Named while the lock is held, so that no other run takes the file for one
// left behind.
bool RecordingFile::closeAsItStands() noexcept {
  ::ftruncate(fd_, whole_);
  ::fsync(fd_);
  const bool named = renameNoReplace(partial_, name_) == 0;
  ::close(fd_);
  fd_ = -1;
  return named;
}

void RecordingFile::cleanUpAbruptly() noexcept {
  sayOnAbruptEnd(closeAsItStands() ? namedNote_ : keptNote_);
}

std::string RecordingFile::finish() {
  if (stopped_) return "";
  const SignalsHeld held;
  withdrawFromAbruptEnd(this);
  const std::string shownName = session::escapedForMessage(name_);
  // Named before the lock goes with the descriptor, as above.
  const int error = ::fsync(fd_) != 0 ? errno : 0;
  const int failed = error ? 0 : renameNoReplace(partial_, name_);
  const int closed = ::close(fd_) != 0 ? errno : 0;
  fd_ = -1;
  if (error || (!failed && closed))
    return messages::filled(_("cannot write the recording {0} ({1}); what was written is kept there"),
                            {keptName(!error), std::strerror(error ? error : closed)});
  if (failed)
    return messages::filled(_("cannot name the recording {0} ({1}); it is kept in {2}"),
                            {shownName, std::strerror(failed), shownName + ".partial"});
  return "";
}

}  // namespace app
