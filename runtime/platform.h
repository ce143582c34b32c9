#pragma once
// What a platform (headless player, window, browser) does for the runtime.
// The runtime and the lesson know nothing else of it.
#include <string_view>

#include "runtime/clock.h"
#include "runtime/pointer.h"
#include "runtime/screen.h"

namespace runtime {

class Platform {
 public:
  virtual ~Platform() = default;

  // Called at every event check and after every pause. Lets real time catch
  // up with the lesson clock `now`, pushes what the pointer did meanwhile,
  // and shows the screen if it changed and is finished (Screen::finished()).
  // Returns false once the user closed the window.
  virtual bool sync(Micros now, const Screen& screen, Pointer& pointer) = 0;

  // Starts a beep; a beep already sounding starts again.
  virtual void beep() = 0;

  // Shows the screen as the run left it, at once: the lesson may have drawn
  // since the last frame went out.
  virtual void showLastScreen(const Screen& screen) = 0;

  // Shows the text of an error that ends the lesson (the host also writes it
  // to stderr).
  virtual void showError(std::string_view message) = 0;
};

}  // namespace runtime
