#pragma once
// The lesson played by the headless player with the skip of repeated passes
// and without it, with all that can tell the two apart written down: the
// trace, every frame a window would present, every beep, the lesson's events
// and pushes, the class report's row and the end.
#include <cmath>
#include <sstream>
#include <string>

#include "runtime/runtime.h"

namespace skip_equality {

struct Played {
  std::string trace;
  std::string seen;  // frames, beeps, events, pushes and the end, in order
  std::string csv;   // the class report's row of the run
  runtime::Runtime::PassCounts passes;
};

// Plays `script`; `skip` off, the platform offers no quiet time, so every
// pass runs.
Played play(const std::string& script, bool skip);

// Nothing if `a` and `b` are the same, else the first line where they part:
// gtest's own report would diff the whole of two outputs of megabytes.
std::string firstDifference(const std::string& a, const std::string& b);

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

}  // namespace skip_equality
