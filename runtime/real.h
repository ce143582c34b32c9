#pragma once
// The lesson's numbers. Every lesson variable is a single-precision real; a
// value is worked out at full precision (Wide) and rounded only when it is
// stored. Colours, text positions and indices are rounded to 16-bit integers.
#include <cstdint>
#include <cstring>
#include <source_location>

namespace runtime {

using Wide = long double;

// Every store that changes a lesson variable counts here, on the thread of its
// run, so that the runtime can tell a pass of the lesson's loop that left
// every variable as it found it. A store of the value already there changes
// nothing; the bits are compared, so 0 over -0 counts.
inline constinit thread_local std::uint64_t realChanges = 0;

class Real {
 public:
  Real() = default;
  Real(const Real&) = default;
  Real& operator=(const Real& other) {
    // The bits, compared as one word (the page's library has no bit_cast).
    realChanges += std::memcmp(&value_, &other.value_, sizeof value_) != 0;
    value_ = other.value_;
    return *this;
  }
  // Storing rounds to single precision; a result that is not finite there
  // (NaN, infinity, an overflow) is a runtime error at the storing line.
  Real(Wide value, std::source_location where = std::source_location::current());
  operator Wide() const { return value_; }

 private:
  float value_ = 0;
};

class Int16 {
 public:
  // Round to nearest, ties to even; a value outside -32768..32767 is an overflow.
  Int16(Wide value, std::source_location where = std::source_location::current());
  Int16(Real value, std::source_location where = std::source_location::current())
      : Int16(Wide(value), where) {}
  // A whole number needs no rounding: most arguments are literals.
  Int16(int value, std::source_location where = std::source_location::current()) {
    if (value < -32768 || value > 32767) overflow(where);
    value_ = static_cast<std::int16_t>(value);
  }
  operator std::int16_t() const { return value_; }

 private:
  [[noreturn]] static void overflow(std::source_location where);
  std::int16_t value_;
};

}  // namespace runtime
