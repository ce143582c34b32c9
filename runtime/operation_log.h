#pragma once
// What the runtime tells an observer about each operation that draws,
// prints, sounds or pauses, in call order, with its arguments as handed over.
// The headless player's trace is such an observer.
#include <span>
#include <string_view>
#include <variant>

#include "runtime/clock.h"

namespace runtime {

struct Text {
  std::string_view text;
};
// A form of the operation, such as "rel" or "box"; an empty word is no word.
struct Word {
  std::string_view word;
};
using Argument = std::variant<float, int, Text, Word>;

class OperationLog {
 public:
  virtual ~OperationLog() = default;
  virtual void record(Micros now, std::string_view operation, std::span<const Argument> arguments) = 0;
};

}  // namespace runtime
