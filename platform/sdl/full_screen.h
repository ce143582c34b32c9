#pragma once
// Full screen for the lesson window, with or without a window manager. A
// window manager fills the screen when asked; on an X session without one (a
// kiosk PC started with xinit) SDL's request does nothing, so the window is
// laid over the whole display by hand, and put back when full screen ends.
#include <SDL.h>

namespace platform {

class FullScreen {
 public:
  explicit FullScreen(SDL_Window* window);
  bool on() const;
  void set(bool on);

 private:
  SDL_Window* window_;
  bool managed_;          // a window manager does it
  bool byHand_ = false;   // laid over the display by hand
  SDL_Rect windowed_{};   // where the window was before
};

}  // namespace platform
