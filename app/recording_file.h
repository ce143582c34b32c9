#pragma once
// A recording of the pointer as the lesson received it, written in the
// headless player's script format as the run goes. It is written line by
// line into NAME.partial beside NAME, so that a crash or a power cut still
// leaves what was recorded, and renamed to NAME when the run ends. An
// existing file is never overwritten.
#include <memory>
#include <string>

#include "runtime/input_recorder.h"
#include "session/recording_header.h"

namespace app {

class RecordingFile final : public runtime::InputRecorder {
 public:
  // Starts NAME.partial with `header`; nullptr, with the reason in `error`,
  // if NAME or NAME.partial exists already or the folder cannot take the file.
  static std::unique_ptr<RecordingFile> create(const std::string& name, const session::RecordingHeader& header,
                                               std::string& error);
  ~RecordingFile() override;

  void pointerPushed(runtime::Micros at, const runtime::PointerState& state) override;
  void ended(runtime::Micros closeAt) override;

  // Puts the recording under its name. Returns what went wrong, or "" (the
  // recording then stays in NAME.partial).
  std::string finish();
  const std::string& name() const { return name_; }

 private:
  RecordingFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
  std::string partialName() const { return name_ + ".partial"; }
  void writeLine(const std::string& line);

  std::string name_;
  int fd_;
  int writeError_ = 0;  // errno of the first write that failed
  bool recordedAny_ = false;
};

}  // namespace app
