#include "runtime/paper_colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace runtime {
namespace {

// The contrast of `c` against white paper, from relative luminance (sRGB).
double contrastOnWhite(Rgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  return 1.05 / (luminance + 0.05);
}

// Every palette colour stays apart on paper, and none fades into it: the
// screen's black is the paper, its white black, the others darker than shown and
// dark enough to read on white.
TEST(PaperColours, EachColourOfTheScreenIsItsOwnOnPaper) {
  std::set<std::tuple<int, int, int>> seen;
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    const Rgb paper = onPaper(std::uint8_t(colour));
    EXPECT_TRUE(seen.emplace(paper.r, paper.g, paper.b).second) << "colour " << colour;
    const Rgb shownAs = shownOnPaper(kPalette[colour]);
    EXPECT_EQ(std::tie(shownAs.r, shownAs.g, shownAs.b), std::tie(paper.r, paper.g, paper.b));
    if (colour == 0 || colour == 7) continue;
    EXPECT_LT(paper.r + paper.g + paper.b, kPalette[colour].r + kPalette[colour].g + kPalette[colour].b);
    EXPECT_GE(contrastOnWhite(paper), 4.5) << "colour " << colour;
  }
  const Rgb paper = onPaper(0), ink = onPaper(7);
  EXPECT_EQ(std::tie(paper.r, paper.g, paper.b), std::make_tuple(255, 255, 255));
  EXPECT_EQ(std::tie(ink.r, ink.g, ink.b), std::make_tuple(0, 0, 0));
}

}  // namespace
}  // namespace runtime
