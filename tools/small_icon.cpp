#include "tools/small_icon.h"

#include <algorithm>
#include <cmath>

#include "runtime/screen.h"
#include "tools/icon_image.h"

namespace tools {
namespace {

constexpr int kSamplesPerSide = 8;  // per pixel and axis, for smooth edges

double distance(IconPoint p, IconPoint q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Where the figure lies in the icon: its circle centred, with room left
// around it for the dots.
struct Placement {
  double scale;  // icon pixels per lesson unit
  double middle;

  IconPoint place(IconPoint lessonPoint, IconPoint centre) const {
    return {middle + (lessonPoint.x - centre.x) * scale, middle + (lessonPoint.y - centre.y) * scale};
  }
};

}  // namespace

std::vector<std::uint8_t> renderSmallIcon(const IconFigure& figure, int size) {
  const double radius = 0.34 * size;
  const Placement placement{radius / distance(figure.b, figure.centre), size / 2.0};
  const IconPoint vertices[] = {placement.place(figure.a, figure.centre), placement.place(figure.b, figure.centre),
                                placement.place(figure.c, figure.centre)};
  const IconPoint centre{placement.middle, placement.middle};
  // Strokes and dots a pixel and a half wide or more: a line of one pixel
  // blurs into the black at these sizes.
  const double stroke = std::max(1.75, size / 10.0);
  const double dotRadius = size / 8.0;
  const double ringRadius = dotRadius + 0.6;  // a black ring parts a dot from the circle
  const double centreRadius = size / 13.0;
  const runtime::Rgb& black = runtime::kPalette[0];
  const runtime::Rgb& white = runtime::kPalette[7];
  const runtime::Rgb& yellow = runtime::kPalette[6];
  const runtime::Rgb& cyan = runtime::kPalette[5];

  // The colour of the figure at a point, drawn back to front.
  auto colourAt = [&](IconPoint p) -> const runtime::Rgb& {
    if (distance(p, centre) <= centreRadius) return cyan;
    for (const IconPoint& vertex : vertices) {
      const double d = distance(p, vertex);
      if (d <= dotRadius) return yellow;
      if (d <= ringRadius) return black;
    }
    if (std::abs(distance(p, centre) - radius) <= stroke / 2) return white;
    return black;
  };

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  constexpr int samples = kSamplesPerSide * kSamplesPerSide;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int covered = 0;
      double sum[3] = {0, 0, 0};
      for (int j = 0; j < kSamplesPerSide; ++j) {
        for (int i = 0; i < kSamplesPerSide; ++i) {
          const IconPoint p{px + (i + 0.5) / kSamplesPerSide, py + (j + 0.5) / kSamplesPerSide};
          if (!insideIconTile(p.x, p.y, size)) continue;
          ++covered;
          const runtime::Rgb& colour = colourAt(p);
          sum[0] += colour.r;
          sum[1] += colour.g;
          sum[2] += colour.b;
        }
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      // Colours over the covered part alone: the tile's edge fades by its alpha.
      for (int c = 0; c < 3; ++c)
        out[c] = covered ? static_cast<std::uint8_t>(std::lround(sum[c] / covered)) : 0;
      out[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / samples));
    }
  }
  return rgba;
}

}  // namespace tools
