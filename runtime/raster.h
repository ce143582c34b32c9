#pragma once
// The rasterizer: shapes in world coordinates (1:1 with screen pixels) onto
// the screen. Every shape is a pure function of its arguments, so drawing it
// again in colour 0 hits exactly the pixels it drew (erasing is redrawing).
// Shapes clip to the screen first: the cost never grows with the part that
// lies off the screen, and non-finite coordinates draw nothing.
#include <string_view>

#include "runtime/screen.h"

namespace runtime {

void drawLine(Screen& screen, float x1, float y1, float x2, float y2, int colour);
void drawBox(Screen& screen, float x1, float y1, float x2, float y2, int colour);
void drawCircle(Screen& screen, float cx, float cy, float radius, int colour);
// Text on the graphics plane from its top-left corner, each glyph pixel a
// 2 x 2 block; only set pixels are drawn.
void drawSymbols(Screen& screen, float x, float y, std::string_view text, int colour);

}  // namespace runtime
