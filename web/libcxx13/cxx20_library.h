// The parts of the C++20 library that the shared code uses and the libc++ 13
// of Emscripten 3.1.6 lacks, included before every source of the browser
// build. Each follows the standard's meaning for the forms the code calls.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>

namespace std::ranges {

template <class Range, class Predicate>
constexpr bool all_of(Range&& range, Predicate predicate) {
  for (auto&& value : range)
    if (!std::invoke(predicate, value)) return false;
  return true;
}

template <class Range, class T, class Compare = std::less<>, class Projection = std::identity>
constexpr auto lower_bound(Range&& range, const T& value, Compare compare = {}, Projection projection = {}) {
  return std::lower_bound(std::begin(range), std::end(range), value, [&](const auto& element, const T& wanted) {
    return std::invoke(compare, std::invoke(projection, element), wanted);
  });
}

}  // namespace std::ranges

namespace std {

// The shortest form that reads back as the same float: the fewest significant
// digits that round-trip, written in fixed or scientific notation, whichever
// is shorter (fixed on a tie).
inline to_chars_result to_chars(char* first, char* last, float value) {
  char text[64];
  if (!std::isfinite(value)) {
    std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "",
                  std::isnan(value) ? "nan" : "inf");
  } else {
    char scientific[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
      if (std::strtof(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    // Fixed notation with exactly those digits: as many decimals as the
    // digits reach below the units.
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), double(value));
    std::strcpy(text, std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
  }
  const size_t length = std::strlen(text);
  if (size_t(last - first) < length) return {last, errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, errc{}};
}

}  // namespace std
