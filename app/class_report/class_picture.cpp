#include "app/class_report/class_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "runtime/paper_colours.h"
#include "runtime/raster.h"

namespace app {
namespace {

using runtime::kScreenHeight;
using runtime::kScreenWidth;
using runtime::onPaper;
using Rgb = runtime::Rgb;

// The figure's own colours: the triangle and the bisectors faint, the
// vertices and the centre strong.
constexpr int kFaint = 1, kVertex = 7, kCentre = 2;
Rgb figureColour(std::uint8_t colour) { return colour == kFaint ? Rgb{150, 150, 160} : onPaper(colour); }

// The lesson's figure with A at its start place.
runtime::Screen figure() {
  constexpr double ax = 400, ay = 100, bx = 100, by = 350, cx = 500, cy = 350;
  runtime::Screen screen;
  runtime::drawLine(screen, ax, ay, bx, by, kFaint);
  runtime::drawLine(screen, bx, by, cx, cy, kFaint);
  runtime::drawLine(screen, cx, cy, ax, ay, kFaint);
  // Each side's perpendicular bisector, across the whole canvas.
  const double sides[3][4] = {{ax, ay, bx, by}, {bx, by, cx, cy}, {cx, cy, ax, ay}};
  for (const auto& s : sides) {
    const double mx = (s[0] + s[2]) / 2, my = (s[1] + s[3]) / 2, dx = s[3] - s[1], dy = s[0] - s[2];
    const double reach = 750 / std::hypot(dx, dy);
    runtime::drawLine(screen, float(mx - dx * reach), float(my - dy * reach), float(mx + dx * reach),
                      float(my + dy * reach), kFaint);
  }
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
  runtime::drawCircle(screen, float(ux), float(uy), 4, kCentre);
  runtime::drawCircle(screen, float(ux), float(uy), 5, kCentre);
  for (const auto& [x, y, label, lx, ly] : {std::tuple{ax, ay, "Ａ", ax - 15, ay - 50},
                                           std::tuple{bx, by, "Ｂ", bx - 40, by + 10},
                                           std::tuple{cx, cy, "Ｃ", cx + 10, cy + 10}}) {
    runtime::drawCircle(screen, float(x), float(y), 10, kVertex);
    runtime::drawSymbols(screen, float(lx), float(ly), label, kVertex);
  }
  return screen;
}

void blend(std::uint8_t* pixel, Rgb ink, double amount) {
  pixel[0] = std::uint8_t(std::lround(pixel[0] + (ink.r - pixel[0]) * amount));
  pixel[1] = std::uint8_t(std::lround(pixel[1] + (ink.g - pixel[1]) * amount));
  pixel[2] = std::uint8_t(std::lround(pixel[2] + (ink.b - pixel[2]) * amount));
}

// A dot of `radius` picture pixels around screen pixel (x, y).
void dot(std::vector<std::uint8_t>& rgb, int x, int y, int radius, Rgb ink, double amount) {
  const int cx = x * kClassPictureScale + kClassPictureScale / 2, cy = y * kClassPictureScale + kClassPictureScale / 2;
  for (int py = std::max(0, cy - radius); py <= std::min(kClassPictureHeight - 1, cy + radius); ++py)
    for (int px = std::max(0, cx - radius); px <= std::min(kClassPictureWidth - 1, cx + radius); ++px)
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius)
        blend(&rgb[(std::size_t(py) * kClassPictureWidth + std::size_t(px)) * 3], ink, amount);
}

}  // namespace

void ClassPicture::add(std::span<const std::uint8_t> probes) {
  for (std::size_t i = 0; i < std::min(kPixels, probes.size()); ++i) {
    if (probes[i]) ++probedBy_[i];
    if (probes[i] == kBeeped) ++beepedBy_[i];
  }
}

// Each pupil's probe is a pale blue dot; many over one spot darken it. A
// point that beeped is a larger orange dot, drawn over the rest. The figure
// goes on top, so that it stays legible under a crowded class.
std::vector<std::uint8_t> ClassPicture::render() const {
  std::vector<std::uint8_t> rgb(std::size_t(kClassPictureWidth) * kClassPictureHeight * 3, 255);
  constexpr Rgb kProbeInk{30, 80, 200}, kBeepInk{230, 110, 0};
  for (int pass = 0; pass < 2; ++pass)
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::size_t i = std::size_t(y) * kScreenWidth + std::size_t(x);
        const int count = pass == 0 ? probedBy_[i] - beepedBy_[i] : beepedBy_[i];
        if (count <= 0) continue;
        const double amount = 1 - std::pow(pass == 0 ? 0.6 : 0.45, count);
        dot(rgb, x, y, pass == 0 ? 2 : 3, pass == 0 ? kProbeInk : kBeepInk, amount);
      }
  const runtime::Screen drawn = figure();
  for (int y = 0; y < kClassPictureHeight; ++y)
    for (int x = 0; x < kClassPictureWidth; ++x) {
      const std::uint8_t colour = drawn.pixel(x / kClassPictureScale, y / kClassPictureScale);
      if (colour == 0) continue;
      const Rgb c = figureColour(colour);
      std::uint8_t* p = &rgb[(std::size_t(y) * kClassPictureWidth + std::size_t(x)) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  return rgb;
}

std::vector<std::uint8_t> printThumbnail(const runtime::Screen& screen, int& width, int& height) {
  width = kScreenWidth / 2;
  height = kScreenHeight / 2;
  std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The brightest of the four keeps one-pixel lines; on paper, the darkest.
      std::uint8_t colour = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) colour = std::max(colour, screen.pixel(2 * x + dx, 2 * y + dy));
      const Rgb c = onPaper(colour);
      std::uint8_t* p = &rgb[(std::size_t(y) * width + std::size_t(x)) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  return rgb;
}

}  // namespace app
