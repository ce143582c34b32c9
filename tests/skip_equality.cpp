/*
 * Runs a scripted lesson and turns what it did into text, so that two runs can be compared as
 * plain strings. The platform and the event listener write to one stream, which keeps frames,
 * beeps, events and pushes in the order they happened; the trace has its own. The listener also
 * fills the pupil's facts, from which the report row is made once the run has ended.
 */
#include "tests/skip_equality.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/class_report/facts_gathering.h"
#include "app/class_report/pupil_facts.h"
#include "app/class_report/report_row.h"
#include "app/files/trace.h"
#include "app/run/lesson_run.h"
#include "session/headless_player.h"
#include "session/script.h"

namespace skip_equality {
namespace {

using runtime::Micros;

// The headless player that keeps every frame a window would present and
// every beep; `skip` off, it offers no quiet time, so every pass runs.
class Watched final : public runtime::Platform {
 public:
  Watched(const std::string& script, bool skip)
      : player_(std::make_unique<session::TextSource>(script), "test"), skip_(skip) {}

  bool sync(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override {
    // A finished screen is written once per generation, however often it is synced, so extra
    // passes over an unchanged screen leave no mark.
    if (screen.finished() && screen.generation() != shownGeneration_) {
      shownGeneration_ = screen.generation();
      std::array<std::uint8_t, runtime::kScreenWidth * runtime::kScreenHeight * 3> rgb;
      screen.compose(rgb);
      // std::hash promises equal results only within one execution, so compare these lines between
      // runs of one process and don't store them as expected values.
      out << "frame " << now << ' ' << std::hash<std::string_view>{}({reinterpret_cast<char*>(rgb.data()), rgb.size()})
          << '\n';
    }
    return player_.sync(now, screen, pointer);
  }
  Micros quietUntil(Micros now) override { return skip_ ? player_.quietUntil(now) : now; }
  void beep() override { out << "beep\n"; }
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

  std::ostringstream out;

 private:
  session::HeadlessPlayer player_;
  bool skip_;
  // The highest value, so that a first finished screen of generation 0 still counts as new.
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
};

// Writes down every event and push, and hands them to the class report's
// gathering as well.
class Heard final : public lesson::LessonEvents, public runtime::InputRecorder {
 public:
  Heard(std::ostream& out, app::PupilFacts& facts) : out_(out), gathering_(facts) {}
  void verticesAt(lesson::Point a, lesson::Point b, lesson::Point c) override {
    out_ << "A " << a.x << ' ' << a.y << '\n';
    gathering_.verticesAt(a, b, c);
  }
  void itemChosen(int item) override {
    out_ << "item " << item << '\n';
    gathering_.itemChosen(item);
  }
  void probePlaced(lesson::Point at) override {
    out_ << "placed " << at.x << ' ' << at.y << '\n';
    gathering_.probePlaced(at);
  }
  void probeErased(lesson::Point at) override {
    out_ << "erased " << at.x << ' ' << at.y << '\n';
    gathering_.probeErased(at);
  }
  void distanceTested(runtime::Wide spread, bool beeped) override {
    out_ << "test " << spread << beeped << '\n';
    gathering_.distanceTested(spread, beeped);
  }
  void pointerPushed(Micros at, const runtime::PointerState& s) override {
    out_ << "pushed " << at << ' ' << s.x << ' ' << s.y << ' ' << int(s.buttons) << '\n';
    gathering_.pointerPushed(at, s);
  }
  // Not handed to gathering_: play() sets the duration from the run's result instead.
  void ended(Micros closeAt) override { out_ << "ended " << closeAt << '\n'; }

 private:
  std::ostream& out_;
  app::FactsGathering gathering_;
};

}  // namespace

Played play(const std::string& script, bool skip) {
  Watched platform(script, skip);
  std::ostringstream trace;
  app::Trace log(trace);
  app::PupilFacts facts;
  facts.file = "pupil";
  Heard heard(platform.out, facts);
  lesson::Lesson lesson;
  lesson.events = &heard;
  const app::RunResult result = app::runLesson(lesson, platform, &log, &heard);
  platform.out << "exit " << result.exitCode << " at " << result.endedAt << '\n';
  // Microseconds to seconds, 2,500,000 giving 2.5; it has to be set before rowOf reads the facts.
  facts.durationS = double(result.endedAt) / 1e6;
  return {trace.str(), platform.out.str(), app::classCsv({app::rowOf(facts)}), result.passes};
}

std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  const std::size_t at = std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  const std::size_t start = a.rfind('\n', at) == std::string::npos || at == 0 ? 0 : a.rfind('\n', at - 1) + 1;
  // `start` is at most `at`, so it lies within both texts; on a last line without a newline the
  // count is huge and substr stops at the end.
  const auto lineAt = [start](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
  return "line " + std::to_string(std::count(a.begin(), a.begin() + long(start), '\n') + 1) + ": '" + lineAt(a) +
         "' against '" + lineAt(b) + "'";
}

}  // namespace skip_equality
