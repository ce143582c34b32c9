#pragma once
// The trace: one line per operation that draws, prints, sounds or pauses, in
// call order: the lesson clock in whole ms, the operation, its arguments as
// handed over. Reals in the shortest form that reads back as the same float,
// integers plain, texts in double quotes, forms as bare words.
#include <ostream>
#include <string>

#include "runtime/operation_log.h"

namespace app {

class Trace : public runtime::OperationLog {
 public:
  explicit Trace(std::ostream& out) : out_(out) {}
  void record(runtime::Micros now, std::string_view operation, std::span<const runtime::Argument> arguments) override;

 private:
  std::ostream& out_;
  std::string line_;
};

}  // namespace app
