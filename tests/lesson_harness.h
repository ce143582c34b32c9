#pragma once
// Runs the lesson, or single routines of it, on the headless player, and
// gives back what a test looks at: the trace, the screen, the exit code.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/trace.h"
#include "app/run/lesson_run.h"
#include "lesson/lesson.h"
#include "runtime/runtime.h"
#include "session/headless_player.h"
#include "session/script.h"
#include "tests/screen_colours.h"

namespace testing_support {

// The source of a script that must be good.
inline std::unique_ptr<session::ScriptSource> script(const std::string& text) {
  const session::ParsedScript parsed = session::parseScript(text, "test");
  if (!parsed.error.empty()) throw std::invalid_argument(parsed.error);
  return std::make_unique<session::TextSource>(text);
}

// A trace line without its clock column.
inline std::string withoutClock(const std::string& line) { return line.substr(line.find(' ') + 1); }

inline std::vector<std::string> traceLines(const std::string& trace, bool keepClock) {
  std::vector<std::string> out;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) out.push_back(keepClock ? line : withoutClock(line));
  return out;
}

struct Play {
  app::RunResult result;
  std::string trace;
  std::vector<std::string> lines() const { return traceLines(trace, true); }
  std::vector<std::string> operations() const { return traceLines(trace, false); }
};

// The whole program, from start to its end.
inline Play play(const std::string& scriptText) {
  session::HeadlessPlayer player(script(scriptText), "test");
  std::ostringstream trace;
  app::Trace log(trace);
  Play p{app::runLesson(player, &log), {}};
  p.trace = trace.str();
  return p;
}

// Routines of one lesson object, with its runtime current, so a test can set
// the state, call a routine and look at the state and the trace it leaves.
class Routines {
 public:
  explicit Routines(const std::string& scriptText = "")
      : player_(script(scriptText), "test"), log_(trace_), runtime_(player_, &log_) {}

  // Runs `body`; returns the exit code as the runtime gives it.
  int run(const std::function<void(lesson::Lesson&)>& body) {
    return runtime_.run([&] { body(lesson); });
  }
  // The trace written since the last call, without the clock column.
  std::vector<std::string> takeTrace() {
    const auto out = traceLines(trace_.str(), false);
    trace_.str("");
    return out;
  }
  runtime::Runtime& runtime() { return runtime_; }

  lesson::Lesson lesson;

 private:
  session::HeadlessPlayer player_;
  std::ostringstream trace_;
  app::Trace log_;
  runtime::Runtime runtime_;
};

// Whether two screens look the same to the user, text layer included.
inline bool sameScreen(const runtime::Screen& a, const runtime::Screen& b) {
  constexpr std::size_t kBytes = runtime::kScreenWidth * runtime::kScreenHeight * 3;
  std::vector<std::uint8_t> ra(kBytes), rb(kBytes);
  a.compose(std::span<std::uint8_t, kBytes>(ra));
  b.compose(std::span<std::uint8_t, kBytes>(rb));
  return ra == rb;
}

// Which palette colours the text of menu cell `item` (1 to 10) shows in.
inline std::vector<int> menuCellColours(const runtime::Screen& screen, int item) {
  return coloursIn(screen, 48 * (item - 1) + 1, 1, 48 * item, 16);
}

// The start of the lesson: init and set-up, as BAS_MAIN runs them.
inline void start(lesson::Lesson& l) {
  runtime::PbSetReadPtr(lesson::kItemLabels);
  l.initRoutine();
  l.setupRoutine();
}

}  // namespace testing_support
