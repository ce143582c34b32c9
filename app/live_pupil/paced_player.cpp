#include "app/live_pupil/paced_player.h"

namespace app {

namespace {

using namespace std::chrono_literals;
// The lesson runs ahead of real time by at most this much, then waits; the
// link is looked at this often all the same.
constexpr auto kLead = 2ms;
constexpr auto kPollEvery = 5ms;
constexpr auto kPausedWake = 100ms;

}  // namespace

bool PacedPlayer::sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
  const auto real = LiveLink::Clock::now();
  if (!tied_) {
    tied_ = true;
    tiedLesson_ = now;
    tiedReal_ = real;
  }
  const auto due = tiedReal_ + std::chrono::microseconds(now - tiedLesson_);
  if (due - real > kLead) {
    link_.runUntil(due);
    polledAt_ = due;
  } else if (real - polledAt_ >= kPollEvery) {
    link_.runUntil(real);
    polledAt_ = real;
  }
  if (link_.paused()) {
    while (link_.paused() && !link_.endedByTeacher()) link_.runUntil(LiveLink::Clock::now() + kPausedWake);
    tiedLesson_ = now;
    tiedReal_ = LiveLink::Clock::now();
  }
  if (link_.endedByTeacher() || link_.givenUp()) return false;
  link_.noteClock(double(now) / 1000);
  return player_.sync(now, screen, pointer);
}

}  // namespace app
