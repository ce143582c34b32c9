/*
 * Releases a finished frame once both the refresh limit and its lesson time less a lead have
 * passed. noteFrame must run first, as its stamp sets that time.
 */
#include "session/frame_gate.h"

#include <algorithm>

namespace session {

void FrameGate::noteFrame(const runtime::Screen& screen, LessonTime at) {
  if (screen.finished() && screen.generation() != finishedGeneration_) {
    // Stamped once per generation, so later checks of the same frame don't push its due time back.
    finishedGeneration_ = screen.generation();
    finishedAt_ = at;
  }
}

ScreenState FrameGate::stateOf(const runtime::Screen& screen) const {
  if (screen.generation() == shownGeneration_) return ScreenState::kOnShow;
  return screen.finished() ? ScreenState::kFinished : ScreenState::kDrawing;
}

std::optional<RealTime> FrameGate::frameDueAt(const runtime::Screen& screen, const Pacing& clock) const {
  if (stateOf(screen) != ScreenState::kFinished) return std::nullopt;
  return std::max(nextFrameAt_, clock.dueAt(finishedAt_) - earliestFrameLead());
}

void FrameGate::presentIfDue(const runtime::Screen& screen, const Pacing& clock, RealTime real) {
  const std::optional<RealTime> due = frameDueAt(screen, clock);
  if (!due || real < *due) return;
  shownGeneration_ = screen.generation();
  // Only a present that changed the picture uses up a refresh interval.
  if (backend_.present(screen)) nextFrameAt_ = real + backend_.refreshInterval();
}

void FrameGate::presentNow(const runtime::Screen& screen) {
  backend_.present(screen);
  shownGeneration_ = screen.generation();
}

}  // namespace session
