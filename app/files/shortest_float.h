#pragma once
// A float as std::to_chars writes it with no format given: the fewest
// significant digits that read back as the same float, the nearest such if
// there are several, in fixed or exponent form, whichever is shorter (fixed
// on a tie). For standard libraries that have no to_chars for floats, such
// as the libc++ of Debian's Emscripten; made of snprintf and strtof.

namespace app {

// Writes `value` at `out`, which has room for 32 characters; returns the end.
char* shortestFloat(char* out, float value);

}  // namespace app
