#include "app/pictures/print_picture.h"

#include <algorithm>

#include "runtime/glyphs.h"
#include "runtime/utf8.h"

namespace app {
namespace {

using runtime::kPrintCaptionLeft;
using runtime::kPrintCaptionRows;
using runtime::kPrintCaptionTop;

// Paints screen pixel (x, y) of the picture, a square of kPrintScale pixels.
void paint(std::vector<std::uint8_t>& rgb, int x, int y, runtime::Rgb colour) {
  for (int dy = 0; dy < kPrintScale; ++dy) {
    std::uint8_t* out = &rgb[((std::size_t(y) * kPrintScale + dy) * kPrintWidth + std::size_t(x) * kPrintScale) * 3];
    for (int dx = 0; dx < kPrintScale; ++dx, out += 3) out[0] = colour.r, out[1] = colour.g, out[2] = colour.b;
  }
}

// The caption in the band under the figure, glyph by glyph, in the lesson's
// own font; a character it has no glyph for leaves a half-width gap, and
// what does not fit the width is left off.
void drawCaption(std::vector<std::uint8_t>& rgb, std::string_view caption) {
  const runtime::Rgb ink = runtime::onPaper(7);
  int left = kPrintCaptionLeft;
  for (std::size_t pos = 0; pos < caption.size();) {
    const std::optional<runtime::Glyph> glyph = runtime::findGlyph(runtime::nextCodePoint(caption, pos));
    const int width = glyph ? glyph->width : 8;
    if (left + width > runtime::kScreenWidth - kPrintCaptionLeft) return;
    for (int y = 0; glyph && y < 16; ++y)
      for (int x = 0; x < width; ++x)
        if (glyph->pixel(x, y)) paint(rgb, left + x, runtime::kScreenHeight + kPrintCaptionTop + y, ink);
    left += width;
  }
}

}  // namespace

int printHeight(std::string_view caption) {
  return kPrintHeight + (caption.empty() ? 0 : kPrintCaptionRows * kPrintScale);
}

std::vector<std::uint8_t> printPicture(std::span<const std::uint8_t> shown, std::string_view caption) {
  // On white paper: every byte 255 where nothing is drawn.
  std::vector<std::uint8_t> rgb(std::size_t(kPrintWidth) * printHeight(caption) * 3, 255);
  for (int y = 0; y < runtime::kScreenHeight; ++y) {
    // One row of the picture, then the same row kPrintScale - 1 times more.
    std::uint8_t* const row = &rgb[std::size_t(y) * kPrintScale * kPrintWidth * 3];
    for (int x = 0; x < runtime::kScreenWidth; ++x) {
      const std::uint8_t* p = &shown[(std::size_t(y) * runtime::kScreenWidth + std::size_t(x)) * 3];
      const runtime::Rgb onPaper = runtime::shownOnPaper({p[0], p[1], p[2]});
      for (int i = 0; i < kPrintScale; ++i) {
        std::uint8_t* out = row + (std::size_t(x) * kPrintScale + std::size_t(i)) * 3;
        out[0] = onPaper.r, out[1] = onPaper.g, out[2] = onPaper.b;
      }
    }
    for (int i = 1; i < kPrintScale; ++i)
      std::copy(row, row + std::size_t(kPrintWidth) * 3, row + std::size_t(i) * kPrintWidth * 3);
  }
  drawCaption(rgb, caption);
  return rgb;
}

}  // namespace app
