#include "runtime/glyphs.h"

#include <algorithm>
#include <span>
#include <vector>

#include "runtime/glyph_table.h"

namespace runtime {

const Glyph* findGlyph(char32_t ch) {
  const std::span entries(kGlyphEntries, kGlyphCount);
  // One Glyph per entry, built once, so callers can keep the pointer.
  static const std::vector<Glyph> glyphs = [&] {
    std::vector<Glyph> all;
    all.reserve(entries.size());
    for (const GlyphEntry& entry : entries) all.push_back({entry.width, kGlyphBitmaps + entry.offset});
    return all;
  }();
  const auto found = std::lower_bound(entries.begin(), entries.end(), ch,
                                      [](const GlyphEntry& entry, char32_t c) { return entry.codePoint < c; });
  if (found == entries.end() || found->codePoint != ch) return nullptr;
  return &glyphs[found - entries.begin()];
}

}  // namespace runtime
