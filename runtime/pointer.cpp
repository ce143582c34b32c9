/*
 * Turns pushed pointer states into the values the lesson polls. A push either goes through apply()
 * into the current state and the pressed button's latch, or waits in deferred_ behind a click
 * already seen. Reads of x and y give the pending click's place before the real one, while
 * readButton() alone expires latches and lets waiting states in. All timing compares against now_,
 * so it must be set before a push or read.
 */
#include "runtime/pointer.h"

#include <algorithm>
#include <cmath>

#include "runtime/input_recorder.h"
#include "runtime/screen.h"

namespace runtime {

PointerState pointerAtPixel(int x, int y, std::uint8_t buttons) {
  const int row = std::clamp(y, 0, kScreenHeight - 1);
  // Row 100 becomes 109, and 109 / 1.09 is 100 again. Rounding shifts y by at most 0.5, under half
  // a row after the division, so the nearest row is the original.
  return {std::int16_t(std::clamp(x, 0, kScreenWidth - 1)), std::int16_t(std::lround(row * 1.09)),
          std::uint8_t(buttons & (bitOf(Button::k0) | bitOf(Button::k1)))};
}

void Pointer::push(PointerState next) {
  if (recorder_ && next != reported_) recorder_->pointerPushed(now_, next);
  reported_ = next;
  // A release or plain move goes straight in while a seen click holds, but once something waits,
  // everything queues behind it to keep the order.
  if (!deferred_.empty() || (next.buttons && seenClickHolds())) {
    if (!deferred_.empty() && deferred_.back().buttons == next.buttons) {
      deferred_.back() = next;
    } else {
      deferred_.push_back(next);
    }
    return;
  }
  apply(next);
}

void Pointer::apply(PointerState next) {
  if (next.x != state_.x || next.y != state_.y) movedAt_ = now_;
  // Held back only when the lesson is reading the pointer just now: after a
  // pause, every read sees the new place anyway.
  const bool halfSeenJump = now_ - movedAt_ < kPressAfterJump && now_ - positionReadAt_ < kPressAfterJump;
  for (Button b : kButtons) {
    if (!(next.buttons & bitOf(b))) continue;
    Latch& latch = latchOf(b);
    if (!physicallyHeld(b)) {
      // With a jump at 100'000 and x last read at 97'000, the press shows from 105'000.
      latch = Latch{.active = true,
                    .visibleAt = halfSeenJump ? movedAt_ + kPressAfterJump : now_,
                    .x = next.x,
                    .y = next.y,
                    .pressedAt = now_,
                    .order = ++presses_};
    } else {
      // A held button drags its click along: after the release, the click
      // holds at the last place the lesson could have seen it held.
      latch.x = next.x;
      latch.y = next.y;
    }
  }
  // Assigned last: the jump and new-press tests above need the old state.
  state_ = next;
}

void Pointer::expire() {
  for (Button b : kButtons) {
    Latch& latch = latchOf(b);
    if (!latch.active || physicallyHeld(b)) continue;
    // Counted from the first sighting, not the release: a press seen at 10'000 and released at
    // 50'000 ends at the next button read.
    const bool seenLongEnough = latch.seen() && now_ - latch.seenAt >= kMinimumHold;
    const bool neverLookedAt = !latch.seen() && now_ - latch.pressedAt >= kUnseenLatchLife;
    if (!(seenLongEnough || neverLookedAt)) continue;
    // Reads that gave the click's place give the pointer's from now on: to
    // the lesson, the pointer jumps now.
    if (latch.seen() && (latch.x != state_.x || latch.y != state_.y)) movedAt_ = now_;
    latch.active = false;
  }
}

bool Pointer::seenClickHolds() const {
  const Latch* click = pendingClick();
  return click && click->seen();
}

void Pointer::applyDeferred() {
  while (!deferred_.empty() && !seenClickHolds()) {
    // Applied at this read's time, so a waiting press gets its pressedAt and jump delay from now,
    // not from its push.
    apply(deferred_.front());
    deferred_.pop_front();
  }
}

const Pointer::Latch* Pointer::pendingClick() const {
  // A held button gives the real position. Below, visibleAt is not tested, so x and y show a
  // click's place before its press shows.
  if (state_.buttons) return nullptr;
  const Latch* latest = nullptr;
  for (const Latch& latch : latches_)
    if (latch.active && (!latest || latch.order > latest->order)) latest = &latch;
  return latest;
}

std::int16_t Pointer::readX() {
  positionReadAt_ = now_;
  const Latch* click = pendingClick();
  return click ? click->x : state_.x;
}

std::int16_t Pointer::readY() {
  positionReadAt_ = now_;
  const Latch* click = pendingClick();
  return click ? click->y : state_.y;
}

bool Pointer::readButton(Button button) {
  expire();
  applyDeferred();
  Latch& latch = latchOf(button);
  if (!shown(button)) return false;
  if (latch.active && !latch.seen()) latch.seenAt = now_;
  const bool down = physicallyHeld(button) || latch.active;
  if (down) {
    // The lesson acts on this button; the other's unseen press is spent.
    const Button otherButton = button == Button::k0 ? Button::k1 : Button::k0;
    Latch& other = latchOf(otherButton);
    // If still held, the other button keeps reading as down, but leaves no click after release.
    if (other.active && !other.seen() && shown(otherButton)) other.active = false;
  }
  return down;
}

bool Pointer::settled() const {
  if (!deferred_.empty()) return false;
  for (Button b : kButtons)
    if (!shown(b) || (latchOf(b).active && !physicallyHeld(b))) return false;
  return true;
}

Pointer::Mark Pointer::mark() const {
  return {state_, reported_, {latches_[0], latches_[1]}, presses_, movedAt_, positionReadAt_, settled()};
}

bool Pointer::Mark::repeats(const Mark& before, Micros length) const {
  const bool sameReads = state == before.state && reported == before.reported &&
                         std::equal(std::begin(latches), std::end(latches), std::begin(before.latches)) &&
                         presses == before.presses && movedAt == before.movedAt;
  // Zero if the pass read no position; otherwise a repeating pass reads at the same offset, so the
  // difference is exactly its length.
  const Micros readMoved = positionReadAt - before.positionReadAt;
  return before.settled && settled && sameReads && (readMoved == 0 || readMoved == length);
}

// Keeps the age of the last position read as if the passes had run, since apply() uses it to delay
// a press.
void Pointer::passRepeatedTime(Micros passes, Micros length, bool positionRead) {
  if (positionRead) positionReadAt_ += passes * length;
}

}  // namespace runtime
