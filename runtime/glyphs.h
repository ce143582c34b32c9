#pragma once
// Glyphs of GNU Unifont (Japanese variant) for every character of code page
// 932: 8 x 16 half-width and 16 x 16 full-width bitmaps.
#include <cstdint>
#include <optional>

namespace runtime {

struct Glyph {
  int width;                  // 8 or 16 pixels
  const std::uint8_t* rows;   // 16 rows, width / 8 bytes each, most significant bit leftmost
  bool pixel(int x, int y) const { return rows[y * (width / 8) + x / 8] & (0x80 >> (x % 8)); }
};

// Nothing for a character the table does not hold.
std::optional<Glyph> findGlyph(char32_t ch);

}  // namespace runtime
