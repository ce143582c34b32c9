#pragma once
// Screenshots: the screen as the user sees it, 640 x 400 RGB, as PNG.
#include <string>

#include "runtime/screen.h"

namespace app {

// Returns an empty string, or what went wrong.
std::string writePng(const std::string& path, const runtime::Screen& screen);

}  // namespace app
