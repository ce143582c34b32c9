#pragma once
// The mark of a replay's recorded pointer, painted over a copy of the frame
// that a window shows (never into the lesson's screen): a yellow cross (a
// colour the lesson never draws in) edged in black, with a filled square in
// its middle while a button is held (orange for button 0, blue for button 1).
#include <cstdint>
#include <span>

#include "runtime/pointer.h"

namespace session {

// The screen row a pointer's y reads as: the lesson's y is in units of 1/1.09
// of a row.
int screenRowOf(std::int16_t pointerY);

// `rgb`: a whole screen, three bytes a pixel, row by row.
void paintPointerMark(std::span<std::uint8_t> rgb, const runtime::PointerState& pointer);

}  // namespace session
