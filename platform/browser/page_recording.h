#pragma once
// Recordings that the page holds as bytes: a file the user chose or dropped
// on it. The lesson reads them as a stream, a piece at a time, so a
// recording of any length costs the lesson's memory no more than its
// reader's buffer.
#include <optional>
#include <string>

#include "recording/whole_check.h"

namespace platform {

// The page holds two: the one offered last, not yet judged, and the one
// being played.
enum class PageRecordingSlot { kOffered, kPlaying };

class PageRecordingSource final : public recording::RewindableSource {
 public:
  explicit PageRecordingSource(PageRecordingSlot slot) : slot_(slot) {}
  long read(char* into, std::size_t size) override;
  // Why the page could not read the file.
  std::string error() const override;
  bool rewind() override {
    offset_ = 0;
    return true;
  }

 private:
  PageRecordingSlot slot_;
  double offset_ = 0;  // a JavaScript number, as the page counts bytes
};

// A recording the page holds that was found good: its file's name, and what
// its check found.
struct OfferedRecording {
  std::string name;
  recording::CheckedRecording checked;
};

// Reads the offered recording whole, as its player will: the recording if
// it is good, else nothing and `error` says why ("NAME:LINE: what is wrong").
std::optional<OfferedRecording> checkOfferedRecording(std::string& error);

}  // namespace platform
