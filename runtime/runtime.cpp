#include "runtime/runtime.h"

#include <stdexcept>

#include "runtime/errors.h"

namespace runtime {

namespace {
// One a thread, so that runs on several threads at once each have their own.
thread_local Runtime* current_ = nullptr;
}

Runtime& Runtime::current() {
  if (!current_) throw std::logic_error("a lesson operation was called outside a run");
  return *current_;
}

int Runtime::run(const std::function<void()>& lesson) {
  struct Current {
    explicit Current(Runtime* runtime) { current_ = runtime; }
    ~Current() { current_ = nullptr; }
  } current(this);
  int exitCode = 0;
  try {
    lesson();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  } catch (const RuntimeError& error) {
    failure_ = Failure{errorBoxText(error.where()), error.what()};
    exitCode = 1;
  }
  if (recorder_) recorder_->ended(closedAt_ ? *closedAt_ : now_ + kCheckCost);
  return exitCode;
}

// Whole frames. The lesson polls and redraws in place: the menu test, while
// button 0 is held in the band, prints every label plain and then the chosen
// one highlighted, on every pass. A frame taken at any check could show the
// chosen label plain. So the screen counts as finished only where the lesson
// has done reacting:
// - when it reads the buttons: every pass of the main loop starts with the
//   menu test's read, and the probe routine reads before it draws;
// - when it runs a loop that only counts (the delay after a toggle or before
//   a restart), so the item's highlight shows at once and not 20 ms later;
// - when it pauses;
// - when it has not changed for kSettleTime of lesson clock, longer than any
//   whole redraw (the menu test's takes 7 to 9 ms);
// - and, whatever the lesson does, kFrameDeadline after the screen became
//   unfinished, so a lesson that draws without reading or pausing still
//   shows 30 frames a second.
// The marks depend on the lesson clock alone, so they fall on the same
// checks on every platform.
constexpr Micros kSettleTime = 20'000;
constexpr Micros kFrameDeadline = 33'000;

void Runtime::check() {
  now_ += kCheckCost;
  finishSettledScreen();
  passSync();
}

void Runtime::checkAfterDrawing() {
  screen_.markFinished();
  check();
}

void Runtime::pause(int units) {
  screen_.markFinished();
  if (units > 0) now_ += units * kPauseUnit;
  passSync();
}

void Runtime::finishSettledScreen() {
  if (screen_.finished()) {
    unfinished_ = false;
    return;
  }
  if (!unfinished_) {
    unfinished_ = true;
    unfinishedSince_ = now_;
  }
  if (screen_.generation() != seenGeneration_) {
    seenGeneration_ = screen_.generation();
    changedAt_ = now_;
  }
  if (now_ - changedAt_ >= kSettleTime || now_ - unfinishedSince_ >= kFrameDeadline) {
    screen_.markFinished();
    unfinished_ = false;
  }
}

void Runtime::notePassCall(bool beep) {
  passCalls_.push_back({now_, screen_.generation(), screen_.finished(), passObserver_ ? passObserver_->heard() : 0, beep});
}

void Runtime::passSync() {
  notePassCall(false);
  sync();
}

void Runtime::beep() {
  notePassCall(true);
  platform_.beep();
}

void Runtime::sync() {
  pointer_.setTime(now_);
  if (!platform_.sync(now_, screen_, pointer_)) {
    closedAt_ = now_;
    throw ProgramEnd{0};
  }
}

void Runtime::logOperation(std::string_view operation, std::span<const Argument> arguments) {
  log_->record(now_, operation, arguments);
  loggedPass_.add(now_, operation, arguments);
}

void Runtime::print(std::string_view text) { column_ = screen_.print(column_, row_, text, textColour_); }

}  // namespace runtime
