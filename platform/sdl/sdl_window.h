#pragma once
// The lesson in a real window (SDL2): the screen as large as the window
// holds, crisp at any size, the mouse, the beep and a sign of it that can be
// seen, and full screen on F11.
#include <memory>
#include <string>

#include "session/key_pointer.h"
#include "session/replay.h"
#include "runtime/platform.h"

namespace platform {

struct WindowOptions {
  int scale = 0;  // 0: the largest whole factor that fits the display, then any size
  bool fullscreen = false;
  bool visualBeep = true;  // a beep also shows in the title and the border
  session::MenuCells menu{};  // where the digit keys click
  session::Replay* replay = nullptr;  // a recording to play instead of the user's pointer
};

class LessonWindow : public runtime::Platform {
 public:
  // Keeps the last screen on show, with a replay's mark and status, until
  // the user closes the window.
  virtual void showUntilClosed(const runtime::Screen& screen) = 0;
};

// nullptr, with the reason in `error`, when no display can show a window.
std::unique_ptr<LessonWindow> openWindow(const WindowOptions& options, std::string& error);

}  // namespace platform
