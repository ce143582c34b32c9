#pragma once
// The pictures the command saves: the screenshot (the screen as the user
// sees it, 640 x 400) and the print picture (app/pictures/print_picture.h). The
// native command writes PNG (png_writer.cpp); the build for Node, where
// there is no libpng, writes binary PPM (ppm_writer.cpp), which carries the
// same pixels.
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

#include "runtime/screen.h"

namespace app {

// Writes `width` x `height` RGB pixels, row by row, in the build's format;
// returns whether all of it was written.
bool writePicture(std::ostream& out, std::span<const std::uint8_t> rgb, int width, int height);

// The screen as the user sees it.
bool writeScreenshot(std::ostream& out, const runtime::Screen& screen);

// The screen's print picture, with `caption` under it unless it is empty.
bool writePrintPicture(std::ostream& out, const runtime::Screen& screen, std::string_view caption);

}  // namespace app
