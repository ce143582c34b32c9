#pragma once
// The headless player's input, and the format of recordings: one line per
// change of the pointer, `MS X Y BUTTONS`, or `MS close`. MS is the lesson
// clock in ms, never decreasing, with up to three decimals (the clock ticks
// in µs); X and Y are the raw readings of the pointer (Y in units of 1/1.09);
// BUTTONS has bit 1 for button 0 and bit 2 for button 1. `#` starts a
// comment, and a UTF-8 byte order mark at the start is skipped. Without
// `close` the window closes 1000 ms after the last line.
//
// A script is read as a stream: memory stays the same whatever its length. A
// line longer than any good one (a file of zeros, a file with no newline) is
// a fault as soon as its first kLongestScriptLine bytes are in.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock.h"
#include "runtime/pointer.h"

namespace session {

struct ScriptStep {
  runtime::Micros at;
  runtime::PointerState pointer;
};

// The latest MS a script may name, in whole ms: 12 hours, longer than any
// lesson. A file that names a later time is not a recording (and would cost
// days of replay); a session that runs on past it is recorded up to there.
inline constexpr long long kLatestScriptMs = 12 * 3600 * 1000;
inline constexpr runtime::Micros kLatestScriptTime = kLatestScriptMs * 1000;
// The most bytes a line may hold before its newline: more than any line of a
// recording (the longest, its header's pupil, is under 220) or of a script
// written by hand.
inline constexpr std::size_t kLongestScriptLine = 512;
// How long the window stays open after the last line when no `close` ends it.
inline constexpr runtime::Micros kCloseAfterLastLine = 1'000'000;

// The shortest exact form of a lesson time in ms: "1234", "1234.5", "1234.125".
std::string formatScriptTime(runtime::Micros at);
// One script line, without its newline: "1234.125 300 311 1".
std::string formatScriptLine(const ScriptStep& step);
// "1234.125 close". A run that ended past the latest time closes at it.
std::string formatScriptClose(runtime::Micros at);
// Whether a line holds more than spaces before any comment: a step, the
// close, or a fault; not a blank or comment line.
bool holdsMoreThanComment(std::string_view line);

// Where a script's bytes come from.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // Fills `into` with up to `size` bytes; returns how many, 0 at the end, or
  // -1 after a read error, which error() then describes.
  virtual long read(char* into, std::size_t size) = 0;
  virtual std::string error() const = 0;
};

// A script held in memory.
class TextSource : public ScriptSource {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  long read(char* into, std::size_t size) override;
  std::string error() const override { return {}; }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// Reads a script's lines one at a time and checks each as it goes.
class ScriptReader {
 public:
  // `name` starts each message ("NAME:LINE: what is wrong"), escaped as
  // any file name in a message is.
  ScriptReader(ScriptSource& source, std::string_view name);
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // Reads the next step; nothing at the end of the script or at the first
  // fault.
  std::optional<ScriptStep> readStep();
  // Empty while the script is good; else "NAME:LINE: what is wrong", or what
  // the source could not read.
  const std::string& error() const { return error_; }
  // When the window closes; known once readStep() has returned nothing.
  runtime::Micros closeAt() const { return closeAt_; }

 private:
  // Longer words are never good, and a message quotes only this much of one.
  static constexpr std::size_t kKeptWordBytes = 32;
  struct Word {
    char kept[kKeptWordBytes];
    std::size_t length = 0;
    std::string_view text() const { return {kept, std::min(length, kKeptWordBytes)}; }
    bool whole() const { return length <= kKeptWordBytes; }
  };
  // Reads the next line's first words; false at the end of the script, or
  // at a line too long to be good.
  bool readLine();
  void skipByteOrderMark();
  // Reads more of the source into the buffer after bufferEnd_; false at the
  // end of the script or after a read error.
  bool readMore();
  int readByte();
  // Judges the line just read: a step, `close`, or a fault.
  std::optional<ScriptStep> judgeLine();
  void fault(const std::string& what);
  void notARecording();

  ScriptSource& source_;
  std::string name_;
  char buffer_[1 << 16];
  std::size_t bufferPos_ = 0, bufferEnd_ = 0;
  bool started_ = false;
  bool atEnd_ = false;
  Word words_[4];  // as many as a good line has; more are only counted
  std::size_t wordCount_ = 0;
  long long lineNumber_ = 0;
  runtime::Micros last_ = 0;
  bool closed_ = false;
  bool finished_ = false;
  runtime::Micros closeAt_ = kCloseAfterLastLine;
  std::string error_;
};

// A whole script in memory, read at once (tests, tools).
struct Script {
  std::vector<ScriptStep> steps;
  runtime::Micros closeAt = kCloseAfterLastLine;
};
struct ParsedScript {
  Script script;
  std::string error;  // "NAME:LINE: what is wrong", empty when the script is good
};
ParsedScript parseScript(std::string_view text, std::string_view name);

}  // namespace session
