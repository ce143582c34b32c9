#include "runtime/screen.h"

#include <algorithm>
#include <atomic>
#include <cstring>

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

// Two pixels' colours, RGB RGB and two more bytes, to store a pair of pixels
// at once: the next pair overwrites the two more.
using PairStore = std::array<std::uint8_t, 8>;
const std::array<PairStore, kPaletteSize * kPaletteSize> kPairStores = [] {
  std::array<PairStore, kPaletteSize * kPaletteSize> stores{};
  for (std::size_t i = 0; i < stores.size(); ++i) {
    const Rgb& left = kPalette[i % kPaletteSize];
    const Rgb& right = kPalette[i / kPaletteSize];
    stores[i] = {left.r, left.g, left.b, right.r, right.g, right.b, 0, 0};
  }
  return stores;
}();
static_assert(kScreenWidth % 2 == 0);

struct Point {
  int x, y;
};

// Draws the glyph rows [top, bottom) of the 8-pixel-wide slice of `glyph`
// that starts at glyph column `left` into the cell whose top-left pixel is
// `cell` (x, y); `rgb` holds rows from `firstRow` on.
void drawGlyphSlice(std::span<std::uint8_t> rgb, int firstRow, const Glyph& glyph, int left, Point cell,
                    int top, int bottom, const Rgb& colour) {
  for (int gy = top; gy < bottom; ++gy) {
    for (int gx = 0; gx < kCellWidth; ++gx) {
      if (!glyph.pixel(left + gx, gy)) continue;
      std::uint8_t* out = &rgb[(std::size_t(cell.y + gy - firstRow) * kScreenWidth + std::size_t(cell.x + gx)) * 3];
      out[0] = colour.r;
      out[1] = colour.g;
      out[2] = colour.b;
    }
  }
}

}  // namespace

Screen::Screen() = default;

Screen::Number::Number() {
  static std::atomic<std::uint64_t> last{0};
  value = ++last;
}

void Screen::noteChange(std::uint64_t changes, int top, int bottom) {
  generation_ += changes;
  std::fill(rowChangedAt_.begin() + top, rowChangedAt_.begin() + bottom, generation_);
}

std::bitset<kScreenHeight> Screen::rowsChangedSince(ChangeMark mark) const {
  std::bitset<kScreenHeight> rows;
  if (mark.screen != number_.value) return rows.set();
  for (int y = 0; y < kScreenHeight; ++y) rows[std::size_t(y)] = rowChangedAt_[std::size_t(y)] > mark.generation;
  return rows;
}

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
  if (line && !std::equal(before.begin(), before.end(), line, looksTheSame))
    noteChange(1, row * kCellHeight, (row + 1) * kCellHeight);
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
  if (!wasBlank) noteChange(1, 0, kScreenHeight);
}

void Screen::compose(std::span<std::uint8_t> rgb, int firstRow, int lastRow) const {
  if (firstRow >= lastRow) return;
  // Through plain pointers: a build for size may leave each element access
  // a call, a quarter of a million times a frame.
  const PairStore* const stores = kPairStores.data();
  for (int y = firstRow; y < lastRow; ++y) {
    const std::uint8_t* in = plane_.data() + std::size_t(y) * kScreenWidth;
    std::uint8_t* out = rgb.data() + std::size_t(y - firstRow) * kRgbRowBytes;
    // The row's last pair has no next one to overwrite its two more bytes.
    for (const std::uint8_t* last = in + kScreenWidth - 2; in != last; in += 2, out += 6)
      std::memcpy(out, stores[in[0] | in[1] * kPaletteSize].data(), 8);
    std::memcpy(out, stores[in[0] | in[1] * kPaletteSize].data(), 6);
  }
  for (int row = firstRow / kCellHeight; row <= (lastRow - 1) / kCellHeight; ++row) {
    const int top = std::max(firstRow - row * kCellHeight, 0), bottom = std::min(lastRow - row * kCellHeight, kCellHeight);
    for (int column = 0; column < kTextColumns; ++column) {
      const Cell& cell = cells_[row * kTextColumns + column];
      if (cell.ch == U' ') continue;
      const std::optional<Glyph> glyph = findGlyph(cell.ch);
      if (!glyph) continue;
      // Each cell shows its own 8 columns of the glyph, so a full-width
      // character cut by the layer's edge shows the half that is on it.
      drawGlyphSlice(rgb, firstRow, *glyph, cell.rightHalf ? kCellWidth : 0, {column * kCellWidth, row * kCellHeight},
                     top, bottom, kPalette[cell.colour]);
    }
  }
}

}  // namespace runtime
