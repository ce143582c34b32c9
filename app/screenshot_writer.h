#pragma once
// Screenshots: the screen as the user sees it, 640 x 400 RGB. The native
// command writes PNG (png_writer.cpp); the build for Node, where there is no
// libpng, writes binary PPM (ppm_writer.cpp), which carries the same pixels.
#include <ostream>

#include "runtime/screen.h"

namespace app {

// Writes the picture to `out`; returns whether all of it was written.
bool writeScreenshot(std::ostream& out, const runtime::Screen& screen);

}  // namespace app
