#pragma once
// Any RGB picture as PNG (libpng), for the screenshot and the class report.
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace app {

// Writes `width` x `height` pixels, three bytes each, row by row; returns
// whether all of it was written. `filters`, when given, holds each row's
// filter as pngRowFilters found it: the same bytes, sooner.
bool writeRgbPng(std::ostream& out, std::span<const std::uint8_t> rgb, int width, int height,
                 std::span<const std::uint8_t> filters = {});

// The filter (PNG_FILTER_VALUE_*) that libpng's own choice gives each of the
// rows [first, first + count) of such a picture. The choice for a row looks
// at that row and the one above alone, so bands of one picture can be
// chosen on several threads. Empty when libpng fails.
std::vector<std::uint8_t> pngRowFilters(std::span<const std::uint8_t> rgb, int width, int first, int count);

}  // namespace app
