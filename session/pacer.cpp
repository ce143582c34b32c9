#include "session/pacer.h"

#include <algorithm>

namespace session {

using runtime::Micros;

PaceStep Pacer::decide(const PaceCheck& check) const {
  const Micros lead = clock_.dueAt(check.now) - check.real;
  if (lead < 0) return PaceStep::catchUp(clock_.lessonAt(check.real));
  // Standing still from here: the lesson falls behind real time, and makes up
  // for it when the wait ends.
  if (quiet(check)) return PaceStep::wait(check.real + kQuietWake, true);
  if (!mayRunOn(check, lead)) return PaceStep::wait(clock_.dueAt(check.now), false);
  return PaceStep::runOn();
}

bool Pacer::quiet(const PaceCheck& check) const {
  return check.mayFallQuiet && check.now - lastActivityAt_ >= kQuietAfter && check.screen == ScreenState::kOnShow;
}

// One refresh ahead is enough to have the next frame ready in time. Past it,
// the lesson still runs on for a moment after an input, and to the end of a
// frame it has begun, so that what changed goes out now and not a refresh
// later.
bool Pacer::mayRunOn(const PaceCheck& check, Micros lead) const {
  if (lead < check.refresh) return true;
  if (check.now < runOnUntil_ && lead < std::max(check.refresh, kMaxLead)) return true;
  return check.screen == ScreenState::kDrawing && lead < check.refresh + kMaxOverrun;
}

}  // namespace session
