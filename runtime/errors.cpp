/*
 * Throws the runtime's unrecoverable error, and words the text that reports one.
 */
#include "runtime/errors.h"

#include <string>
#include <string_view>

namespace runtime {

void fail(const std::string& what, std::source_location where) { throw RuntimeError(what, where); }

std::string errorBoxText(const std::source_location& line) {
  std::string_view file = line.file_name();
  // Keeps only what follows the last '/', so "a/b.cpp" becomes "b.cpp".
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return "続行不可能なエラーが発生しました " + std::string(file) + " [" + std::to_string(line.line()) + "行]";
}

}  // namespace runtime
