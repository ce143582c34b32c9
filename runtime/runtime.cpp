#include "runtime/runtime.h"

#include <stdexcept>

#include "runtime/errors.h"

namespace runtime {

namespace {
Runtime* current_ = nullptr;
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

void Runtime::check() {
  now_ += kCheckCost;
  sync();
}

void Runtime::pause(int units) {
  if (units > 0) now_ += units * kPauseUnit;
  sync();
}

void Runtime::sync() {
  pointer_.setTime(now_);
  if (!platform_.sync(now_, screen_, pointer_)) {
    closedAt_ = now_;
    throw ProgramEnd{0};
  }
}

void Runtime::print(std::string_view text) { column_ = screen_.print(column_, row_, text, textColour_); }

}  // namespace runtime
