#pragma once
// Any RGB picture as PNG (libpng), for the screenshot and the class report.
#include <cstdint>
#include <ostream>
#include <span>

namespace app {

// Writes `width` x `height` pixels, three bytes each, row by row; returns
// whether all of it was written.
bool writeRgbPng(std::ostream& out, std::span<const std::uint8_t> rgb, int width, int height);

}  // namespace app
