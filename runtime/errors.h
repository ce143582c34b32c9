#pragma once
// How a run of the lesson stops: normally by END or a closed window, or by an
// error that the runtime cannot recover from.
#include <source_location>
#include <stdexcept>
#include <string>

namespace runtime {

struct ProgramEnd {
  int exitCode = 0;
};

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(const std::string& what, std::source_location where)
      : std::runtime_error(what), where_(where) {}
  const std::source_location& where() const { return where_; }

 private:
  std::source_location where_;
};

[[noreturn]] void fail(const std::string& what, std::source_location where);

// The error box's text: module (the lesson unit) and the line last executed.
std::string errorBoxText(const std::source_location& line);

}  // namespace runtime
