// Quiet time skipped. The lesson polls in one loop; a pass of it without an
// input reads the pointer, finds nothing to do and ends. Such a pass runs
// again exactly as it ran, shifted by its length on the clock, as long as
// what it reads is the same:
// - the lesson's variables: no Real was stored in the pass;
// - the runtime's state: no statement but the pointer's reads and the counts
//   ran (nothing drew, printed, sounded, paused or read data), so the screen
//   stays finished at the same generation and the cursor and colours stay;
// - the pointer's reads: no push came, nothing waits in the pointer, every
//   press has shown and every latch is held, so no read can turn out other
//   at a later time; the pass's only mark on the pointer is the time of its
//   last read of x or y, which moves on by the pass's length;
// - the platform: nothing due before quietUntil().
// The clock is whole microseconds, so k passes of length P add exactly k * P.
// A pass whose last check falls before the platform's due time T could not
// have seen anything of it, so the passes skipped are those that end before
// T, and the one sync at the landing stands for theirs.
#include "runtime/runtime.h"

#include "runtime/real.h"

namespace runtime {

Runtime::PassMark Runtime::markPass() const {
  return {now_, realStores, statements_, screen_.generation(), screen_.finished(), pointer_.mark()};
}

void Runtime::skipQuietPasses() {
  PassMark mark = markPass();
  if (lastPass_) {
    const PassMark& before = *lastPass_;
    const Micros length = mark.at - before.at;
    const bool changedNothing = length > 0 && mark.realStores == before.realStores &&
                                mark.statements == before.statements && mark.generation == before.generation &&
                                before.finished && mark.finished && mark.pointer.repeats(before.pointer, length);
    if (changedNothing) {
      const Micros passes = (platform_.quietUntil(now_) - 1 - now_) / length;
      if (passes > 0) {
        now_ += passes * length;
        pointer_.passQuietTime(passes, length, mark.pointer.positionReadAt != before.pointer.positionReadAt);
        sync();
        mark = markPass();
      }
    }
  }
  lastPass_ = mark;
}

}  // namespace runtime
