#pragma once
// What a platform that shows the lesson to a person (the window, the page)
// supplies to the live session, and nothing more: real time, waiting, the
// input that came, and ways to show things. Pacing, replay and what input
// means live once, in the session (session/live_session.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/pointer.h"
#include "runtime/screen.h"
#include "session/key_pointer.h"
#include "session/time.h"

namespace session {

// The mouse (or a finger) over screen pixel (x, y), outside the screen in a
// window's border or while a button drags it off the canvas.
struct MouseInput {
  int x = 0;
  int y = 0;
  std::uint8_t buttons = 0;  // runtime::Button bits
};

// The user asks a replay to show lesson clock `to` (the page's slider).
struct ReplayJump {
  runtime::Micros to = 0;
};

using Input = std::variant<MouseInput, KeyEvent, ReplayJump>;

// Where a replay is, for controls beside the picture: its lesson clock, its
// end when that is known, and how it plays.
struct ReplayPosition {
  runtime::Micros at = 0;
  std::optional<runtime::Micros> end;
  bool paused = false;
  bool finished = false;
  int speed = 1;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The platform's monotonic clock.
  virtual RealTime readClock() = 0;
  // How often the display can show a new frame.
  virtual runtime::Micros refreshInterval() const = 0;
  // Blocks until real time `deadline`, or until input comes or the user asks
  // to close, whichever is first. `idle`: nothing is about to happen, so the
  // platform may rest what it keeps busy (a sound device).
  virtual void waitUntil(RealTime deadline, bool idle) = 0;
  // Moves the input that came since the last call to the end of `into`,
  // oldest first.
  virtual void takeInput(std::vector<Input>& into) = 0;
  // The window was closed, or a signal asked the program to end.
  virtual bool closeRequested() const = 0;

  // Shows the screen as it is now; false if that changed nothing on show.
  virtual bool present(const runtime::Screen& screen) = 0;
  // Starts a beep at lesson time `at`; a beep already sounding starts again.
  virtual void beep(LessonTime at) = 0;
  // Shows the text of an error that ends the lesson.
  virtual void showError(std::string_view message) = 0;
  // A replay's recorded pointer, as a mark over the picture, and its status.
  virtual void showReplayMark(const runtime::PointerState& mark) = 0;
  virtual void showReplayStatus(const std::string& status) = 0;
  // Changes with the status.
  virtual void showReplayPosition(const ReplayPosition&) {}
  // A notice beside the picture (the window's title) that stays: e.g. that
  // the recording stopped, and why.
  virtual void showNotice(const std::string&) {}
  // The keys moved the pointer to screen pixel (x, y), with `buttons` held:
  // the platform shows it there (a cursor, a mark).
  virtual void showKeyPointer(int x, int y, std::uint8_t buttons) = 0;
  // The lesson clock as of the last wait, for what saves a running session;
  // `quiet`: the lesson stands still from here until an input.
  virtual void noteLessonClock(LessonTime, bool /*quiet*/) {}
};

}  // namespace session
