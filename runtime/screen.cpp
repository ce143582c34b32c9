#include "runtime/screen.h"

#include <algorithm>

#include "runtime/glyphs.h"
#include "runtime/utf8.h"

namespace runtime {

const std::array<Rgb, kPaletteSize> kPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x30, 0x60, 0xE8},  // blue
    {0xE8, 0x40, 0x40},  // red
    {0xD8, 0x50, 0xD8},  // magenta
    {0x40, 0xC0, 0x50},  // green
    {0x40, 0xE8, 0xF8},  // cyan, the highlight
    {0xF0, 0xDC, 0x40},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

namespace {

bool onLayer(int column, int row) { return column >= 0 && column < kTextColumns && row >= 0 && row < kTextRows; }

// Draws the 8-pixel-wide slice of `glyph` that starts at glyph column `left`
// into the cell whose top-left pixel is (x, y).
void drawGlyphSlice(std::span<std::uint8_t, kRgbFrameBytes> rgb, const Glyph& glyph, int left, int x,
                    int y, const Rgb& colour) {
  for (int gy = 0; gy < kCellHeight; ++gy) {
    for (int gx = 0; gx < kCellWidth; ++gx) {
      if (!glyph.pixel(left + gx, gy)) continue;
      std::uint8_t* out = &rgb[((y + gy) * kScreenWidth + x + gx) * 3];
      out[0] = colour.r;
      out[1] = colour.g;
      out[2] = colour.b;
    }
  }
}

}  // namespace

Screen::Screen() = default;

int Screen::print(int column, int row, std::string_view text, int colour) {
  const auto cellColour = std::uint8_t(colour & 7);
  // The text's row as it was, to tell whether the text changed what it shows:
  // writing a full-width character blanks its halves on the way.
  std::array<Cell, kTextColumns> before;
  Cell* const line = onLayer(0, row) ? &cells_[row * kTextColumns] : nullptr;
  if (line) std::copy(line, line + kTextColumns, before.begin());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t ch = nextCodePoint(text, pos);
    const std::optional<Glyph> glyph = findGlyph(ch);
    putCell(column++, row, {ch, cellColour, false});
    if (glyph && glyph->width == 2 * kCellWidth) putCell(column++, row, {ch, cellColour, true});
  }
  if (line && !std::equal(before.begin(), before.end(), line, looksTheSame)) ++generation_;
  return column;
}

void Screen::putCell(int column, int row, Cell cell) {
  if (!onLayer(column, row)) return;
  Cell* line = &cells_[row * kTextColumns];
  // Half of a full-width character cannot stay: blank the half not overwritten.
  if (line[column].rightHalf) {
    if (column > 0) line[column - 1] = Cell{};
  } else if (column + 1 < kTextColumns && line[column + 1].rightHalf) {
    line[column + 1] = Cell{};
  }
  line[column] = cell;
}

// A blank shows nothing, so its colour changes no pixel.
bool Screen::looksTheSame(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.rightHalf == b.rightHalf && (a.colour == b.colour || a.ch == U' ');
}

bool Screen::blank() const {
  for (std::uint8_t colour : plane_)
    if (colour) return false;
  for (const Cell& cell : cells_)
    if (cell.ch != U' ') return false;
  return true;
}

void Screen::clear() {
  const bool wasBlank = blank();
  plane_.fill(0);
  cells_.fill(Cell{});
  if (!wasBlank) ++generation_;
}

void Screen::compose(std::span<std::uint8_t, kRgbFrameBytes> rgb) const {
  // Through plain pointers: a build for size may leave each element access
  // a call, a quarter of a million times a frame.
  const Rgb* const palette = kPalette.data();
  std::uint8_t* out = rgb.data();
  for (const std::uint8_t* in = plane_.data(); in != plane_.data() + plane_.size(); ++in, out += 3) {
    const Rgb& colour = palette[*in];
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const Cell& cell = cells_[row * kTextColumns + column];
      if (cell.ch == U' ') continue;
      const std::optional<Glyph> glyph = findGlyph(cell.ch);
      if (!glyph) continue;
      // Each cell shows its own 8 columns of the glyph, so a full-width
      // character cut by the layer's edge shows the half that is on it.
      drawGlyphSlice(rgb, *glyph, cell.rightHalf ? kCellWidth : 0, column * kCellWidth, row * kCellHeight,
                     kPalette[cell.colour]);
    }
  }
}

}  // namespace runtime
