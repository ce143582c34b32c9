/*
 * Draws a cross with an open centre at the pointer's place, over an RGB frame of three bytes a
 * pixel. The pointer's y is first turned into a screen row. Then fill() paints dark bars, yellow
 * lines on top of them, and a square in the middle while a button is held. As fill() clips to the
 * screen, a pointer near or beyond the edge needs no special case.
 */
#include "platform/pointer_mark.h"

#include <algorithm>
#include <cmath>

#include "runtime/screen.h"

namespace platform {

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// Fills the rectangle from (x0, y0) to (x1, y1), both included, as far as it
// lies on the screen.
void fill(std::span<std::uint8_t> rgb, int x0, int y0, int x1, int y1, Rgb colour) {
  for (int y = std::max(0, y0); y <= std::min(runtime::kScreenHeight - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(runtime::kScreenWidth - 1, x1); ++x) {
      std::uint8_t* pixel = &rgb[(std::size_t(y) * runtime::kScreenWidth + x) * 3];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
    }
}

}  // namespace

// Rounds to the nearest row: 109 gives 100, and 200 (183.49) gives 183.
int screenRowOf(std::int16_t pointerY) { return static_cast<int>(std::lround(pointerY / 1.09)); }

void paintPointerMark(std::span<std::uint8_t> rgb, const runtime::PointerState& pointer) {
  const int x = pointer.x;
  const int y = screenRowOf(pointer.y);
  constexpr int kArm = 10, kGap = 3;
  constexpr Rgb kEdge{0, 0, 0}, kCross{255, 255, 0};
  for (const int side : {-1, 1}) {
    // For side -1 and x = 100, near is 97 and far 90, hence the min and max below; the dark bar
    // then covers 89 to 98, one pixel more than the yellow line at each end.
    const int near = x + side * kGap, far = x + side * kArm;
    fill(rgb, std::min(near, far) - 1, y - 1, std::max(near, far) + 1, y + 1, kEdge);
    const int nearY = y + side * kGap, farY = y + side * kArm;
    fill(rgb, x - 1, std::min(nearY, farY) - 1, x + 1, std::max(nearY, farY) + 1, kEdge);
  }
  for (const int side : {-1, 1}) {
    fill(rgb, std::min(x + side * kGap, x + side * kArm), y, std::max(x + side * kGap, x + side * kArm), y, kCross);
    fill(rgb, x, std::min(y + side * kGap, y + side * kArm), x, std::max(y + side * kGap, y + side * kArm), kCross);
  }
  // Button 0 decides the colour when both are held; the second colour shows only without it.
  if (pointer.buttons)
    fill(rgb, x - 2, y - 2, x + 2, y + 2, (pointer.buttons & runtime::kButton0) ? Rgb{255, 160, 0} : Rgb{80, 160, 255});
}

}  // namespace platform
