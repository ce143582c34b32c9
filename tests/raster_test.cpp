/*
 * Checks the line, circle, box and symbol drawing by turning a screen into a plain array of
 * colours and comparing it with an expected array. Most tests draw a shape in colour 7 on a fresh
 * screen, so that any non-zero entry marks a pixel the shape set. The expected array comes from
 * slow, unclipped reference loops, from the same shape drawn another way, or from the mask of set
 * pixels laid over an earlier snapshot. Random shapes come from generators with fixed seeds, so a
 * failing round comes up again on the next run.
 */
#include "runtime/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace runtime {
namespace {

using Pixels = std::vector<std::uint8_t>;
using Draw = std::function<void(Screen&, int colour)>;

Pixels pixelsOf(const Screen& screen) {
  Pixels out(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) out[y * kScreenWidth + x] = screen.pixel(x, y);
  }
  return out;
}

// The pixels a drawing sets, drawn in colour 7 on an empty screen.
Pixels drawnAlone(const Draw& draw) {
  auto screen = std::make_unique<Screen>();
  draw(*screen, 7);
  return pixelsOf(*screen);
}

// The range is tested while the coordinates are still doubles: converting a double too large for
// int is undefined, and the reference loops pass points far off the screen.
void setPixel(Pixels& pixels, double x, double y) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) pixels[int(y) * kScreenWidth + int(x)] = 7;
}

// The whole line, column by column (or row by row), with nothing skipped:
// affordable only for moderate coordinates.
Pixels referenceLine(float x1, float y1, float x2, float y2) {
  Pixels pixels(kScreenWidth * kScreenHeight);
  double a1 = std::floor(x1 + 0.5), b1 = std::floor(y1 + 0.5);
  double a2 = std::floor(x2 + 0.5), b2 = std::floor(y2 + 0.5);
  const bool xMajor = std::abs(a2 - a1) >= std::abs(b2 - b1);
  // From here on a is the axis with the longer span and b the other, so each step of a gives one
  // pixel and leaves no gap. A tie counts as x-major.
  if (!xMajor) {
    std::swap(a1, b1);
    std::swap(a2, b2);
  }
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  for (double a = a1; a <= a2; ++a) {
    // A line whose longer span is 0 is a single point, and the slope would be 0/0. Otherwise b is
    // rounded with halves going up: from (0,0) to (2,1), a = 1 gives floor(0.5 + 0.5) = 1.
    const double b = a2 == a1 ? b1 : std::floor(b1 + (a - a1) * ((b2 - b1) / (a2 - a1)) + 0.5);
    xMajor ? setPixel(pixels, a, b) : setPixel(pixels, b, a);
  }
  return pixels;
}

// The whole ring: offsets d from 0 to the diagonal, mirrored eight ways.
Pixels referenceCircle(float cx, float cy, float radius) {
  Pixels pixels(kScreenWidth * kScreenHeight);
  const double x = std::floor(cx + 0.5), y = std::floor(cy + 0.5);
  for (double d = 0; d <= radius; ++d) {
    const double e = std::floor(std::sqrt(double(radius) * radius - d * d) + 0.5);
    // Past the diagonal the mirrored points repeat the ones already set. With radius 10, d = 7
    // gives e = 7 and is drawn, while d = 8 gives e = 6 and ends the loop.
    if (d > e) break;
    for (double sd : {-d, d}) {
      for (double se : {-e, e}) {
        setPixel(pixels, x + sd, y + se);
        setPixel(pixels, x + se, y + sd);
      }
    }
  }
  return pixels;
}

// Shapes and colours draw on one generator, so adding or reordering a call changes all the shapes
// that follow it.
class RandomShapes {
 public:
  // Mostly around the screen, some far off it, with halves to test rounding.
  float coordinate() {
    // Before the scaling v lies between -200 and 520 in steps of a half; one value in eight is
    // then multiplied by 50, up to 26000.
    const float v = std::uniform_int_distribution(-400, 1040)(rng_) / 2.0f;
    return chance(8) ? v * 50 : v;
  }
  int colour() { return std::uniform_int_distribution(1, 7)(rng_); }
  bool chance(int oneIn) { return std::uniform_int_distribution(0, oneIn - 1)(rng_) == 0; }

  // The lambdas capture the numbers by value, so one Draw can be run again and again, on any
  // screen and in any colour, and stays the same shape.
  Draw next() {
    const float x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    switch (std::uniform_int_distribution(0, 3)(rng_)) {
      case 0:
        return [=](Screen& s, int c) { drawLine(s, x1, y1, x2, y2, c); };
      case 1:
        return [=](Screen& s, int c) { drawBox(s, x1, y1, x2, y2, c); };
      case 2: {
        // The radius is never negative here. One in ten gets a million added, which makes a ring
        // far larger than the screen.
        const float radius = std::abs(x2 - x1) + (chance(10) ? 1e6f : 0.0f);
        return [=](Screen& s, int c) { drawCircle(s, x1, y1, radius, c); };
      }
      default:
        return [=](Screen& s, int c) { drawSymbols(s, x1, y1, "Ａ,B点", c); };
    }
  }

