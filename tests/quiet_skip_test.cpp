// Repeated passes skipped change nothing: the lesson played with the skip
// and without it gives the same trace, byte for byte, the same frames at the
// same lesson times, pixel for pixel, the same recording, the same lesson
// events, the same class report row and the same end, over idle spells,
// buttons held still in every mode (placing, erasing, on the beep spot, on
// the menu bar, while A moves), the toggles' and the restart's waits, quick
// and double clicks, a pointer that glides, and random lessons.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/skip_equality.h"

namespace {

using skip_equality::firstDifference;
using skip_equality::play;
using skip_equality::Played;
using skip_equality::Script;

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
