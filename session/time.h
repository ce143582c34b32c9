#pragma once
// The two clocks of a session shown to a person: the lesson clock, which moves
// only by the runtime's costs, and the platform's real, monotonic clock. Each
// is its own type, so that a lesson time is never taken for a real one: only
// their differences are plain microseconds.
#include <compare>

#include "runtime/clock.h"

namespace session {

template <typename Clock>
class TimePoint {
 public:
  constexpr TimePoint() = default;
  constexpr explicit TimePoint(runtime::Micros micros) : micros_(micros) {}
  constexpr runtime::Micros micros() const { return micros_; }

  constexpr TimePoint operator+(runtime::Micros span) const { return TimePoint(micros_ + span); }
  constexpr TimePoint operator-(runtime::Micros span) const { return TimePoint(micros_ - span); }
  constexpr runtime::Micros operator-(TimePoint other) const { return micros_ - other.micros_; }
  constexpr auto operator<=>(const TimePoint&) const = default;

 private:
  runtime::Micros micros_ = 0;
};

using LessonTime = TimePoint<struct LessonClock>;
using RealTime = TimePoint<struct RealClock>;

}  // namespace session
