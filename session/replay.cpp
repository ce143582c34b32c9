#include "session/replay.h"

#include <algorithm>
#include <string>

#include "messages/messages.h"
#include "session/clock_text.h"

namespace session {

namespace {

// How far ← and → jump.
constexpr runtime::Micros kJumpStep = 5'000'000;

}  // namespace

bool Replay::feed(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
  now_ = now;
  const bool playing = player_.sync(now, screen, pointer);
  mark_ = pointer.lastPushed();
  return playing;
}

bool Replay::press(Key key, bool repeat) {
  switch (key) {
    case Key::kSpace:
      // Held down, Space pauses or resumes once.
      if (!repeat) paused_ = !paused_;
      return true;
    case Key::kDigit1: speed_ = 1; return true;
    case Key::kDigit2: speed_ = 2; return true;
    case Key::kDigit4: speed_ = 4; return true;
    case Key::kLeft: jumpTo(heading() - kJumpStep); return true;
    case Key::kRight: jumpTo(heading() + kJumpStep); return true;
    case Key::kHome: jumpTo(0); return true;
    default: return false;
  }
}

// Where a jump asked for goes, else where the replay is: a key pressed
// before the jump landed (before the run it ends has even ended) goes on
// from there, so quick presses add up.
runtime::Micros Replay::heading() const { return restartAt_ ? *restartAt_ : skipTo_ ? *skipTo_ : now_; }

// The lesson cannot run backwards: a jump back is a new run. Once the run
// has ended there is nothing to run forward to.
void Replay::jumpTo(runtime::Micros at) {
  at = std::max<runtime::Micros>(at, 0);
  if (end_) at = std::min(at, *end_);
  if (at < now_) {
    restartAt_ = at;
    skipTo_.reset();
  } else if (!finished_) {
    restartAt_.reset();
    skipTo_ = at;
  }
}

void Replay::resumeFrom(const Replay& earlier) {
  speed_ = earlier.speed_;
  paused_ = earlier.paused_;
  if (earlier.restartAt_) skipTo_ = *earlier.restartAt_;
}

bool Replay::takeLanding() {
  if (!skipTo_ || now_ < *skipTo_) return false;
  skipTo_.reset();
  return true;
}

runtime::Micros Replay::quietUntil(runtime::Micros now) {
  return skipping() ? std::min(*skipTo_, player_.quietUntil(now)) : now;
}

std::string Replay::status() const {
  using messages::filled;
  if (!error().empty()) return filled(_("replay stopped {0}: {1}"), {minutes(now_), error()});
  if (finished_) return filled(_("replay ended {0}"), {minutes(now_)});
  std::string where = minutes(now_);
  if (end_) where += " / " + minutes(*end_);
  std::string text = filled(paused_ ? _("paused {0}") : _("playing {0}"), {where});
  if (speed_ > 1) text = filled(_("{0} ({1}x speed)"), {text, std::to_string(speed_)});
  return text;
}

long long Replay::statusKey() const {
  return (now_ / 1'000'000) * 100 + speed_ * 10 + !error().empty() * 4 + paused_ * 2 + finished_;
}

}  // namespace session
