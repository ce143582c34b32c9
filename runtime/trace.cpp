/*
 * Appends arguments to the line that write() is building, each with its own leading space.
 */
#include "runtime/trace.h"

#include <charconv>

namespace runtime {

void Trace::put(float value) {
  char digits[32];
  // The shortest form of any float fits in 32 characters, so the error code goes unread.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line_ += ' ';
  line_.append(digits, end);
}

void Trace::put(std::string_view text) {
  line_ += " \"";
  line_ += text;
  line_ += '"';
}

}  // namespace runtime
