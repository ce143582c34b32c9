#pragma once
// Hears the input as the runtime applies it, so that a run can be recorded
// and played again exactly: every pointer state at the lesson clock at which
// the lesson's pointer took it, and the end of the run. The runtime knows
// nothing of where a recording goes.
#include "runtime/clock.h"
#include "runtime/pointer.h"

namespace runtime {

class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // A state that differs from the pointer's last one; pushes that change
  // nothing are not told.
  virtual void pointerApplied(Micros at, const PointerState& state) = 0;
  // The run ended. A player that pushes the same states at the same times and
  // closes the window at `closeAt` ends it the same way: at that very check
  // when the window was closed, or just after the lesson's own end or error.
  virtual void ended(Micros closeAt) = 0;
};

}  // namespace runtime
