#pragma once
// The lesson window as the command opens it, a backend of the live session.
// The native command shows it with SDL2 (sdl_window_host.cpp); the build for
// Node runs the headless player alone and has no window (no_window_host.cpp).
#include <memory>
#include <string>

#include "session/backend.h"

namespace app {

// The window's options on the command line.
struct WindowChoice {
  int scale = 0;  // 0: the largest whole factor that fits the display, then any size
  bool fullscreen = false;
  bool visualBeep = true;  // a beep also shows in the title and the border
};

// nullptr, with the reason in `error`, when no window can be shown. The
// pictures for print that P saves say `printCaption` under the figure.
std::unique_ptr<session::Backend> openLessonWindow(const WindowChoice& choice, const std::string& printCaption,
                                                   std::string& error);

}  // namespace app
