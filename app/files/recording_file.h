#pragma once
// A recording of the pointer as the lesson received it, written in the
// headless player's script format as the run goes. It is written line by
// line into NAME.partial beside NAME, so that a crash or a power cut still
// leaves what was recorded, and renamed to NAME when the run ends. An
// existing file is never overwritten.
//
// It holds whole lines only. When a write fails (a full disk, a file size
// limit), or the lesson goes on past the latest time a recording may name
// (session/script.h), the file goes back to its last whole line, gets its
// close line if that still fits, and is named NAME there and then; the lesson
// goes on unrecorded. An abrupt ending (app/files/abrupt_end.h) closes it the
// same way.
//
// While it is open, the file holds a lock (flock) on NAME.partial: a
// NAME.partial with no lock held was left by a run that cannot close it any
// more (killed, or its machine went down), and the next run may close it
// (app/files/left_sessions.h).
//
// It is the sink (recording/session_sink.h) of one session, its own, which
// its name stands for.
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/files/abrupt_end.h"
#include "recording/header.h"
#include "recording/session_sink.h"
#include "runtime/input_recorder.h"

namespace app {

class RecordingFile final : public runtime::InputRecorder, public recording::SessionSink, private AbruptEndCleanup {
 public:
  // Told once, when the recording stopped: what happened (naming the file),
  // and why in a few words (the write's error, or the length).
  using StopListener = std::function<void(const std::string& message, const std::string& why)>;

  // Starts NAME.partial with `header`; nullptr, with the reason in `error`,
  // if NAME or NAME.partial exists already or the folder cannot take the file.
  static std::unique_ptr<RecordingFile> create(const std::string& name, const recording::RecordingHeader& header,
                                               std::string& error);
  ~RecordingFile() override;

  void pointerPushed(runtime::Micros at, const runtime::PointerState& state) override;
  void ended(runtime::Micros closeAt) override;

  void onStop(StopListener listener) { onStop_ = std::move(listener); }
  bool stopped() const { return stopped_; }
  // Puts the recording under its name. Returns what went wrong, or "" (also
  // after a stop, which was told then).
  std::string finish();
  const std::string& name() const { return name_; }

 private:
  RecordingFile(std::string name, int fd);
  std::uint64_t held(std::string_view) const override { return std::uint64_t(whole_); }
  bool add(std::string_view, std::string_view bytes) override;
  // Writes a line; at a failure, stops with a close at `at`.
  void writeLine(const std::string& line, runtime::Micros at);
  // Stops the recording, closed at `at`; whether it got its name.
  bool stopAt(runtime::Micros at);
  // The name the recording is kept under after a stop.
  std::string keptName(bool named) const;
  // Back to the last whole line, closed and named; false if the name was
  // taken meanwhile (it stays NAME.partial). Only system calls.
  bool closeAsItStands() noexcept;
  void cleanUpAbruptly() noexcept override;

  std::string name_;
  std::string partial_;
  int fd_;
  std::atomic<off_t> whole_{0};  // bytes of whole lines written
  int writeError_ = 0;           // errno of the last write that failed
  bool recordedAny_ = false;
  bool stopped_ = false;
  StopListener onStop_;
  std::string namedNote_, keptNote_;  // what an abrupt ending says of it
};

}  // namespace app
