#pragma once
// Screenshots: the screen as the user sees it, 640 x 400 RGB, as PNG.
#include <ostream>

#include "runtime/screen.h"

namespace app {

// Writes the PNG to `out`; returns whether all of it was written.
bool writePng(std::ostream& out, const runtime::Screen& screen);

}  // namespace app
