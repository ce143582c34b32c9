#pragma once
// The operations one pass of the lesson's loop handed to the operation log,
// kept so that the log can hear them again for a pass the runtime repeats
// without running it (repeated_passes.cpp). Texts are copied: the lesson may
// print a string it changes later.
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock.h"
#include "runtime/operation_log.h"

namespace runtime {

class LoggedPass {
 public:
  // `operation` and the words must be literals, as the operations' names are.
  void add(Micros at, std::string_view operation, std::span<const Argument> arguments);
  void clear();
  bool empty() const { return operations_.empty(); }
  // Records the pass again in `log`, each operation `shift` later.
  void replay(OperationLog& log, Micros shift) const;

 private:
  struct Operation {
    Micros at;
    std::string_view name;
    std::size_t first, count;  // in arguments_
  };
  std::vector<Operation> operations_;
  std::vector<Argument> arguments_;
  std::deque<std::string> texts_;  // a deque keeps them in place as it grows
};

}  // namespace runtime
