#pragma once
// The print picture: the screen as the user sees it, on white paper
// (runtime/paper_colours.h), each screen pixel a square of kPrintScale
// pixels: 2560 x 1600; with a caption (whose session, and when), a band
// under the figure says it in black. The page makes the same figure from
// its canvas (web/print_picture.js), its caption in the browser's font.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/paper_colours.h"

namespace app {

using runtime::kPrintScale;
inline constexpr int kPrintWidth = runtime::kScreenWidth * kPrintScale;
inline constexpr int kPrintHeight = runtime::kScreenHeight * kPrintScale;

// The height of the picture with `caption` (none when empty).
int printHeight(std::string_view caption);

// From the composed screen (640 x 400 RGB) to the print picture
// (kPrintWidth x printHeight(caption) RGB), row by row.
std::vector<std::uint8_t> printPicture(std::span<const std::uint8_t> shown, std::string_view caption);

}  // namespace app
