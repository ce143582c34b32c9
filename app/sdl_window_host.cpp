/*
 * Opens the lesson's window through SDL, passing on the scale, fullscreen and beep choices and the
 * error string.
 */
#include "app/window_host.h"
#include "platform/sdl/sdl_window.h"

namespace app {

std::unique_ptr<session::Backend> openLessonWindow(const WindowChoice& choice, std::string& error) {
  return platform::openWindow({.scale = choice.scale, .fullscreen = choice.fullscreen, .visualBeep = choice.visualBeep},
                              error);
}

}  // namespace app