  void paintBackground(Screen& screen) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) screen.plot(x, y, colour());
    }
  }

 private:
  std::mt19937 rng_{20240611};
};

TEST(Raster, ErasingIsRedrawingInColourZero) {
  RandomShapes shapes;
  auto screen = std::make_unique<Screen>();
  // The background uses colours 1 to 7 and no 0, so a pixel erased by mistake differs from what
  // was there.
  shapes.paintBackground(*screen);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const Draw draw = shapes.next();
    const Pixels mask = drawnAlone(draw);
    const Pixels before = pixelsOf(*screen);  // with the holes earlier shapes left
    const int colour = shapes.colour();

    Pixels drawn = before, erased = before;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      // Erasing leaves 0 and does not bring back what lay under the shape, so both expected
      // pictures start from the same snapshot.
      if (mask[i]) drawn[i] = std::uint8_t(colour), erased[i] = 0;
    }
    draw(*screen, colour);
    ASSERT_EQ(pixelsOf(*screen), drawn);
    draw(*screen, 0);
    ASSERT_EQ(pixelsOf(*screen), erased);
  }
}

TEST(Raster, LinesAreTheSameBothWays) {
  RandomShapes shapes;
  for (int round = 0; round < 500; ++round) {
    const float x1 = shapes.coordinate(), y1 = shapes.coordinate();
    const float x2 = shapes.coordinate(), y2 = shapes.coordinate();
    SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " - " << x2 << "," << y2);
    ASSERT_EQ(drawnAlone([=](Screen& s, int c) { drawLine(s, x1, y1, x2, y2, c); }),
              drawnAlone([=](Screen& s, int c) { drawLine(s, x2, y2, x1, y1, c); }));
  }
}

TEST(Raster, ClippingKeepsEveryPixelOnTheScreen) {
  std::mt19937 rng(7);
  // Spans stay below about 10000 steps, which the reference loops can still walk in full, while
  // most of such a line lies off the screen.
  std::uniform_real_distribution<float> far(-5000, 5000);
  for (int round = 0; round < 300; ++round) {
    const float x1 = far(rng), y1 = far(rng), x2 = far(rng), y2 = far(rng);
    const float radius = std::abs(far(rng));
    SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " - " << x2 << "," << y2 << " r " << radius);
    ASSERT_EQ(drawnAlone([=](Screen& s, int c) { drawLine(s, x1, y1, x2, y2, c); }),
              referenceLine(x1, y1, x2, y2));
    ASSERT_EQ(drawnAlone([=](Screen& s, int c) { drawCircle(s, x1, y1, radius, c); }),
              referenceCircle(x1, y1, radius));
  }
}

TEST(Raster, HugeAndNonFiniteCoordinatesReturnAtOnce) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float base[4] = {100.5f, 200, 500, 300};
  auto screen = std::make_unique<Screen>();
  for (float bad : {1e9f, -1e9f, 1e30f, -1e30f, std::numeric_limits<float>::max(), inf, -inf, nan}) {
    for (int slot = 0; slot < 4; ++slot) {
      SCOPED_TRACE(testing::Message() << bad << " in argument " << slot);
      float v[4] = {base[0], base[1], base[2], base[3]};
      v[slot] = bad;
      screen->clear();
      drawLine(*screen, v[0], v[1], v[2], v[3], 7);
      drawBox(*screen, v[0], v[1], v[2], v[3], 7);
      // The circle takes three of the numbers and the symbols two. With the bad value in a later
      // slot they would draw a normal shape and spoil the count of set pixels below.
      if (slot < 3) drawCircle(*screen, v[0], v[1], v[2], 7);
      if (slot < 2) drawSymbols(*screen, v[0], v[1], "Ａ", 7);
      // A huge but finite shape may rightly cross the screen, so for those the calls only have to
      // return. An infinity or a NaN must leave the screen empty after all the calls.
      if (!std::isfinite(bad)) {
        EXPECT_EQ(std::ranges::count_if(pixelsOf(*screen), [](std::uint8_t p) { return p != 0; }), 0);
      }
    }
  }
}

