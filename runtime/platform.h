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

  // The lesson time before which syncs with the screen as it is would push
  // nothing, show nothing and not end the run: the next input's time, the
  // run's close. The runtime may then move its clock from `now` to any time
  // before it and sync there once, which must leave the platform as every
  // sync on the way would have. `now` (by default): nothing may be skipped.
  virtual Micros quietUntil(Micros now) { return now; }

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
