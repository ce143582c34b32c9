#include "session/live_session.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace session {

using runtime::Micros;

namespace {

std::unique_ptr<InputSource> inputSource(Backend& backend, Pacer& pacer, MenuCells menu, Replay* replay) {
  if (replay) return std::make_unique<ReplayInput>(backend, pacer, *replay);
  return std::make_unique<LiveInput>(backend, pacer, menu);
}

}  // namespace

LiveSession::LiveSession(Backend& backend, MenuCells menu, Replay* replay)
    : backend_(backend), gate_(backend), source_(inputSource(backend, pacer_, menu, replay)) {}

bool LiveSession::sync(Micros nowMicros, const runtime::Screen& screen, runtime::Pointer& pointer) {
  const LessonTime now{nowMicros};
  now_ = now;
  if (ended()) return false;
  noteActivity(now, screen, pointer);
  const InputSource::Feed fed = source_->feed(now, screen, pointer);
  if (fed == InputSource::Feed::kEnded) return false;
  // A jump forward: the lesson runs at full speed, and nothing shows until
  // it gets there.
  if (fed == InputSource::Feed::kSkipping) return true;
  if (fed == InputSource::Feed::kLanded) land(screen, backend_.readClock());
  // Behind real time the lesson only catches up: nothing it shows meanwhile
  // is current, and the input due on the way is known already.
  if (pacer_.catchingUp(now)) {
    source_->pushDue(now, pointer);
    return true;
  }
  const RealTime real = backend_.readClock();
  if (!pacer_.clock().tied()) pacer_.tie(now, real, source_->speed());
  if (pacer_.pollDue(real)) takeInput();
  source_->showStatus();
  if (source_->paused()) holdWhilePaused(screen);
  source_->pushDue(now, pointer);
  presentIfDue(screen, real);
  const PaceStep step = pacer_.decide({.now = now,
                                       .real = real,
                                       .refresh = backend_.refreshInterval(),
                                       .screen = gate_.stateOf(screen),
                                       .mayFallQuiet = source_->mayFallQuiet()});
  switch (step.kind) {
    case PaceStep::Kind::kRunOn: break;
    case PaceStep::Kind::kCatchUp: pacer_.catchUpTo(step.to); break;
    case PaceStep::Kind::kWait: waitUntil(step.until, step.quiet, screen); break;
  }
  return !ended();
}

runtime::Micros LiveSession::quietUntil(runtime::Micros now) {
  const runtime::Micros until = source_->quietUntil(LessonTime{now}).micros();
  mayBeSkipped_ = until > now;
  return until;
}

bool LiveSession::ended() const { return closed_ || source_->endsRun(); }

// The screen a jump got to shows at once, and the replay plays on from now
// at its speed, with nothing to catch up.
void LiveSession::land(const runtime::Screen& screen, RealTime real) {
  pacer_.tie(now_, real, source_->speed());
  pacer_.catchUpTo(now_);
  showLastScreen(screen);
  source_->showStatus();
}

void LiveSession::beep() {
  beeped_ = true;
  backend_.beep(now_);
}

void LiveSession::showLastScreen(const runtime::Screen& screen) { gate_.presentNow(screen); }

void LiveSession::showEnd(const runtime::Screen& screen) {
  showLastScreen(screen);
  source_->finish();
}

void LiveSession::holdUntilClosed(const runtime::Screen& screen) {
  showEnd(screen);
  while (!ended()) {
    source_->showStatus();
    backend_.waitUntil(backend_.readClock() + kPausedWake, true);
    takeInput();
    source_->dropPending();
  }
}

// A pause shows as a jump of the lesson clock between two checks. The frame
// that a pause finished belongs to the time before the jump.
void LiveSession::noteActivity(LessonTime now, const runtime::Screen& screen, const runtime::Pointer& pointer) {
  const bool paused = !std::exchange(mayBeSkipped_, false) && now - lastSyncAt_ > runtime::kCheckCost;
  gate_.noteFrame(screen, paused ? lastSyncAt_ : now);
  if (paused || beeped_ || screen.generation() != seenGeneration_ || pointer.lastPushed().buttons ||
      source_->clicking()) {
    pacer_.noteActivity(now);
    seenGeneration_ = screen.generation();
    beeped_ = false;
  }
  lastSyncAt_ = now;
}

void LiveSession::waitUntil(RealTime until, bool idle, const runtime::Screen& screen) {
  backend_.noteLessonClock(now_, idle);
  for (;;) {
    const RealTime real = backend_.readClock();
    presentIfDue(screen, real);
    if (ended() || real >= until) return;
    const std::optional<RealTime> frameDue = gate_.frameDueAt(screen, pacer_.clock());
    backend_.waitUntil(frameDue ? std::min(until, *frameDue) : until, idle);
    if (takeInput()) return;
  }
}

bool LiveSession::takeInput() {
  const RealTime real = backend_.readClock();
  pacer_.notePoll(real);
  taken_.clear();
  backend_.takeInput(taken_);
  closed_ = closed_ || backend_.closeRequested();
  for (const Input& input : taken_) source_->take(input, real, now_);
  return !taken_.empty() || closed_;
}

void LiveSession::holdWhilePaused(const runtime::Screen& screen) {
  while (source_->paused() && !source_->holdsFrames() && !ended()) {
    source_->showStatus();
    waitUntil(backend_.readClock() + kPausedWake, true, screen);
  }
  pacer_.tie(now_, backend_.readClock(), source_->speed());
}

// While a replay jumps, nothing is current.
void LiveSession::presentIfDue(const runtime::Screen& screen, RealTime real) {
  if (!source_->holdsFrames()) gate_.presentIfDue(screen, pacer_.clock(), real);
}

}  // namespace session
