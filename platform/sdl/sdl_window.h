#pragma once
// The lesson in a real window (SDL2): the screen as large as the window
// holds, crisp at any size, the mouse and the keys, the beep and a sign of it
// that can be seen, and full screen on F11. A backend of the live session,
// which paces the lesson and routes its input.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "session/backend.h"

namespace platform {

// Ends the program when the display went away, given the display's name.
using DisplayLost = void (*)(const char* display);
// Keeps the frame on show (640 x 400 RGB, as the user sees it, without a
// replay's mark) as a picture for print; returns a line for the title that
// says how it went.
using SavePicture = std::function<std::string(std::span<const std::uint8_t> frame)>;

struct WindowOptions {
  int scale = 0;  // 0: the largest whole factor that fits the display, then any size
  bool fullscreen = false;
  bool visualBeep = true;  // a beep also shows in the title and the border
  // A replay: a band under the picture shows where it is and its keys.
  bool replay = false;
  // Called with the display's name when the display goes away under the
  // window (its X server ended, the connection broke); it ends the program.
  DisplayLost displayLost = nullptr;
  // Called when the user presses P; without it, P does nothing.
  SavePicture savePicture;
};

// nullptr, with the reason in `error`, when no display can show a window.
std::unique_ptr<session::Backend> openWindow(const WindowOptions& options, std::string& error);

}  // namespace platform
