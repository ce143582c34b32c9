#pragma once
// Hears the input as the platform pushes it to the lesson's pointer, so that
// a run can be recorded and played again exactly: every pointer state at the
// lesson clock at which it was pushed, and the end of the run. The pointer
// may hold a pushed state back for a while; a player that pushes the same
// state at the same time sees it held back the same way. The runtime knows
// nothing of where a recording goes.
#include "runtime/clock.h"
#include "runtime/pointer.h"

namespace runtime {

class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // A pushed state that differs from the one pushed before; pushes that
  // change nothing are not told.
  virtual void pointerPushed(Micros at, const PointerState& state) = 0;
  // The run ended. A player that pushes the same states at the same times and
  // closes the window at `closeAt` ends it the same way: at that very check
  // when the window was closed, or just after the lesson's own end or error.
  virtual void ended(Micros closeAt) = 0;
};

}  // namespace runtime
