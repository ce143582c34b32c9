// The window's frame kept up to the screen row by row: after any drawing it
// shows what composing all of the screen shows, and its changes hold every
// pixel that changed, also across another screen (a replay's next run).
#include "platform/sdl/shown_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace {

using runtime::kRgbFrameBytes;
using runtime::kScreenHeight;
using runtime::kScreenWidth;
using runtime::Screen;

std::vector<std::uint8_t> composed(const Screen& screen) {
  std::vector<std::uint8_t> rgb(kRgbFrameBytes);
  screen.compose(std::span<std::uint8_t, kRgbFrameBytes>(rgb));
  return rgb;
}

// Draws something at random: a few pixels through one pen, a text, the same
// pixels again, or a clear now and then.
void drawSomething(Screen& screen, std::mt19937& random) {
  switch (random() % 8) {
    case 0: screen.print(int(random() % 82) - 1, int(random() % 25), random() % 2 ? "点A" : "b c", int(random() % 8)); break;
    case 1:
      if (random() % 4 == 0) screen.clear();
      break;
    default: {
      Screen::Pen pen(screen, int(random() % 8));
      const int x = int(random() % kScreenWidth), y = int(random() % kScreenHeight), length = int(random() % 200);
      for (int i = 0; i < length; ++i) pen.plot(x + i / 3, y + i);
    }
  }
}

TEST(ShownFrame, ShowsTheWholeScreenAfterEveryChangeAndNamesWhereItChanged) {
  std::mt19937 random(5);
  auto screen = std::make_unique<Screen>();
  platform::ShownFrame shown;
  std::vector<std::uint8_t> before(kRgbFrameBytes);
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    // Now and then the window is shown another screen: a copy, or a fresh one.
    if (step % 97 == 50) screen = std::make_unique<Screen>(*screen);
    if (step % 131 == 70) screen = std::make_unique<Screen>();
    for (int i = int(random() % 3); i > 0; --i) drawSomething(*screen, random);
    const platform::FrameChanges& changes = shown.update(*screen);
    ASSERT_EQ(shown.pixels(), composed(*screen));
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::size_t at = (std::size_t(y) * kScreenWidth + x) * 3;
        if (std::equal(&before[at], &before[at] + 3, &shown.pixels()[at])) continue;
        const auto runs = changes.row(y);
        ASSERT_TRUE(std::any_of(runs.begin(), runs.end(), [x](auto run) { return run.first <= x && x < run.last; }))
            << x << ", " << y << " changed outside the changes";
      }
    before = shown.pixels();
  }
}

}  // namespace
