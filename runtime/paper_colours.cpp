/*
 * Maps palette colours to print colours, and finds a screen pixel's palette entry by exact match
 * first.
 */
#include "runtime/paper_colours.h"

namespace runtime {

Rgb onPaper(std::uint8_t colour) {
  if (colour == 0) return {255, 255, 255};
  if (colour == 7) return {0, 0, 0};
  const Rgb c = kPalette[colour % kPaletteSize];
  // Seven tenths of each channel, rounded down: 255 gives 178.
  return {std::uint8_t(c.r * 7 / 10), std::uint8_t(c.g * 7 / 10), std::uint8_t(c.b * 7 / 10)};
}

Rgb shownOnPaper(Rgb shown) {
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    const Rgb c = kPalette[colour];
    if (c.r == shown.r && c.g == shown.g && c.b == shown.b) return onPaper(std::uint8_t(colour));
  }
  return onPaper(0);
}

}  // namespace runtime
