#pragma once
// PNG made quickly for the teacher's live view, which asks for many: a screen
// as 8-bit palette colour (its pixels are the palette's, so the picture is
// the screen's exactly, a third of the bytes to pack), and any RGB picture;
// packed with zlib's run-length strategy, which flat screens suit.
#include <cstdint>
#include <span>
#include <string>

#include "runtime/screen.h"

namespace live {

std::string screenPng(const runtime::Screen& screen);
std::string rgbPng(std::span<const std::uint8_t> rgb, int width, int height);

}  // namespace live
