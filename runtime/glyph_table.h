#pragma once
// The glyph table that tools/make_glyphs.py generates: every bitmap in one
// array, and one entry per character, sorted by code point.
#include <cstddef>
#include <cstdint>

namespace runtime {

struct GlyphEntry {
  char32_t codePoint;
  std::uint8_t width;    // 8 or 16 pixels
  std::uint32_t offset;  // of the glyph's 16 rows in kGlyphBitmaps
};

extern const std::uint8_t kGlyphBitmaps[];
extern const GlyphEntry kGlyphEntries[];
extern const std::size_t kGlyphCount;

}  // namespace runtime
