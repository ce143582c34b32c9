#pragma once
// An observer of the lesson that must hear every pass of the lesson's loop,
// those the runtime repeats without running them too (repeated_passes.cpp):
// it keeps what it heard in the pass under way and hears it again for each
// repeat.
#include "runtime/clock.h"

namespace runtime {

class PassObserver {
 public:
  virtual ~PassObserver() = default;
  // A pass begins at the top of the loop: what was heard since the last call
  // was one whole pass.
  virtual void passBegins() = 0;
  // The pass heard last runs `times` more times, now, all at once.
  virtual void passRepeated(Micros times) = 0;
};

}  // namespace runtime
