#pragma once
// Endings that cut the run short: a signal to the headless player (or to the
// window before it is open), the display going away under the window. They
// leave no temporary file behind and close the recording under its name.
// What the run has open registers here while it is open; an abrupt ending
// runs each one's cleanup, says what happened, and ends the process.
#include <csignal>
#include <string_view>

namespace app {

class AbruptEndCleanup {
 public:
  // Cleans up and writes one line on what became of it to stderr. It may run
  // in a signal handler, so it may only make system calls (no allocation, no
  // stdio, no locks).
  virtual void cleanUpAbruptly() noexcept = 0;

 protected:
  ~AbruptEndCleanup() = default;
};

// Writes `text` to stderr with system calls alone, as a cleanup may.
void sayOnAbruptEnd(std::string_view text) noexcept;

// `cleanup` runs if the run ends abruptly, until it is withdrawn.
void cleanUpOnAbruptEnd(AbruptEndCleanup* cleanup);
void withdrawFromAbruptEnd(AbruptEndCleanup* cleanup);

// SIGTERM, SIGHUP, SIGQUIT and SIGINT end the program at once, cleaned up,
// with a line naming the signal, and by that signal. The window puts handlers
// of its own in their place once it is open: there they end the lesson as
// closing the window does.
void endAbruptlyOnSignals();

// Says "equidistant: WHY" on stderr, cleans up, and exits with `exitCode`.
[[noreturn]] void endAbruptly(const char* why, int exitCode);

// Holds back the signals above while it lives, so that a file being put in
// place is not cut off halfway; one that came meanwhile ends the program
// when it goes.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;  // the signal mask before
};

}  // namespace app
