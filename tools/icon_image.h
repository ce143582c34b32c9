#pragma once
// The program's icon, drawn from the lesson's own picture: a part of the
// graphics plane, centred on a black tile with rounded corners and scaled
// down so that a line one unit wide stays about a pixel wide at every size.
#include <cstdint>
#include <vector>

#include "runtime/screen.h"

namespace tools {

struct PlaneRect {
  int left, top, width, height;
};

// Whether a point lies on the icon's tile: a square of `side` whose corners
// are rounded to an eighth of it.
bool insideIconTile(double x, double y, double side);

// `size` x `size` pixels, RGBA, rows top to bottom. The tile is `tileSide`
// units square with `part` in its middle; the text layer is left out.
std::vector<std::uint8_t> renderIcon(const runtime::Screen& screen, PlaneRect part, int tileSide, int size);

}  // namespace tools
