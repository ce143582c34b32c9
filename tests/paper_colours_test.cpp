#include "runtime/paper_colours.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace runtime {
namespace {

// Every palette colour stays apart on paper, and none fades into it: the
// screen's black is the paper, its white black, the others darker than shown.
TEST(PaperColours, EachColourOfTheScreenIsItsOwnOnPaper) {
  std::set<std::tuple<int, int, int>> seen;
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    const Rgb paper = onPaper(std::uint8_t(colour));
    EXPECT_TRUE(seen.emplace(paper.r, paper.g, paper.b).second) << "colour " << colour;
    const Rgb shownAs = shownOnPaper(kPalette[colour]);
    EXPECT_EQ(std::tie(shownAs.r, shownAs.g, shownAs.b), std::tie(paper.r, paper.g, paper.b));
    if (colour == 0 || colour == 7) continue;
    EXPECT_LT(paper.r + paper.g + paper.b, kPalette[colour].r + kPalette[colour].g + kPalette[colour].b);
  }
  const Rgb paper = onPaper(0), ink = onPaper(7);
  EXPECT_EQ(std::tie(paper.r, paper.g, paper.b), std::make_tuple(255, 255, 255));
  EXPECT_EQ(std::tie(ink.r, ink.g, ink.b), std::make_tuple(0, 0, 0));
}

}  // namespace
}  // namespace runtime
