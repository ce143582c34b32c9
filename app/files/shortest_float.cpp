#include "app/files/shortest_float.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {

namespace {

// digits * 10^exponent
struct Decimal {
  std::uint64_t digits;
  int exponent;
};

bool readsBack(Decimal d, float value) {
  char text[40];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.digits), d.exponent);
  return std::strtof(text, nullptr) == value;
}

// The nearest decimal of `count` significant digits; printf rounds exactly.
Decimal nearest(float value, int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", count - 1, double(value));
  char* end;
  std::uint64_t digits = std::strtoull(text, &end, 10);
  int places = 0;
  if (*end == '.') {
    for (++end; *end >= '0' && *end <= '9'; ++end, ++places) digits = digits * 10 + std::uint64_t(*end - '0');
  }
  return {digits, std::atoi(end + 1) - places};
}

// The shortest decimal that reads back as `value` (positive). When the
// nearest of some length does not, a neighbour of it may: beside a power of
// two the float's rounding interval reaches twice as far up as down. Nine
// digits always read back.
Decimal shortestDecimal(float value) {
  for (int count = 1; count < 9; ++count) {
    const Decimal d = nearest(value, count);
    if (readsBack(d, value)) return d;
    for (const Decimal n : {Decimal{d.digits + 1, d.exponent}, Decimal{d.digits - 1, d.exponent}}) {
      if (readsBack(n, value)) return n;
    }
  }
  return nearest(value, 9);
}

char* put(char* out, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return out + n;
}

}  // namespace

char* shortestFloat(char* out, float value) {
  if (std::signbit(value)) *out++ = '-';
  if (std::isnan(value)) return put(out, "nan");
  if (std::isinf(value)) return put(out, "inf");
  if (value == 0) return put(out, "0");
  value = std::fabs(value);

  Decimal d = shortestDecimal(value);
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  char digits[24];
  const int count = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(d.digits));
  const int power = d.exponent + count - 1;  // of the first digit

  // Exponent form: d.ddde+XX, at least two digits of exponent.
  char scientific[64];
  std::snprintf(scientific, sizeof scientific, "%c%s%se%c%02d", digits[0], count > 1 ? "." : "", digits + 1,
                power < 0 ? '-' : '+', std::abs(power));
  const int scientificLength = int(std::strlen(scientific));
  const int fixedLength = power >= count - 1 ? power + 1 : power >= 0 ? count + 1 : count + 1 - power;
  if (scientificLength < fixedLength) return put(out, scientific);

  if (power >= count - 1) {
    // Only a whole float has a whole shortest decimal: written exactly, it is
    // the nearest of all decimals with as many digits.
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", double(value));
    return put(out, whole);
  }
  if (power >= 0) {
    out = std::copy(digits, digits + power + 1, out);
    *out++ = '.';
    return put(out, digits + power + 1);
  }
  out = put(out, "0.");
  for (int i = -1; i > power; --i) *out++ = '0';
  return put(out, digits);
}

}  // namespace app
