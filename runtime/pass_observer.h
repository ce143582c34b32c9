#pragma once
// An observer of the lesson that must hear every pass of the lesson's loop,
// those the runtime repeats without running them too (repeated_passes.cpp):
// it keeps what it heard in the pass under way and hears it again for each
// repeat.
#include <cstddef>

namespace runtime {

class PassObserver {
 public:
  virtual ~PassObserver() = default;
  // A pass begins at the top of the loop: what was heard since the last call
  // was one whole pass.
  virtual void passBegins() = 0;
  // How many things it has heard in the pass under way.
  virtual std::size_t heard() const = 0;
  // Hears again what it heard in the last pass from the `from`th thing to
  // before the `to`th, as a repeat of that pass does.
  virtual void hearAgain(std::size_t from, std::size_t to) = 0;
};

}  // namespace runtime
