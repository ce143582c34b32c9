#include "app/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/write_all.h"
#include "session/message_escape.h"
#include "session/script.h"

namespace app {

namespace {


// Renames without replacing a file that appeared meanwhile. Where the file
// system (or the C library: Emscripten's has no renameat2) cannot refuse to
// replace in the rename itself, a hard link does it.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::create(const std::string& name, const session::RecordingHeader& header,
                                                     std::string& error) {
  const std::string shownName = session::escapedForMessage(name);
  struct stat existing;
  if (::lstat(name.c_str(), &existing) == 0) {
    error = "the recording " + shownName + " exists already; choose another name (recordings are never overwritten)";
    return nullptr;
  }
  const std::string partial = name + ".partial";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == EEXIST ? shownName + ".partial exists already (a recording that did not end?); move it away first"
                            : "cannot write the recording " + shownName + ".partial (" + std::strerror(errno) + ")";
    return nullptr;
  }
  std::unique_ptr<RecordingFile> file(new RecordingFile(name, fd));
  file->writeLine(session::formatRecordingHeader(header));
  return file;
}

// A run that never started (the window did not open) leaves no file behind.
RecordingFile::~RecordingFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (!recordedAny_) ::unlink(partialName().c_str());
}

void RecordingFile::pointerPushed(runtime::Micros at, const runtime::PointerState& state) {
  recordedAny_ = true;
  writeLine(session::formatScriptLine({at, state}) + '\n');
}

void RecordingFile::ended(runtime::Micros closeAt) {
  recordedAny_ = true;
  writeLine(session::formatScriptClose(closeAt) + '\n');
}

// Straight to the file, so each line is out of the process once written.
void RecordingFile::writeLine(const std::string& line) {
  if (!writeError_) writeError_ = writeAll(fd_, line.data(), line.size());
}

std::string RecordingFile::finish() {
  if (!writeError_ && ::fsync(fd_) != 0) writeError_ = errno;
  if (::close(fd_) != 0 && !writeError_) writeError_ = errno;
  fd_ = -1;
  const std::string shownName = session::escapedForMessage(name_);
  if (writeError_)
    return "cannot write the recording " + shownName + ".partial (" + std::strerror(writeError_) +
           "); what was written is kept there";
  if (const int error = renameNoReplace(partialName(), name_))
    return "cannot name the recording " + shownName + " (" + std::strerror(error) + "); it is kept in " + shownName +
           ".partial";
  return "";
}

}  // namespace app
