// The picture between whole factors: repainting only the rows that changed
// gives the very pixels a repaint of the whole picture gives.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/sdl/smooth_scale.h"
#include "runtime/screen.h"

namespace {

constexpr int kW = 1574, kH = 984;  // 2.46 times the screen, as on a 1920 x 1080 display with a panel
constexpr std::size_t kFrame = std::size_t{runtime::kScreenWidth} * runtime::kScreenHeight * 3;

std::vector<std::uint8_t> pixels(SDL_Surface* s) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels);
  return {p, p + std::size_t(s->pitch) * s->h};
}

TEST(SmoothScale, RepaintingChangedRowsEqualsRepaintingAll) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> before(kFrame), after(kFrame);
  for (auto& byte : before) byte = std::uint8_t(random());
  after = before;
  for (int row = 150; row < 163; ++row)
    for (int i = 0; i < runtime::kScreenWidth * 3; ++i) after[std::size_t(row) * runtime::kScreenWidth * 3 + i] ^= 0x5a;

  platform::SmoothScale scale;
  scale.layOut(kW, kH);
  SDL_Surface* partly = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* wholly = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  scale.paintRows(before.data(), 0, runtime::kScreenHeight, partly, 0, 0);
  const auto [first, last] = scale.paintRows(after.data(), 150, 163, partly, 0, 0);
  scale.paintRows(after.data(), 0, runtime::kScreenHeight, wholly, 0, 0);
  EXPECT_EQ(pixels(partly), pixels(wholly));
  // Only the window rows over the changed rows, and a row of margin.
  EXPECT_LE(first, 150 * kH / runtime::kScreenHeight);
  EXPECT_GE(last, 163 * kH / runtime::kScreenHeight);
  EXPECT_LT(last - first, 13 * kH / runtime::kScreenHeight + 4);
  SDL_FreeSurface(partly);
  SDL_FreeSurface(wholly);
}

}  // namespace
