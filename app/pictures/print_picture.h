#pragma once
// The print picture: the screen as the user sees it, on white paper
// (runtime/paper_colours.h), each screen pixel a square of kPrintScale
// pixels: 2560 x 1600. The page makes the same picture from its canvas
// (web/print_picture.js).
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/paper_colours.h"

namespace app {

using runtime::kPrintScale;
inline constexpr int kPrintWidth = runtime::kScreenWidth * kPrintScale;
inline constexpr int kPrintHeight = runtime::kScreenHeight * kPrintScale;

// From the composed screen (640 x 400 RGB) to the print picture
// (kPrintWidth x kPrintHeight RGB), row by row.
std::vector<std::uint8_t> printPicture(std::span<const std::uint8_t> shown);

}  // namespace app