TEST(Raster, CircleIsARingAroundItsCentre) {
  const Pixels ring = drawnAlone([](Screen& s, int c) { drawCircle(s, 100, 350, 10, c); });
  for (auto [x, y] : {std::pair{110, 350}, {90, 350}, {100, 340}, {100, 360}}) {
    EXPECT_TRUE(ring[y * kScreenWidth + x]) << x << "," << y;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (ring[y * kScreenWidth + x]) {
        // Rounding moves a point by at most half a pixel along one axis, hence 10 + 0.5. For
        // example, d = 5 gives e = 8.66, rounded to 9, at a distance of about 10.3.
        EXPECT_LE(std::hypot(x - 100, y - 350), 10.5) << x << "," << y;
      }
    }
  }
}

// Fills from the corner of the ring's bounding square through undrawn pixels,
// stepping only sideways and up and down: a gap in the ring lets it reach the centre.
bool centreSealedOff(const Pixels& ring, int cx, int cy, int reach) {
  std::vector<bool> seen(ring.size());
  std::vector<std::pair<int, int>> todo{{cx - reach, cy - reach}};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    // This is the only bound on the walk and it comes before the indexing, so the caller must pick
    // a square that lies wholly on the screen.
    if (std::abs(x - cx) > reach || std::abs(y - cy) > reach) continue;
    const int i = y * kScreenWidth + x;
    if (seen[i] || ring[i]) continue;
    if (x == cx && y == cy) return false;
    seen[i] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return true;
}

TEST(Raster, CirclesAreClosedRings) {
  for (float radius = 1; radius < 120; radius += 0.29f) {
    SCOPED_TRACE(radius);
    const Pixels ring = drawnAlone([=](Screen& s, int c) { drawCircle(s, 320, 200, radius, c); });
    // The 2 extra pixels keep the starting corner and a path around the ring outside it. At radius
    // 1 the ring is four pixels touching only at their corners, and that counts as closed.
    ASSERT_TRUE(centreSealedOff(ring, 320, 200, int(radius) + 2));
  }
}

TEST(Raster, TinyAndNegativeRadii) {
  Pixels centreOnly(kScreenWidth * kScreenHeight);
  centreOnly[200 * kScreenWidth + 300] = 7;
  for (float radius : {0.0f, 0.4f}) {
    EXPECT_EQ(drawnAlone([=](Screen& s, int c) { drawCircle(s, 300, 200, radius, c); }), centreOnly) << radius;
  }
  // -0.3 would round to 0 and look like a dot, so the sign has to be judged before rounding.
  for (float radius : {-0.3f, -1.0f, -150.0f, -1e30f}) {
    auto screen = std::make_unique<Screen>();
    const std::uint64_t generation = screen->generation();
    drawCircle(*screen, 300, 200, radius, 7);
    EXPECT_EQ(screen->generation(), generation) << radius;
  }
}

TEST(Raster, SymbolsAreDoubledGlyphsErasedByColourZero) {
  auto screen = std::make_unique<Screen>();
  // The ring stays clear of the glyph's square: the nearest corner, (385, 81), is about 146 from
  // the centre, beyond the radius of 120. That is why erasing the glyph can give back exactly the
  // earlier picture.
  drawCircle(*screen, 300, 200, 120, 4);
  const Pixels before = pixelsOf(*screen);
  drawSymbols(*screen, 385, 50, "Ａ", 7);
  const Pixels drawn = pixelsOf(*screen);
  EXPECT_NE(drawn, before);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (drawn[y * kScreenWidth + x] != 7) continue;
      EXPECT_TRUE(x >= 385 && x < 385 + 32 && y >= 50 && y < 50 + 32) << x << "," << y;
      // Each glyph pixel is a whole 2 x 2 block.
      const int left = x - (x - 385) % 2, top = y - (y - 50) % 2;
      // left and top are the block's even offsets from the glyph's origin: x = 388 is offset 3, so
      // left is 387. i then walks the block's two rows of two.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[(top + i / 2) * kScreenWidth + left + i % 2], 7);
    }
  }
  drawSymbols(*screen, 385, 50, "Ａ", 0);
  EXPECT_EQ(pixelsOf(*screen), before);
}

TEST(Raster, SymbolsAdvanceByTheirGlyphWidth) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
    float advance;
  };
  // In the last case the é must leave no pixels yet still take up 16, so the B lands at x = 26.
  for (const Case& c : {Case{"ＡＢ", "Ａ", "Ｂ", 32}, Case{"AB", "A", "B", 16}, Case{"éB", "", "B", 16}}) {
    EXPECT_EQ(drawnAlone([&](Screen& s, int colour) { drawSymbols(s, 10, 20, c.text, colour); }),
              drawnAlone([&](Screen& s, int colour) {
                drawSymbols(s, 10, 20, c.first, colour);
                drawSymbols(s, 10 + c.advance, 20, c.second, colour);
              }))
        << c.text;
  }
}

}  // namespace
}  // namespace runtime
