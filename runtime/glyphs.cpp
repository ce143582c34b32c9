/*
 * Finds a character's bitmap by binary search, which relies on the table's order by code point.
 */
#include "runtime/glyphs.h"

#include <algorithm>
#include <span>

#include "runtime/glyph_table.h"

namespace runtime {

std::optional<Glyph> findGlyph(char32_t ch) {
  const std::span entries(kGlyphEntries, kGlyphCount);
  const auto found = std::lower_bound(entries.begin(), entries.end(), ch,
                                      [](const GlyphEntry& entry, char32_t c) { return entry.codePoint < c; });
  // The search stops at the first entry not below ch, which may be a higher character.
  if (found == entries.end() || found->codePoint != ch) return std::nullopt;
  return Glyph{found->width, kGlyphBitmaps + found->offset};
}

}  // namespace runtime
