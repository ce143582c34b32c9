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
// Up to this radius a circle is drawn by visiting every offset from its
// centre: at most ~1450 steps, fewer than the screen-bounded walk would take.
constexpr float kSmallCircle = 2048;

bool allFinite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// floor(v) without the library call: exact, since a double below 2^52 in
// size converts to a 64-bit integer and back unchanged but for its fraction.
double floorOf(double v) {
  if (!(std::fabs(v) < 0x1p52)) return std::floor(v);
  const double truncated = double(static_cast<long long>(v));
  return truncated > v ? truncated - 1 : truncated;
}

// The pixel whose centre is nearest to a world coordinate. Kept in double:
// a pixel far off the screen need not fit an int.
double toPixel(double v) { return floorOf(v + 0.5); }

void plotIfOnScreen(Screen::Pen& pen, double x, double y) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) pen.put(int(x), int(y));
}

// Plots (along, across) with `along` on the x axis or, if not alongIsX, on y.
void plotOnAxes(Screen::Pen& pen, double along, double across, bool alongIsX) {
  if (alongIsX) {
    plotIfOnScreen(pen, along, across);
  } else {
    plotIfOnScreen(pen, across, along);
  }
}

// One glyph pixel of a symbol: a kSymbolScale-pixel square from (x, y).
void plotSymbolPixel(Screen::Pen& pen, double x, double y) {
  for (int dy = 0; dy < kSymbolScale; ++dy) {
    for (int dx = 0; dx < kSymbolScale; ++dx) plotIfOnScreen(pen, x + dx, y + dy);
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
  const double bSize = aIsX ? kScreenHeight : kScreenWidth;
  Screen::Pen pen(screen, colour);
  // In runs: first every b of the run (a loop the compiler can vectorise),
  // then the pixels.
  constexpr int kRun = 64;
  int bs[kRun];
  for (int start = int(first); start <= int(last); start += kRun) {
    const int n = std::min(kRun, int(last) - start + 1);
    for (int i = 0; i < n; ++i) {
      // b = floor(v) lies on the screen exactly when v does, and then floor
      // is the truncation.
      const double v = b1 + (start + i - a1) * slope + 0.5;
      bs[i] = v >= 0 && v < bSize ? int(v) : -1;
    }
    for (int i = 0; i < n; ++i) {
      if (bs[i] < 0) continue;
      aIsX ? pen.put(start + i, bs[i]) : pen.put(bs[i], start + i);
    }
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
  const double last = std::min(farthest, floorOf(radius));
  if (first > last) return;
  const int steps = int(last - first);  // at most alongSize - 1
  Screen::Pen pen(screen, colour);
  for (int i = 0; i <= steps; ++i) {
    const double d = first + i;
    const double e = offsetAcross(radius, d);
    if (d > e) break;  // past the diagonal, and d - e only grows with d
    plotOnAxes(pen, along + sign * d, across - e, alongIsX);
    plotOnAxes(pen, along + sign * d, across + e, alongIsX);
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
  // The ring lies within floor(radius + 0.5) of its centre.
  constexpr double kReach = kSmallCircle + 1;
  if (radius <= kSmallCircle) {
    if (x < -kReach || x > kScreenWidth + kReach || y < -kReach || y > kScreenHeight + kReach) return;
    // The same pixels as the four arc pairs below, each offset worked out
    // once for its eight octants; plot skips the points off the screen.
    const int cx = int(x), cy = int(y);
    const int reach = int(offsetAcross(radius, 0));
    const bool whole = cx - reach >= 0 && cx + reach < kScreenWidth && cy - reach >= 0 && cy + reach < kScreenHeight;
    Screen::Pen pen(screen, colour);
    // In runs: first every offset of the run (square roots the compiler can
    // vectorise; sqrt(r^2 - d^2) + 0.5 is never negative, so its floor is
    // the truncation), then the pixels.
    constexpr int kRun = 64;
    int es[kRun];
    const double squared = double(radius) * radius;
    // The octant ends where d passes e, near r / sqrt(2): d <= e needs
    // d <= sqrt(r^2 - d^2) + 0.5, so d < r / sqrt(2) + 0.5. No offset past
    // that is worked out.
    const int lastD = std::min(int(radius), int(radius * 0.7072f) + 1);
    for (int start = 0; start <= lastD; start += kRun) {
      const int n = std::min(kRun, lastD - start + 1);
      for (int i = 0; i < n; ++i) {
        const double d = start + i;
        es[i] = int(std::sqrt(squared - d * d) + 0.5);
      }
      for (int i = 0; i < n; ++i) {
        const int d = start + i, e = es[i];
        if (d > e) return;
        for (const auto& [along, across] : {std::pair{d, e}, std::pair{e, d}}) {
          for (const auto& [px, py] : {std::pair{cx + along, cy - across}, std::pair{cx + along, cy + across},
                                       std::pair{cx - along, cy - across}, std::pair{cx - along, cy + across}}) {
            whole ? pen.put(px, py) : pen.plot(px, py);
          }
        }
      }
    }
    return;
  }
  // A large circle: visit only the offsets whose pixels can lie on the screen.
  for (int sign : {-1, 1}) {
    drawArcPair(screen, x, y, sign, kScreenWidth, true, radius, colour);
    drawArcPair(screen, y, x, sign, kScreenHeight, false, radius, colour);
  }
}

void drawSymbols(Screen& screen, float x, float y, std::string_view text, int colour) {
  if (!allFinite({x, y})) return;
  const double top = toPixel(y);
  double left = toPixel(x);
  Screen::Pen pen(screen, colour);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<Glyph> glyph = findGlyph(nextCodePoint(text, pos));
    if (!glyph) {  // nothing to show, but it takes a half-width place
      left += kSymbolScale * kCellWidth;
      continue;
    }
    for (int gy = 0; gy < kCellHeight; ++gy) {
      for (int gx = 0; gx < glyph->width; ++gx) {
        if (glyph->pixel(gx, gy)) plotSymbolPixel(pen, left + kSymbolScale * gx, top + kSymbolScale * gy);
      }
    }
    left += kSymbolScale * glyph->width;
  }
}

}  // namespace runtime
