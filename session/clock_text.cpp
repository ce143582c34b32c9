/*
 * Cuts microseconds to whole seconds and zero-pads them: 65'900'000 gives "1:05"; hours stay
 * minutes.
 */
#include "session/clock_text.h"

namespace session {

std::string minutes(runtime::Micros at) {
  const long long seconds = at / 1'000'000;
  const long long rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

}  // namespace session
