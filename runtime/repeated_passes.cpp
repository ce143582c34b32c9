// Passes repeated without running. The lesson polls in one loop. Between two
// inputs most passes leave everything as they found it: a pass with the
// pointer still reads it and ends; a pass with a button held still on the
// canvas marks the same probe point, tests the same distances and draws the
// same lines and circles over pixels that show them already. Such a pass runs
// again exactly as it ran, shifted by its length on the clock, as long as
// what it reads is the same. So the marks at the tops of two passes in a row
// must show:
// - the lesson's variables: none changed (a store of the value already there
//   changes nothing), so each holds at the second top what it held at the
//   first; the lesson has no other state and draws no random numbers;
// - the screen, either still or redrawn. Still: the same generation,
//   finished at both tops. The generation counts every pixel and every text
//   cell that changed, so the plane and the text layer are as they were (but
//   for the colours of blank cells, which nothing shows or reads), and the
//   screen stayed finished all through, so every sync saw the same screen,
//   and one sync at the landing stands for all of them. Redrawn: drawings
//   that cross change pixels and change them back (a probe point's marker
//   and its lines), so the generation moved, but the plane and the text
//   layer at the second top are those at the first, cell for cell, and the
//   frame marks are where they were, reckoned from the top; every sync that
//   found the screen finished found it as at a top (no change since the
//   pass's top or until the next one), so a platform, which shows only a
//   finished screen, saw there what it sees in a repeat. The repeat makes
//   the pass's calls to the platform again, each sync and each beep in its
//   order, one pass later on the clock, with the generation moved on by the
//   pass's changes: the platform cannot tell it from the pass run again, so
//   a beep restarts the sound at the same moment as it would have;
// - the cursor and the text colour: the same;
// - no statement whose effect none of this shows: no pause, data read or
//   set-up (Runtime::noteUnrepeatable); a pass that beeps is repeated with
//   its calls to the platform, as a redrawn one is;
// - the pointer's reads: no push came, nothing waits in the pointer, every
//   press has shown and every latch is held, so no read can turn out other
//   at a later time; the pass's only mark on the pointer is the time of its
//   last read of x or y, which moves on by the pass's length;
// - the platform: nothing due before quietUntil().
// The next pass then begins from the same state, reads the same and does the
// same, and so does every one after it until an input. The clock is whole
// microseconds, so k passes of length P add exactly k * P. A pass whose last
// check falls before the platform's due time T could not have seen anything
// of it, so the passes skipped are those that end before T.
// What hears a pass hears each one skipped as if it had run: the operation
// log gets the pass's operations k times more, each time one pass later on
// the clock, so a trace stays byte for byte the same; the pass observer (the
// lesson's events) hears the pass k times more, between the same syncs.
#include "runtime/runtime.h"

#include <algorithm>
#include <span>

#include "runtime/real.h"

namespace runtime {

Runtime::PassMark Runtime::markPass() const {
  const std::uint64_t generation = screen_.generation();
  return {.at = now_,
          .realChanges = realChanges,
          .unrepeatable = unrepeatable_,
          .generation = generation,
          .finished = screen_.finished(),
          .textColour = textColour_,
          .column = column_,
          .row = row_,
          .pointer = pointer_.mark(),
          .unfinished = unfinished_,
          .sinceUnfinished = unfinished_ ? now_ - unfinishedSince_ : 0,
          .sinceChanged = unfinished_ ? now_ - changedAt_ : 0,
          .unseenChanges = unfinished_ ? generation - seenGeneration_ : 0};
}

bool Runtime::PassMark::repeatsButScreen(const PassMark& before) const {
  const Micros length = at - before.at;
  return length > 0 && realChanges == before.realChanges && unrepeatable == before.unrepeatable &&
         textColour == before.textColour && column == before.column && row == before.row &&
         finished == before.finished && unfinished == before.unfinished &&
         sinceUnfinished == before.sinceUnfinished && sinceChanged == before.sinceChanged &&
         unseenChanges == before.unseenChanges && pointer.repeats(before.pointer, length);
}

bool Runtime::redrawnAsBefore(const PassMark& before, const PassMark& mark) const {
  const auto asAtATop = [&](const PassCall& call) {
    return !call.finished || call.generation == before.generation || call.generation == mark.generation;
  };
  return topScreenAt_ == before.at && std::all_of(passCalls_.begin(), passCalls_.end(), asAtATop) &&
         screen_.sameRows(*topScreen_, screen_.rowsChangedSince(topMark_));
}

void Runtime::keepTopScreen() {
  if (topScreen_) {
    topScreen_->copyRows(screen_, screen_.rowsChangedSince(topMark_));
  } else {
    topScreen_ = std::make_unique<Screen>(screen_);
  }
  topMark_ = screen_.changeMark();
  topScreenAt_ = now_;
}

void Runtime::repeatPasses(const PassMark& before, const PassMark& mark, Micros passes, bool still) {
  const Micros length = mark.at - before.at;
  const std::uint64_t changes = mark.generation - before.generation;
  const std::size_t heard = passObserver_ ? passObserver_->heard() : 0;
  const bool replays = (log_ && !loggedPass_.empty()) || heard > 0 || !still;
  for (Micros pass = 1; replays && pass <= passes; ++pass) {
    if (log_) loggedPass_.replay(*log_, pass * length);
    std::size_t from = 0;
    for (const PassCall& call : still ? std::span<const PassCall>() : std::span<const PassCall>(passCalls_)) {
      if (passObserver_) passObserver_->hearAgain(from, call.heard);
      from = call.heard;
      screen_.countUndoneChanges(call.generation + pass * changes - screen_.generation());
      if (call.finished) screen_.markFinished();
      now_ = call.at + pass * length;
      if (call.beep) {
        platform_.beep();
      } else {
        sync();
      }
    }
    if (passObserver_) passObserver_->hearAgain(from, heard);
  }
  now_ = mark.at + passes * length;
  screen_.countUndoneChanges(mark.generation + passes * changes - screen_.generation());
  if (unfinished_) {
    unfinishedSince_ += passes * length;
    changedAt_ += passes * length;
    seenGeneration_ += passes * changes;
  }
  pointer_.passRepeatedTime(passes, length, mark.pointer.positionReadAt != before.pointer.positionReadAt);
  if (still) {
    sync();
  } else {
    pointer_.setTime(now_);
    topMark_ = screen_.changeMark();  // the screen is as at every top
    topScreenAt_ = now_;
  }
}

void Runtime::skipRepeatedPasses() {
  PassMark mark = markPass();
  if (lastPass_ && mark.repeatsButScreen(*lastPass_)) {
    const PassMark& before = *lastPass_;
    const Micros passes = (platform_.quietUntil(now_) - 1 - now_) / (mark.at - before.at);
    const bool beeped = std::any_of(passCalls_.begin(), passCalls_.end(), [](const PassCall& call) { return call.beep; });
    const bool still = mark.generation == before.generation && mark.finished && !beeped;
    if (passes > 0 && (still || redrawnAsBefore(before, mark))) {
      repeatPasses(before, mark, passes, still);
      passCounts_.repeated += passes;
      mark = markPass();
    } else if (passes > 0) {
      keepTopScreen();
    }
  }
  ++passCounts_.ran;
  lastPass_ = mark;
  loggedPass_.clear();
  passCalls_.clear();
  if (passObserver_) passObserver_->passBegins();
}

}  // namespace runtime
