#include "runtime/paper_colours.h"

#include <array>

namespace runtime {

namespace {

// How much of each palette colour is left on paper, in hundredths: 70, or
// less for the pale ones (cyan, the probe points, and yellow), as much as
// gives them a contrast of 4.5 : 1 against white, the level asked of text.
constexpr std::array<int, kPaletteSize> kLeftOnPaper = {0, 70, 70, 70, 70, 56, 54, 0};

}  // namespace

Rgb onPaper(std::uint8_t colour) {
  if (colour == 0) return {255, 255, 255};
  if (colour == 7) return {0, 0, 0};
  const Rgb c = kPalette[colour % kPaletteSize];
  const int left = kLeftOnPaper[colour % kPaletteSize];
  return {std::uint8_t(c.r * left / 100), std::uint8_t(c.g * left / 100), std::uint8_t(c.b * left / 100)};
}

Rgb shownOnPaper(Rgb shown) {
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    const Rgb c = kPalette[colour];
    if (c.r == shown.r && c.g == shown.g && c.b == shown.b) return onPaper(std::uint8_t(colour));
  }
  return onPaper(0);
}

}  // namespace runtime
