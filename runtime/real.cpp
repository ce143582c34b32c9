#include "runtime/real.h"

#include <cmath>
#include <limits>

#include "runtime/errors.h"

namespace runtime {

Real::Real(Wide value, std::source_location where) {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) fail("arithmetic result is not a finite number", where);
  value_ = static_cast<float>(value);
}

Int16::Int16(Wide value, std::source_location where) {
  const Wide rounded = std::nearbyint(value);  // the default rounding mode: ties to even
  if (!(rounded >= -32768 && rounded <= 32767)) fail("overflow of a 16-bit integer", where);
  value_ = static_cast<std::int16_t>(rounded);
}

}  // namespace runtime
