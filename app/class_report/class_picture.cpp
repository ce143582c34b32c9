#include "app/class_report/class_picture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "lesson/lesson.h"
#include "runtime/ops.h"
#include "runtime/paper_colours.h"
#include "runtime/runtime.h"

namespace app {
namespace {

using runtime::kScreenHeight;
using runtime::kScreenWidth;
using runtime::onPaper;
using Rgb = runtime::Rgb;

// The figure's own colours: the triangle, the bisectors and the circle
// through A, B and C faint, the vertices and the centre strong.
constexpr int kFaint = 1, kCentre = 2;
Rgb figureColour(std::uint8_t colour) { return colour == kFaint ? Rgb{150, 150, 160} : onPaper(colour); }

// Paper for the lesson to draw on: no pointer, no sound, never closed.
class Paper final : public runtime::Platform {
 public:
  bool sync(runtime::Micros, const runtime::Screen&, runtime::Pointer&) override { return true; }
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}
};

}  // namespace

// The lesson's figure with A at its start place, drawn by the lesson: the
// vertices as the set-up draws them, under the menu bar, over the figure
// that follows A as it moves (the bisectors, the outline, the circle
// through B around the centre point, and the centre point's marker).
runtime::Screen classFigure() {
  Paper paper;
  // On the heap: a screen is too large for a small stack (the page's).
  const auto rt = std::make_unique<runtime::Runtime>(paper);
  const auto vertices = std::make_unique<runtime::Screen>();
  lesson::Lesson lesson;
  rt->run([&] {
    runtime::PbSetReadPtr(lesson::kItemLabels);
    lesson.initRoutine();
    lesson.setupRoutine();
    *vertices = rt->screen();
    runtime::PsCLS();
    lesson.figureOfA(kFaint, kCentre);
  });
  runtime::Screen& drawn = rt->screen();
  for (int y = lesson::kMenuBarHeight + 1; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (const std::uint8_t colour = vertices->pixel(x, y)) drawn.plot(x, y, colour);
  return drawn;
}

namespace {

void blend(std::uint8_t* pixel, Rgb ink, double amount) {
  pixel[0] = std::uint8_t(std::lround(pixel[0] + (ink.r - pixel[0]) * amount));
  pixel[1] = std::uint8_t(std::lround(pixel[1] + (ink.g - pixel[1]) * amount));
  pixel[2] = std::uint8_t(std::lround(pixel[2] + (ink.b - pixel[2]) * amount));
}

// A dot of `radius` picture pixels around screen pixel (x, y), as far as it
// reaches into the picture's rows [first, last).
void dot(std::span<std::uint8_t> rgb, int first, int last, int x, int y, int radius, Rgb ink, double amount) {
  const int cx = x * kClassPictureScale + kClassPictureScale / 2, cy = y * kClassPictureScale + kClassPictureScale / 2;
  for (int py = std::max(first, cy - radius); py <= std::min(last - 1, cy + radius); ++py)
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

std::vector<std::uint8_t> ClassPicture::render() const {
  std::vector<std::uint8_t> rgb(std::size_t(kClassPictureWidth) * kClassPictureHeight * 3);
  renderRows(rgb, 0, kClassPictureHeight, classFigure());
  return rgb;
}

// Each pupil's probe is a pale blue dot; many over one spot darken it. A
// point that beeped is a larger orange dot, drawn over the rest. The figure
// goes on top, so that it stays legible under a crowded class. Only the dots
// that reach into the rows are drawn, in the same order as for the whole.
void ClassPicture::renderRows(std::span<std::uint8_t> rgb, int first, int last, const runtime::Screen& drawn) const {
  const std::size_t rowBytes = std::size_t(kClassPictureWidth) * 3;
  std::fill(rgb.begin() + std::ptrdiff_t(first * rowBytes), rgb.begin() + std::ptrdiff_t(last * rowBytes), 255);
  constexpr Rgb kProbeInk{30, 80, 200}, kBeepInk{230, 110, 0};
  constexpr int kLargest = 3;  // the radius of the larger dot
  const int top = std::max(0, (first - kLargest) / kClassPictureScale - 1);
  const int bottom = std::min(kScreenHeight, (last + kLargest) / kClassPictureScale + 1);
  for (int pass = 0; pass < 2; ++pass)
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::size_t i = std::size_t(y) * kScreenWidth + std::size_t(x);
        const int count = pass == 0 ? probedBy_[i] - beepedBy_[i] : beepedBy_[i];
        if (count <= 0) continue;
        const double amount = 1 - std::pow(pass == 0 ? 0.6 : 0.45, count);
        dot(rgb, first, last, x, y, pass == 0 ? 2 : kLargest, pass == 0 ? kProbeInk : kBeepInk, amount);
      }
  for (int y = first; y < last; ++y)
    for (int x = 0; x < kClassPictureWidth; ++x) {
      const std::uint8_t colour = drawn.pixel(x / kClassPictureScale, y / kClassPictureScale);
      if (colour == 0) continue;
      const Rgb c = figureColour(colour);
      std::uint8_t* p = &rgb[std::size_t(y) * rowBytes + std::size_t(x) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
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
