#pragma once
// The icon at the smallest sizes (16 to 24 pixels), where the lesson's
// picture scaled down would be mostly black with faint lines: the same figure
// drawn for the size, with thick strokes and strong colours. The circle
// through A, B and C fills the tile, the three points sit on it as yellow
// dots, and its centre, the point the pupils look for, is a cyan dot.
#include <cstdint>
#include <vector>

namespace tools {

struct IconPoint {
  double x, y;
};

// In the lesson's units: the three vertices and the centre of the circle
// through them.
struct IconFigure {
  IconPoint a, b, c, centre;
};

// `size` x `size` pixels, RGBA, rows top to bottom, on the same black tile
// with rounded corners as the larger sizes.
std::vector<std::uint8_t> renderSmallIcon(const IconFigure& figure, int size);

}  // namespace tools
