#pragma once
// Which finished frame of the lesson goes out, and when: once a refresh at
// most, and no sooner than its time on the lesson clock less the lead an
// input may take, so that what a click did shows as soon as it is drawn while
// the lesson still runs ahead of it.
#include <cstdint>
#include <optional>

#include "runtime/screen.h"
#include "session/backend.h"
#include "session/pacer.h"
#include "session/pacing.h"

namespace session {

class FrameGate {
 public:
  explicit FrameGate(Backend& backend) : backend_(backend) {}

  // The lesson's screen at lesson time `at`: a frame it has finished since
  // the last one belongs to that time.
  void noteFrame(const runtime::Screen& screen, LessonTime at);
  ScreenState stateOf(const runtime::Screen& screen) const;
  // When the finished frame that waits may go out, on `clock`; none waits if
  // empty.
  std::optional<RealTime> frameDueAt(const runtime::Screen& screen, const Pacing& clock) const;
  // Presents the finished frame that waits, if it is due by real time `real`.
  void presentIfDue(const runtime::Screen& screen, const Pacing& clock, RealTime real);
  // Presents the screen as it is, finished or not (the end, a jump's landing).
  void presentNow(const runtime::Screen& screen);

 private:
  // How long before its time on the lesson clock a finished frame may go out.
  runtime::Micros earliestFrameLead() const { return backend_.refreshInterval() + kMaxLead; }

  Backend& backend_;
  // The latest finished frame and its time on the lesson clock; the frame on
  // show, and when the next may go out.
  std::uint64_t finishedGeneration_ = ~std::uint64_t{0};
  LessonTime finishedAt_;
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  RealTime nextFrameAt_;
};

}  // namespace session
