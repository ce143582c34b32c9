/*
 * Stores a pass as flat lists, each operation pointing to its arguments by index, which stays
 * valid as the vector grows.
 */
#include "runtime/logged_pass.h"

namespace runtime {

void LoggedPass::add(Micros at, std::string_view operation, std::span<const Argument> arguments) {
  // Taken before the arguments are added, so the old size is the index of the first.
  operations_.push_back({at, operation, arguments_.size(), arguments.size()});
  for (const Argument& argument : arguments) {
    if (const Text* text = std::get_if<Text>(&argument)) {
      // The stored view points into the copy in texts_.
      arguments_.emplace_back(Text{texts_.emplace_back(text->text)});
    } else {
      arguments_.push_back(argument);
    }
  }
}

void LoggedPass::clear() {
  operations_.clear();
  arguments_.clear();
  texts_.clear();
}

void LoggedPass::replay(OperationLog& log, Micros shift) const {
  const std::span<const Argument> arguments(arguments_);
  for (const Operation& operation : operations_)
    log.record(operation.at + shift, operation.name, arguments.subspan(operation.first, operation.count));
}

}  // namespace runtime
