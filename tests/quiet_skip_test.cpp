// Repeated passes skipped change nothing: the lesson played with the skip
// and without it gives the same trace, byte for byte, the same frames at the
// same lesson times, pixel for pixel, the same recording, the same lesson
// events, the same class report row and the same end, over idle spells,
// buttons held still in every mode (placing, erasing, on the beep spot, on
// the menu bar, while A moves), the toggles' and the restart's waits, quick
// and double clicks, a pointer that glides, and random lessons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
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

namespace {

using runtime::Micros;

// The headless player that keeps every frame a window would present and
// every beep; `skip` off, it offers no quiet time, so every pass runs.
class Watched final : public runtime::Platform {
 public:
  Watched(const std::string& script, bool skip)
      : player_(std::make_unique<session::TextSource>(script), "test"), skip_(skip) {}

  bool sync(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override {
    if (screen.finished() && screen.generation() != shownGeneration_) {
      shownGeneration_ = screen.generation();
      std::array<std::uint8_t, runtime::kScreenWidth * runtime::kScreenHeight * 3> rgb;
      screen.compose(rgb);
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
  void ended(Micros closeAt) override { out_ << "ended " << closeAt << '\n'; }

 private:
  std::ostream& out_;
  app::FactsGathering gathering_;
};

struct Played {
  std::string trace;
  std::string seen;  // frames, beeps, events, pushes and the end, in order
  std::string csv;   // the class report's row of the run
  runtime::Runtime::PassCounts passes;
};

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
  facts.durationS = double(result.endedAt) / 1e6;
  return {trace.str(), platform.out.str(), app::classCsv({app::rowOf(facts)}), result.passes};
}

// Script lines: `at` in ms, the pointer at pixel (x, y).
struct Script {
  std::ostringstream text;
  void at(double ms, int x, int y, int buttons) { text << ms << ' ' << x << ' ' << std::lround(y * 1.09) << ' ' << buttons << '\n'; }
  void click(double ms, int x, int y, int buttons = 1, double hold = 120) {
    at(ms, x, y, buttons);
    at(ms + hold, x, y, 0);
  }
  void item(double ms, int item) { click(ms, 48 * (item - 1) + 24, 10); }
  // Button `buttons` held still at (x, y) from `ms` for `hold` ms.
  void hold(double ms, int x, int y, int buttons, double hold) {
    at(ms - 50, x, y, 0);
    click(ms, x, y, buttons, hold);
  }
  std::string close(double ms) {
    text << ms << " close\n";
    return text.str();
  }
};

// A pupil's session: the pointer glides at 125 Hz to each target and clicks
// there, or picks an item but the last (the helps, A moved for a while, the restart), with
// idle spells between; some clicks are quick, right, or both buttons.
std::string randomLesson(unsigned seed, double minutes) {
  std::mt19937 rng(seed);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  Script s;
  double ms = 500, x = 300, y = 200;
  while (ms < minutes * 60'000) {
    const int kind = int(uniform(0, 10));
    const double tx = kind < 2 ? uniform(0, 431) : uniform(0, 639), ty = kind < 2 ? uniform(0, 15) : uniform(26, 399);
    for (int step = 1, steps = int(uniform(10, 80)); step <= steps; ++step) {
      ms += 8;
      s.at(ms, int(x + (tx - x) * step / steps), int(y + (ty - y) * step / steps), 0);
    }
    x = tx, y = ty;
    const double hold = kind == 9 ? uniform(0, 2) : uniform(60, 200);
    s.click(ms + uniform(0, 50), int(x), int(y), kind == 8 ? 2 : kind == 7 ? 3 : 1, hold);
    ms += uniform(2000, 8000) * (kind == 6 ? 20 : 1);
  }
  return s.close(ms);
}

// Each case a script; `skips`: the skip must leave most of its passes unrun.
struct Case {
  const char* name;
  std::function<std::string()> script;
  bool skips;
};

// The point equally far from A, B and C at the start, where the lesson beeps.
constexpr int kBeepX = 300, kBeepY = 285;

const Case kCases[] = {
    {"a long idle spell", [] { return Script().close(600'000); }, true},
    {"idle on the menu bar and on the canvas",
     [] {
       Script s;
       s.at(100, 100, 10, 0);
       s.at(60'000, 300, 300, 0);
       s.click(120'000.5, 300, 300);
       return s.close(300'000);
     },
     true},
    {"button 1 held on the menu bar, then on the canvas",
     [] {
       Script s;
       s.at(1000, 100, 10, 2);
       s.at(40'000, 100, 10, 0);
       s.at(50'000, 300, 300, 2);
       s.at(60'000, 300, 300, 0);
       return s.close(120'000);
     },
     true},
    {"button 0 held on the canvas, dragged",
     [] {
       Script s;
       s.at(1000, 300, 300, 1);
       for (int i = 1; i < 50; ++i) s.at(1000 + i * 8, 300 + i, 300, 1);
       s.at(10'000, 350, 300, 0);
       return s.close(60'000);
     },
     false},
    {"A moved left, stopped, moved right to its edge",
     [] {
       Script s;
       s.item(1000, 7);
       s.item(6000, 1);
       s.item(30'000, 8);
       s.item(200'000, 2);
       return s.close(400'000);
     },
     false},
    {"the toggles' waits and the restart's",
     [] {
       Script s;
       double ms = 1000.25;
       for (int item : {5, 6, 5, 3, 9, 6, 4, 9, 10}) {
         s.item(ms, item);
         s.click(ms + 3000, 300, 285);
         ms += 7000;
       }
       return s.close(ms + 60'000);
     },
     false},
    {"quick clicks, clicks within a pass, and both buttons",
     [] {
       Script s;
       s.click(30'000, 300, 285, 1, 0.125);
       s.click(60'000, 24, 10, 1, 0.25);
       s.click(60'000.5, 300, 300, 1, 0.25);
       s.click(90'000, 300, 300, 3, 1);
       s.at(120'000, 200, 200, 1);
       s.at(120'000, 220, 220, 1);
       s.at(120'001, 220, 220, 0);
       return s.close(200'000);
     },
     true},
    // In modes 2 and 4 the marker and the lines cross: each pass changes the
    // pixels where they do and changes them back.
    {"button 0 held still in every mode, lines and circles, then button 1 erasing",
     [] {
       Script s;
       double ms = 1000;
       for (int item : {1, 2, 3, 4}) {
         s.item(ms, item);
         s.hold(ms + 1000, 200 + 30 * item, 200, 1, 8000);
         s.hold(ms + 10'000, 200 + 30 * item, 200, 2, 8000);
         ms += 20'000;
       }
       return s.close(ms);
     },
     true},
    {"button 0 held on the beep spot, with lines and circles",
     [] {
       Script s;
       s.hold(1000, kBeepX, kBeepY, 1, 3000);
       s.item(5000, 4);
       s.hold(6000, kBeepX, kBeepY, 1, 3000);
       return s.close(12'000);
     },
     true},
    {"button 0 held on the canvas while A moves",
     [] {
       Script s;
       s.item(1000, 4);
       s.hold(2000, 300, 300, 1, 500);
       s.item(3000, 7);
       s.hold(4000, 300, 300, 1, 6000);
       s.item(11'000, 1);
       return s.close(15'000);
     },
     false},
    {"button 0 held on the menu bar, on an item and right of them",
     [] {
       Script s;
       s.hold(1000, 3 * 48 + 24, 10, 1, 3000);
       s.hold(6000, 560, 10, 1, 3000);
       s.hold(11'000, 300, 300, 1, 3000);
       return s.close(20'000);
     },
     false},
};

// Nothing if `a` and `b` are the same, else the first line where they part:
// gtest's own report would diff the whole of two outputs of megabytes.
std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  const std::size_t at = std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  const std::size_t start = a.rfind('\n', at) == std::string::npos || at == 0 ? 0 : a.rfind('\n', at - 1) + 1;
  const auto lineAt = [start](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
  return "line " + std::to_string(std::count(a.begin(), a.begin() + long(start), '\n') + 1) + ": '" + lineAt(a) +
         "' against '" + lineAt(b) + "'";
}

void expectSame(const std::string& script, bool skips) {
  const Played skipped = play(script, true), every = play(script, false);
  EXPECT_EQ(firstDifference(skipped.trace, every.trace), "");
  EXPECT_EQ(firstDifference(skipped.seen, every.seen), "");
  EXPECT_EQ(skipped.csv, every.csv);
  EXPECT_EQ(every.passes.repeated, 0u);
  EXPECT_EQ(skipped.passes.ran + skipped.passes.repeated, every.passes.ran);
  if (skips) {
    EXPECT_GT(skipped.passes.repeated, 10 * skipped.passes.ran);
  }
}

TEST(QuietSkip, ChangesNothingTheLessonDoes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    expectSame(c.script(), c.skips);
  }
}

TEST(QuietSkip, ChangesNothingInRandomLessons) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    expectSame(randomLesson(seed, 6), false);
  }
}

}  // namespace
