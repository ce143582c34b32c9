#pragma once
// The lesson in a real window (SDL2): the screen scaled crisply by the largest
// whole factor that fits, the mouse, and the beep.
#include <memory>
#include <string>

#include "platform/key_pointer.h"
#include "runtime/platform.h"

namespace platform {

struct WindowOptions {
  int scale = 0;  // 0: the largest whole factor that fits the display
  bool fullscreen = false;
  MenuCells menu{};  // where the digit keys click
};

// nullptr, with the reason in `error`, when no display can show a window.
std::unique_ptr<runtime::Platform> openWindow(const WindowOptions& options, std::string& error);

}  // namespace platform
