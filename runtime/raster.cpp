#include "runtime/raster.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "runtime/glyphs.h"
#include "runtime/utf8.h"

namespace runtime {

namespace {

constexpr int kSymbolScale = 2;  // each glyph pixel of a symbol is a 2 x 2 block

bool allFinite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The pixel whose centre is nearest to a world coordinate. Kept in double:
// a pixel far off the screen need not fit an int.
double toPixel(double v) { return std::floor(v + 0.5); }

void plotIfOnScreen(Screen& screen, double x, double y, int colour) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) screen.plot(int(x), int(y), colour);
}

// Plots (along, across) with `along` on the x axis or, if not alongIsX, on y.
void plotOnAxes(Screen& screen, double along, double across, bool alongIsX, int colour) {
  if (alongIsX) {
    plotIfOnScreen(screen, along, across, colour);
  } else {
    plotIfOnScreen(screen, across, along, colour);
  }
}

// One glyph pixel of a symbol: a kSymbolScale-pixel square from (x, y).
void plotSymbolPixel(Screen& screen, double x, double y, int colour) {
  for (int dy = 0; dy < kSymbolScale; ++dy) {
    for (int dx = 0; dx < kSymbolScale; ++dx) plotIfOnScreen(screen, x + dx, y + dy, colour);
  }
}

// Draws a line between pixels (a1, b1) and (a2, b2) along its major axis a:
// one pixel per integer a, its b rounded from the exact line. Only the a
// within the screen's `aSize` pixels are visited, and each gets the b it has
// on the whole line, so clipping changes no pixel on the screen.
void drawAlongMajorAxis(Screen& screen, double a1, double b1, double a2, double b2, int aSize, bool aIsX, int colour) {
  if (a2 < a1) {  // one order for both directions, so a -> b and b -> a match
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const double slope = a2 > a1 ? (b2 - b1) / (a2 - a1) : 0.0;
  const double first = std::max(a1, 0.0);
  const double last = std::min(a2, double(aSize - 1));
  if (first > last) return;
  for (int a = int(first); a <= int(last); ++a) {
    plotOnAxes(screen, a, toPixel(b1 + (a - a1) * slope), aIsX, colour);
  }
}

// The ring's pixel offset across the axis for the integer offset d along it.
double offsetAcross(double radius, double d) { return toPixel(std::sqrt(radius * radius - d * d)); }

// Draws the two arcs of the ring that leave the centre along one axis in the
// direction `sign`: pixels (along + sign * d, across -/+ offsetAcross(d)) for
// the offsets d from 0 up to the diagonal. The four calls of drawCircle make
// the eight symmetric octants. Only the d whose pixels lie within the
// screen's `alongSize` pixels on this axis are visited.
void drawArcPair(Screen& screen, double along, double across, int sign, int alongSize, bool alongIsX, double radius,
                 int colour) {
  const double nearest = sign > 0 ? -along : along - (alongSize - 1);
  const double farthest = sign > 0 ? (alongSize - 1) - along : along;
  const double first = std::max(nearest, 0.0);
  const double last = std::min(farthest, std::floor(radius));
  if (first > last) return;
  const int steps = int(last - first);  // at most alongSize - 1
  for (int i = 0; i <= steps; ++i) {
    const double d = first + i;
    const double e = offsetAcross(radius, d);
    if (d > e) break;  // past the diagonal, and d - e only grows with d
    plotOnAxes(screen, along + sign * d, across - e, alongIsX, colour);
    plotOnAxes(screen, along + sign * d, across + e, alongIsX, colour);
  }
}

}  // namespace

void drawLine(Screen& screen, float x1, float y1, float x2, float y2, int colour) {
  if (!allFinite({x1, y1, x2, y2})) return;
  const double px1 = toPixel(x1), py1 = toPixel(y1);
  const double px2 = toPixel(x2), py2 = toPixel(y2);
  if (std::abs(px2 - px1) >= std::abs(py2 - py1)) {
    drawAlongMajorAxis(screen, px1, py1, px2, py2, kScreenWidth, true, colour);
  } else {
    drawAlongMajorAxis(screen, py1, px1, py2, px2, kScreenHeight, false, colour);
  }
}

void drawBox(Screen& screen, float x1, float y1, float x2, float y2, int colour) {
  if (!allFinite({x1, y1, x2, y2})) return;  // not even the sides that would be finite
  drawLine(screen, x1, y1, x2, y1, colour);
  drawLine(screen, x2, y1, x2, y2, colour);
  drawLine(screen, x2, y2, x1, y2, colour);
  drawLine(screen, x1, y2, x1, y1, colour);
}

void drawCircle(Screen& screen, float cx, float cy, float radius, int colour) {
  if (!allFinite({cx, cy, radius})) return;
  // No point lies at a negative distance from the centre, so a negative
  // radius draws nothing (and erasing it erases nothing).
  if (radius < 0) return;
  const double x = toPixel(cx), y = toPixel(cy);
  for (int sign : {-1, 1}) {
    drawArcPair(screen, x, y, sign, kScreenWidth, true, radius, colour);
    drawArcPair(screen, y, x, sign, kScreenHeight, false, radius, colour);
  }
}

void drawSymbols(Screen& screen, float x, float y, std::string_view text, int colour) {
  if (!allFinite({x, y})) return;
  const double top = toPixel(y);
  double left = toPixel(x);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<Glyph> glyph = findGlyph(nextCodePoint(text, pos));
    if (!glyph) {  // nothing to show, but it takes a half-width place
      left += kSymbolScale * kCellWidth;
      continue;
    }
    for (int gy = 0; gy < kCellHeight; ++gy) {
      for (int gx = 0; gx < glyph->width; ++gx) {
        if (glyph->pixel(gx, gy)) plotSymbolPixel(screen, left + kSymbolScale * gx, top + kSymbolScale * gy, colour);
      }
    }
    left += kSymbolScale * glyph->width;
  }
}

}  // namespace runtime
