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

// The colours of `count` palette indices from `in`, into `out` and not past
// it. Through plain pointers: a build for size may leave each element access
// a call, a quarter of a million times a frame.
void paintIndices(const std::uint8_t* in, int count, std::uint8_t* out) {
  const PairStore* const stores = kPairStores.data();
  for (; count > 2; count -= 2, in += 2, out += 6) std::memcpy(out, stores[in[0] | in[1] * kPaletteSize].data(), 8);
  if (count == 2) std::memcpy(out, stores[in[0] | in[1] * kPaletteSize].data(), 6);
  if (count == 1) std::memcpy(out, stores[in[0]].data(), 3);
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

Screen::ChangedRows Screen::rowsChangedSince(ChangeMark mark) const {
  ChangedRows rows;
  if (mark.screen != number_.value) {
    rows.any.set();
    rows.text.set();
    return rows;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    rows.any[std::size_t(y)] = rowChangedAt_[std::size_t(y)] > mark.generation;
    rows.text[std::size_t(y)] = textChangedAt_[std::size_t(y / kCellHeight)] > mark.generation;
  }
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
  if (line && !std::equal(before.begin(), before.end(), line, looksTheSame)) {
    noteChange(1, row * kCellHeight, (row + 1) * kCellHeight);
    textChangedAt_[std::size_t(row)] = generation_;
  }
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
  if (wasBlank) return;
  noteChange(1, 0, kScreenHeight);
  textChangedAt_.fill(generation_);
}

void Screen::copyRows(const Screen& from, const ChangedRows& rows) {
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto row = std::size_t(y);
    if (rows.any[row]) std::copy_n(&from.plane_[row * kScreenWidth], kScreenWidth, &plane_[row * kScreenWidth]);
  }
  for (int text = 0; text < kTextRows; ++text) {
    const auto cell = std::size_t(text * kTextColumns);
    if (rows.text[std::size_t(text * kCellHeight)]) std::copy_n(&from.cells_[cell], kTextColumns, &cells_[cell]);
  }
}

bool Screen::sameRows(const Screen& other, const ChangedRows& rows) const {
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto at = std::size_t(y) * kScreenWidth;
    if (rows.any[std::size_t(y)] && !std::equal(&plane_[at], &plane_[at] + kScreenWidth, &other.plane_[at]))
      return false;
  }
  for (int text = 0; text < kTextRows; ++text) {
    const auto cell = std::size_t(text * kTextColumns);
    if (rows.text[std::size_t(text * kCellHeight)] &&
        !std::equal(&cells_[cell], &cells_[cell] + kTextColumns, &other.cells_[cell]))
      return false;
  }
  return true;
}

void Screen::compose(std::span<std::uint8_t> rgb, int firstRow, int lastRow) const {
  composeArea(rgb.data(), firstRow, lastRow, 0, kScreenWidth);
}

void Screen::composeRun(int y, int firstColumn, int lastColumn, std::span<std::uint8_t> rgb) const {
  composeArea(rgb.data(), y, y + 1, firstColumn, lastColumn);
}

// `rgb` holds the area's pixels, its rows kRgbRowBytes apart.
void Screen::composeArea(std::uint8_t* rgb, int firstRow, int lastRow, int firstColumn, int lastColumn) const {
  if (firstRow >= lastRow || firstColumn >= lastColumn) return;
  for (int y = firstRow; y < lastRow; ++y)
    paintIndices(plane_.data() + std::size_t(y) * kScreenWidth + firstColumn, lastColumn - firstColumn,
                 rgb + std::size_t(y - firstRow) * kRgbRowBytes);
  for (int row = firstRow / kCellHeight; row <= (lastRow - 1) / kCellHeight; ++row) {
    const int top = std::max(firstRow, row * kCellHeight), bottom = std::min(lastRow, (row + 1) * kCellHeight);
    for (int column = firstColumn / kCellWidth; column <= (lastColumn - 1) / kCellWidth; ++column) {
      const Cell& cell = cells_[row * kTextColumns + column];
      if (cell.ch == U' ') continue;
      const std::optional<Glyph> glyph = findGlyph(cell.ch);
      if (!glyph) continue;
      // Each cell shows its own 8 columns of the glyph, so a full-width
      // character cut by the layer's edge shows the half that is on it.
      const int left = cell.rightHalf ? kCellWidth : 0;
      const Rgb& colour = kPalette[cell.colour];
      const int x0 = std::max(firstColumn, column * kCellWidth), x1 = std::min(lastColumn, (column + 1) * kCellWidth);
      for (int y = top; y < bottom; ++y) {
        for (int x = x0; x < x1; ++x) {
          if (!glyph->pixel(left + x - column * kCellWidth, y - row * kCellHeight)) continue;
          std::uint8_t* out = rgb + std::size_t(y - firstRow) * kRgbRowBytes + std::size_t(x - firstColumn) * 3;
          out[0] = colour.r;
          out[1] = colour.g;
          out[2] = colour.b;
        }
      }
    }
  }
}

}  // namespace runtime
