#pragma once
// The lesson's colours on white paper, for every picture meant for print
// (the class report, the print picture, the page's print picture): the black
// screen becomes the paper, the lesson's white lines black, and its other
// colours a little darker, so that the pale ones show and each stays apart.
#include <cstdint>

#include "runtime/screen.h"

namespace runtime {

// A picture for print shows each screen pixel as a square of this many
// pixels a side, so that the one-pixel lines stay sharp when printed large.
inline constexpr int kPrintScale = 4;
// A picture for print that says whose it is has a band of this many screen
// rows under the figure, with the words in it in black: a line of glyphs
// (16 rows) and room above and below.
inline constexpr int kPrintCaptionRows = 24;
inline constexpr int kPrintCaptionTop = 4;
inline constexpr int kPrintCaptionLeft = 8;

// Palette colour `colour` (0 to 7) on paper.
Rgb onPaper(std::uint8_t colour);

// A pixel of the composed screen on paper: the palette colour it shows,
// mapped as above (white paper for anything outside the palette).
Rgb shownOnPaper(Rgb shown);

}  // namespace runtime
