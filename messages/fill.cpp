/*
 * Expands the placeholders in one pass over the pattern, so braces inside an inserted part stay as
 * they are.
 */
#include "messages/messages.h"

namespace messages {

std::string filled(std::string_view pattern, std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A character below '0' wraps to a huge index, so {/} is copied unchanged, like a number with
    // no part.
    const std::size_t index = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}'
                                  ? std::size_t(pattern[i + 1] - '0')
                                  : parts.size();
    if (index < parts.size()) {
      out += parts.begin()[index];
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace messages
