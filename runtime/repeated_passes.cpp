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
// - the screen: the same generation, finished at both tops. The generation
//   counts every pixel and every text cell that changed, so the plane and the
//   text layer are as they were (but for the colours of blank cells, which
//   nothing shows or reads), and the screen stayed finished all through, so
//   every sync saw the same screen and the frame marks kept still;
// - the cursor and the text colour: the same;
// - no statement whose effect none of this shows: no beep (it starts the
//   sound again), pause, data read or set-up (Runtime::noteUnrepeatable);
// - the pointer's reads: no push came, nothing waits in the pointer, every
//   press has shown and every latch is held, so no read can turn out other
//   at a later time; the pass's only mark on the pointer is the time of its
//   last read of x or y, which moves on by the pass's length;
// - the platform: nothing due before quietUntil().
// The next pass then begins from the same state, reads the same and does the
// same, and so does every one after it until an input. The clock is whole
// microseconds, so k passes of length P add exactly k * P. A pass whose last
// check falls before the platform's due time T could not have seen anything
// of it, so the passes skipped are those that end before T, and the one sync
// at the landing stands for theirs.
// What hears a pass hears each one skipped as if it had run: the operation
// log gets the pass's operations k times more, each time one pass later on
// the clock, so a trace stays byte for byte the same; the pass observer (the
// lesson's events) hears the pass repeated k times.
#include "runtime/runtime.h"

#include "runtime/real.h"

namespace runtime {

Runtime::PassMark Runtime::markPass() const {
  return {now_,       realChanges, unrepeatable_, screen_.generation(), screen_.finished(),
          textColour_, column_,     row_,          pointer_.mark()};
}

bool Runtime::PassMark::repeats(const PassMark& before) const {
  const Micros length = at - before.at;
  return length > 0 && realChanges == before.realChanges && unrepeatable == before.unrepeatable &&
         generation == before.generation && before.finished && finished && textColour == before.textColour &&
         column == before.column && row == before.row && pointer.repeats(before.pointer, length);
}

void Runtime::skipRepeatedPasses() {
  PassMark mark = markPass();
  if (lastPass_ && mark.repeats(*lastPass_)) {
    const Micros length = mark.at - lastPass_->at;
    const Micros passes = (platform_.quietUntil(now_) - 1 - now_) / length;
    if (passes > 0) {
      if (log_ && !loggedPass_.empty())
        for (Micros pass = 1; pass <= passes; ++pass) loggedPass_.replay(*log_, pass * length);
      if (passObserver_) passObserver_->passRepeated(passes);
      now_ += passes * length;
      pointer_.passQuietTime(passes, length, mark.pointer.positionReadAt != lastPass_->pointer.positionReadAt);
      sync();
      mark = markPass();
    }
  }
  lastPass_ = mark;
  loggedPass_.clear();
  if (passObserver_) passObserver_->passBegins();
}

}  // namespace runtime
