#include "session/live_session.h"

#include <algorithm>

namespace session {

using runtime::Micros;

bool LiveSession::sync(Micros nowMicros, const runtime::Screen& screen, runtime::Pointer& pointer) {
  const LessonTime now{nowMicros};
  now_ = now;
  if (ended()) return false;
  if (replay_ && !replay_->feed(nowMicros, screen, pointer)) return false;
  noteActivity(now, screen, pointer);
  if (!replay_) pushKeyStates(keys_.takeDue(nowMicros), pointer);
  // A jump forward: the lesson runs at full speed, and nothing shows until
  // it gets there.
  if (replay_ && replay_->skipping()) return true;
  if (replay_ && replay_->takeLanding()) land(screen, backend_.readClock());
  // Behind real time the lesson only catches up: nothing it shows meanwhile
  // is current, and the input due on the way is known already.
  if (now < catchUpUntil_) {
    pushDueInput(now, pointer);
    return true;
  }
  const RealTime real = backend_.readClock();
  if (!pacing_.tied()) pacing_.tie(now, real, replay_ ? replay_->speed() : 1);
  if (real - lastPollAt_ >= kPollInterval) takeInput();
  if (replay_) {
    showReplay();
    if (replay_->paused()) holdWhilePaused(screen);
  } else {
    pushDueInput(now, pointer);
  }
  presentIfDue(screen, real);
  const Micros lead = pacing_.dueAt(now) - real;
  if (lead < 0) {
    catchUpUntil_ = pacing_.lessonAt(real);
  } else if (quiet(now, screen)) {
    // Standing still from here: the lesson falls behind real time, and makes
    // up for it when the wait ends.
    waitUntil(real + kQuietWake, true, screen);
  } else if (!mayRunOn(now, screen, lead)) {
    waitUntil(pacing_.dueAt(now), false, screen);
  }
  return !ended();
}

bool LiveSession::ended() const { return closed_ || (replay_ && replay_->restartAt()); }

// The screen a jump got to shows at once, and the replay plays on from now
// at its speed, with nothing to catch up.
void LiveSession::land(const runtime::Screen& screen, RealTime real) {
  pacing_.tie(now_, real, replay_->speed());
  catchUpUntil_ = now_;
  showLastScreen(screen);
  showReplay();
}

void LiveSession::beep() {
  beeped_ = true;
  backend_.beep(now_);
}

void LiveSession::showLastScreen(const runtime::Screen& screen) {
  backend_.present(screen);
  shownGeneration_ = screen.generation();
}

void LiveSession::showEnd(const runtime::Screen& screen) {
  showLastScreen(screen);
  if (!replay_) return;
  replay_->finish();
  showReplay();
}

void LiveSession::holdUntilClosed(const runtime::Screen& screen) {
  showEnd(screen);
  while (!ended()) {
    if (replay_) showReplay();
    backend_.waitUntil(backend_.readClock() + kPausedWake, true);
    takeInput();
    pending_.clear();
  }
}

// A pause shows as a jump of the lesson clock between two checks. The frame
// that a pause finished belongs to the time before the jump.
void LiveSession::noteActivity(LessonTime now, const runtime::Screen& screen, const runtime::Pointer& pointer) {
  const bool paused = now - lastSyncAt_ > runtime::kCheckCost;
  if (screen.finished() && screen.generation() != finishedGeneration_) {
    finishedGeneration_ = screen.generation();
    finishedAt_ = paused ? lastSyncAt_ : now;
  }
  if (paused || beeped_ || screen.generation() != seenGeneration_ || pointer.lastPushed().buttons || keys_.clicking()) {
    lastActivityAt_ = now;
    seenGeneration_ = screen.generation();
    beeped_ = false;
  }
  lastSyncAt_ = now;
}

// A replay's input comes from its recording, never from the user.
bool LiveSession::quiet(LessonTime now, const runtime::Screen& screen) const {
  return !replay_ && now - lastActivityAt_ >= kQuietAfter && screen.generation() == shownGeneration_;
}

// One refresh ahead is enough to have the next frame ready in time. Past it,
// the lesson still runs on for a moment after an input, and to the end of a
// frame it has begun, so that what changed goes out now and not a refresh
// later.
bool LiveSession::mayRunOn(LessonTime now, const runtime::Screen& screen, Micros lead) const {
  const Micros refresh = backend_.refreshInterval();
  if (lead < refresh) return true;
  if (now < runOnUntil_ && lead < std::max(refresh, kMaxLead)) return true;
  return !screen.finished() && screen.generation() != shownGeneration_ && lead < refresh + kMaxOverrun;
}

void LiveSession::waitUntil(RealTime until, bool idle, const runtime::Screen& screen) {
  backend_.noteLessonClock(now_, idle);
  for (;;) {
    const RealTime real = backend_.readClock();
    presentIfDue(screen, real);
    if (ended() || real >= until) return;
    RealTime wake = until;
    if (frameWaiting(screen))
      wake = std::min(wake, std::max(nextFrameAt_, pacing_.dueAt(finishedAt_) - earliestFrameLead()));
    backend_.waitUntil(wake, idle);
    if (takeInput()) return;
  }
}

bool LiveSession::takeInput() {
  const RealTime real = backend_.readClock();
  lastPollAt_ = real;
  taken_.clear();
  backend_.takeInput(taken_);
  closed_ = closed_ || backend_.closeRequested();
  for (const Input& input : taken_) {
    const ReplayJump* jump = std::get_if<ReplayJump>(&input);
    if (!replay_) {
      if (!jump) pending_.push_back({real, input});
    } else if (jump) {
      replay_->jumpTo(jump->to);
    } else if (const KeyEvent* key = std::get_if<KeyEvent>(&input); key && key->down) {
      // The user's pointer does nothing to a replay; its keys steer it.
      steerReplay(*key);
    }
  }
  return !taken_.empty() || closed_;
}

// Input reaches the pointer when the lesson clock gets to the real time it
// came at, or at once when the lesson is ahead of it.
void LiveSession::pushDueInput(LessonTime now, runtime::Pointer& pointer) {
  while (!pending_.empty() && pacing_.lessonAt(pending_.front().at) <= now) {
    const Input input = pending_.front().input;
    pending_.pop_front();
    lastActivityAt_ = now;
    runOnUntil_ = now + kInputLead;
    if (const MouseInput* mouse = std::get_if<MouseInput>(&input))
      pointer.push(keys_.handleMouse(mouse->x, mouse->y, mouse->buttons));
    else
      pushKeyStates(keys_.handleKey(std::get<KeyEvent>(input), now.micros()), pointer);
  }
}

void LiveSession::pushKeyStates(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer) {
  if (states.empty()) return;
  for (const runtime::PointerState& state : states) pointer.push(state);
  lastActivityAt_ = now_;
  backend_.showKeyPointer(keys_.x(), keys_.y(), keys_.buttons());
}

// A new speed, a pause or a resume ties the lesson clock to real time anew
// from this moment.
void LiveSession::steerReplay(const KeyEvent& key) {
  if (replay_->press(key.key, key.repeat)) pacing_.tie(now_, backend_.readClock(), replay_->speed());
  showReplay();
}

void LiveSession::holdWhilePaused(const runtime::Screen& screen) {
  while (replay_->paused() && !replay_->jumping() && !ended()) {
    showReplay();
    waitUntil(backend_.readClock() + kPausedWake, true, screen);
  }
  pacing_.tie(now_, backend_.readClock(), replay_->speed());
}

void LiveSession::showReplay() {
  if (shownStatus_ != replay_->statusKey()) {
    shownStatus_ = replay_->statusKey();
    backend_.showReplayStatus(replay_->status());
    backend_.showReplayPosition(
        {replay_->now(), replay_->end(), replay_->paused(), replay_->finished(), replay_->speed()});
  }
  if (shownMark_ != replay_->mark()) {
    shownMark_ = replay_->mark();
    backend_.showReplayMark(replay_->mark());
  }
}

Micros LiveSession::earliestFrameLead() const { return backend_.refreshInterval() + kMaxLead; }

bool LiveSession::frameWaiting(const runtime::Screen& screen) const {
  return screen.finished() && screen.generation() != shownGeneration_;
}

// A frame goes out once a refresh at most, and no sooner than its time on the
// lesson clock less the lead an input may take: what a click did shows as
// soon as it is drawn, while the lesson still runs ahead of it. While a
// replay jumps, nothing is current.
void LiveSession::presentIfDue(const runtime::Screen& screen, RealTime real) {
  if (!frameWaiting(screen) || real < nextFrameAt_ || (replay_ && replay_->jumping())) return;
  if (pacing_.dueAt(finishedAt_) - real > earliestFrameLead()) return;
  shownGeneration_ = screen.generation();
  if (backend_.present(screen)) nextFrameAt_ = real + backend_.refreshInterval();
}

}  // namespace session
