#pragma once
// The lesson window as the command opens it. The native command shows it with
// SDL2 (sdl_window_host.cpp); the build for Node runs the headless player
// alone and has no window (no_window_host.cpp).
#include <memory>
#include <string>

#include "runtime/platform.h"
#include "runtime/screen.h"
#include "session/replay.h"

namespace app {

// The window's options on the command line.
struct WindowChoice {
  int scale = 0;  // 0: the largest whole factor that fits the display, then any size
  bool fullscreen = false;
  bool visualBeep = true;  // a beep also shows in the title and the border
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The platform the lesson runs on.
  virtual runtime::Platform& platform() = 0;
  // Keeps the last screen on show, with a replay's mark and status, until
  // the user closes the window.
  virtual void showUntilClosed(const runtime::Screen& screen) = 0;
};

// The window on the user's pointer, or playing `replay` when given; nullptr,
// with the reason in `error`, when no window can be shown.
std::unique_ptr<WindowHost> openWindowHost(const WindowChoice& choice, session::Replay* replay, std::string& error);

}  // namespace app
