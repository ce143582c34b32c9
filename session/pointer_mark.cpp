#include "session/pointer_mark.h"

#include <algorithm>
#include <cmath>

#include "runtime/screen.h"

namespace session {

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

constexpr int kArm = 10, kGap = 3;
constexpr Rgb kEdge{0, 0, 0}, kCross{255, 255, 0};

// The cross's four arms, from kGap to kArm pixels off (x, y), widened by
// `spread` pixels on every side.
void fillArms(std::span<std::uint8_t> rgb, int x, int y, int spread, Rgb colour) {
  for (const int side : {-1, 1}) {
    const int from = std::min(side * kGap, side * kArm) - spread, to = std::max(side * kGap, side * kArm) + spread;
    fill(rgb, x + from, y - spread, x + to, y + spread, colour);
    fill(rgb, x - spread, y + from, x + spread, y + to, colour);
  }
}

}  // namespace

int screenRowOf(std::int16_t pointerY) { return static_cast<int>(std::lround(pointerY / 1.09)); }

void paintPointerMark(std::span<std::uint8_t> rgb, const runtime::PointerState& pointer) {
  const int x = pointer.x;
  const int y = screenRowOf(pointer.y);
  fillArms(rgb, x, y, 1, kEdge);
  fillArms(rgb, x, y, 0, kCross);
  if (pointer.buttons) {
    const bool button0 = pointer.buttons & runtime::bitOf(runtime::Button::k0);
    fill(rgb, x - 2, y - 2, x + 2, y + 2, button0 ? Rgb{255, 160, 0} : Rgb{80, 160, 255});
  }
}

}  // namespace session
