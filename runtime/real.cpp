#include "runtime/real.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "runtime/errors.h"

namespace runtime {

Real::Real(Wide value, std::source_location where) {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) fail("arithmetic result is not a finite number", where);
  value_ = static_cast<float>(value);
}

namespace {

// Round to nearest, ties to even, as std::nearbyint does in the default
// rounding mode, but mostly without its library call, which saves and
// restores the floating-point environment: this runs for every integer
// argument the lesson passes. A value that is exactly a double (every whole
// number is) is rounded in double: below 2^51 in size, adding 1.5 * 2^52
// leaves the sum no bits below the units, so it is rounded to a whole number
// as the hardware rounds (ties to even), and taking it away again is exact.
// That needs double arithmetic done in double, not wider (FLT_EVAL_METHOD 0).
Wide roundToEven(Wide value) {
  if constexpr (FLT_EVAL_METHOD == 0) {
    const double narrow = static_cast<double>(value);
    if (Wide(narrow) == value && std::fabs(narrow) < 0x1p51) {
      constexpr double kShift = 0x1.8p52;
      return (narrow + kShift) - kShift;
    }
  }
  return std::nearbyint(value);
}

}  // namespace

Int16::Int16(Wide value, std::source_location where) {
  const Wide rounded = roundToEven(value);
  if (!(rounded >= -32768 && rounded <= 32767)) overflow(where);
  // Through double: a whole number in range converts exactly, and without
  // the x87 rounding-mode switch that a long double to integer cast needs.
  value_ = static_cast<std::int16_t>(static_cast<double>(rounded));
}

void Int16::overflow(std::source_location where) { fail("overflow of a 16-bit integer", where); }

}  // namespace runtime
