#pragma once
// The lesson clock, in microseconds. It moves only by the runtime's own costs,
// so a run is the same on every machine; a window paces it to real time.
#include <cstdint>

namespace runtime {

using Micros = std::int64_t;

// One event check before a statement. 2001 checks (the counted delay loop)
// last 250 ms: longer than a 200 ms click, so a toggle fires once per click.
inline constexpr Micros kCheckCost = 125;
// One unit of the pause. The lesson pauses 50 units: 250 ms, so vertex A moves
// about four steps a second and a click on the outline item toggles once.
inline constexpr Micros kPauseUnit = 5000;

}  // namespace runtime
