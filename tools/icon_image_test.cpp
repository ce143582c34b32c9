// The icon's scaling: thin lines of the lesson stay visible at the smallest
// size, thick ones stay brighter, colours keep their hue, and the tile's
// rounded corners are transparent.
#include "tools/icon_image.h"

#include <gtest/gtest.h>

namespace {

constexpr tools::PlaneRect kWholePlane{0, 0, runtime::kScreenWidth, runtime::kScreenHeight};
constexpr int kTile = 640;  // the plane sits 120 units below the tile's top

struct Pixel {
  int r, g, b, a;
};

Pixel at(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The brightest green along the middle column between two tile heights.
int brightestGreen(const std::vector<std::uint8_t>& rgba, int size, int fromUnit, int toUnit) {
  int best = 0;
  for (int y = fromUnit * size / kTile; y <= toUnit * size / kTile; ++y)
    best = std::max(best, at(rgba, size, size / 2, y).g);
  return best;
}

TEST(IconImage, LinesSurviveEverySizeAndKeepTheirWeight) {
  runtime::Screen screen;
  for (int x = 0; x < runtime::kScreenWidth; ++x) {
    screen.plot(x, 100, 7);  // one unit thick, white, at tile height 220
    for (int y = 300; y < 303; ++y) screen.plot(x, y, 7);  // three units thick, at tile height 420
    screen.plot(x, 200, 5);  // one unit thick, cyan, at tile height 320
  }
  for (const int size : {16, 22, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> icon = tools::renderIcon(screen, kWholePlane, kTile, size);
    const int thin = brightestGreen(icon, size, 218, 222);
    const int thick = brightestGreen(icon, size, 418, 424);
    EXPECT_GE(thin, 40);
    EXPECT_GT(thick, thin);
    EXPECT_EQ(brightestGreen(icon, size, 250, 290), 0);  // nothing between them
    const int cyanRow = 320 * size / kTile;
    const Pixel cyan = at(icon, size, size / 2, cyanRow).g ? at(icon, size, size / 2, cyanRow)
                                                            : at(icon, size, size / 2, cyanRow - 1);
    EXPECT_GT(cyan.b, cyan.r * 2);
  }
}

TEST(IconImage, TileHasTransparentRoundedCorners) {
  const runtime::Screen blank;
  for (const int size : {16, 256}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> icon = tools::renderIcon(blank, kWholePlane, kTile, size);
    // At 16 pixels the corner's curve runs through the corner pixel.
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_LT(at(icon, size, x, y).a, size < 32 ? 128 : 1);
    const Pixel middle = at(icon, size, size / 2, size / 2);
    EXPECT_EQ(middle.a, 255);
    EXPECT_EQ(middle.r + middle.g + middle.b, 0);
    EXPECT_EQ(at(icon, size, size / 2, 0).a, 255);  // the edges are straight between the corners
  }
}

}  // namespace
