#include "tools/icon_image.h"

#include <algorithm>
#include <cmath>

namespace tools {

bool insideIconTile(double x, double y, double side) {
  const double radius = side / 8;
  const double cx = std::clamp(x, radius, side - radius);
  const double cy = std::clamp(y, radius, side - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

std::vector<std::uint8_t> renderIcon(const runtime::Screen& screen, PlaneRect part, int tileSide, int size) {
  const double unitsPerPixel = static_cast<double>(tileSide) / size;
  // Point samples on a grid of at least one per unit, so no line slips
  // between them.
  const int grid = std::max(2, static_cast<int>(std::ceil(unitsPerPixel)));
  const int samples = grid * grid;
  // A line one unit wide covers about 1/unitsPerPixel of a pixel it crosses.
  // Brightening by the square root of that keeps it visible, and keeps the
  // thick lines (the outline, the circle) brighter than the thin ones (the
  // bisectors), as they are in the lesson.
  const double gain = std::max(1.0, std::sqrt(unitsPerPixel));
  const int offsetX = (tileSide - part.width) / 2;
  const int offsetY = (tileSide - part.height) / 2;

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int covered = 0;
      double sum[3] = {0, 0, 0};
      for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
          const double tx = (px + (i + 0.5) / grid) * unitsPerPixel;
          const double ty = (py + (j + 0.5) / grid) * unitsPerPixel;
          if (!insideIconTile(tx, ty, tileSide)) continue;
          ++covered;
          const int x = static_cast<int>(tx) - offsetX;
          const int y = static_cast<int>(ty) - offsetY;
          if (x < 0 || y < 0 || x >= part.width || y >= part.height) continue;
          const runtime::Rgb& colour = runtime::kPalette[screen.pixel(part.left + x, part.top + y)];
          sum[0] += colour.r;
          sum[1] += colour.g;
          sum[2] += colour.b;
        }
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(std::min(255.0, std::round(sum[c] / samples * gain)));
      out[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / samples));
    }
  }
  return rgba;
}

}  // namespace tools
