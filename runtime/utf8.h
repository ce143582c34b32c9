#pragma once
// Decodes UTF-8 one code point at a time; a malformed byte decodes as U+FFFD.
#include <string_view>

namespace runtime {

// Decodes the code point at `pos` (which must be before the end of `text`) and
// moves `pos` past it, by at least one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace runtime
