#pragma once
// Opening the lesson window: SDL's video on a display that can show it, the
// window at a whole scale that fits, its icon, the view that draws into it,
// the signals that close it, and what happens when the display goes away.
// Owns them all; SDL shuts down with it.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/full_screen.h"
#include "runtime/clock.h"
#include "platform/sdl/sdl_view.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

class OpenWindow {
 public:
  // `scale` 0: the largest whole factor that fits the display. `bandRows`:
  // the screen rows of a band under the picture (0: none). Nothing, with
  // the reason in `error`, when no display can show the window. On X11,
  // `displayLost` (if set) takes over from Xlib's own ending when the
  // connection to the display breaks.
  static std::optional<OpenWindow> open(const char* title, int scale, int bandRows, bool fullscreen,
                                        DisplayLost displayLost, std::string& error);

  OpenWindow(OpenWindow&& other) noexcept;
  OpenWindow& operator=(OpenWindow&&) = delete;
  ~OpenWindow();

  SDL_Window* get() const { return window_; }
  SdlView& view() const { return *view_; }
  FullScreen& fullScreen() const { return *fullScreen_; }
  // How often the window's display shows a new frame, in µs.
  runtime::Micros refreshInterval() const;

 private:
  OpenWindow() = default;
  bool sdlUp_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlView> view_;
  std::unique_ptr<FullScreen> fullScreen_;
};

// SIGHUP, SIGQUIT, SIGTERM or SIGINT came: the lesson ends as when the
// window is closed.
bool hungUp();

}  // namespace platform
