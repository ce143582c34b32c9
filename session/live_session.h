#pragma once
// The lesson shown to a person, live or replayed, on any backend (the window,
// the page). The one place that paces the lesson clock to real time, routes
// input to the lesson's pointer, plays a replay at its speed, and decides when
// a finished frame goes out.
//
// The lesson clock keeps real time: tied to it once at the start, lesson time
// t is due at real time start + t. Input is stamped with the real time it
// came at and reaches the pointer when the lesson clock gets there, so a
// recording's times are the pupil's. Between event checks the lesson runs
// ahead of real time by at most a refresh (a little more to finish a frame it
// has begun, or to show what an input did at once), then waits. A quiet
// lesson (nothing changed, nothing held, no input for a while) only polls the
// same pointer: it stands still instead, lagging behind real time while the
// backend sleeps, and catches up at full speed when it wakes, which a second
// of quiet lesson does in well under a millisecond, before the input that woke
// it is due. A replay's jump forward runs the same way, at full speed with
// nothing shown, up to where it goes; a jump back ends the run, for the host
// to start the replay again (replay.h, app/replay_run.h).
#include <deque>
#include <optional>
#include <vector>

#include "runtime/platform.h"
#include "session/backend.h"
#include "session/key_pointer.h"
#include "session/pacing.h"
#include "session/replay.h"

namespace session {

// How often a running lesson looks for input.
inline constexpr runtime::Micros kPollInterval = 1000;
// A lesson is quiet once, for this long on its clock, no input came, no button
// is held, the screen did not change, nothing beeped and nothing paused:
// longer than anything the lesson does after a click without drawing (its
// longest wait, the counted delay, lasts 250 ms) and than the pointer keeps a
// click latched (300 ms).
inline constexpr runtime::Micros kQuietAfter = 500'000;
// A quiet lesson wakes this often to catch up with real time, so the input
// that ends the quiet never waits for more than this much of it to run: the
// lesson runs a quiet second in about 60 us, so the wait is at most about
// 0.6 ms, and a mouse's first move usually starts it well before the click.
inline constexpr runtime::Micros kQuietWake = 10'000'000;
// After an input, the lesson may run this far ahead at once, so the frame
// being drawn shows what the input did; never more than kMaxLead ahead.
inline constexpr runtime::Micros kInputLead = 16'000;
inline constexpr runtime::Micros kMaxLead = 32'000;
// A frame the lesson has begun to change runs on to its end this much longer
// past the lead, so that it goes out whole before the lesson waits.
inline constexpr runtime::Micros kMaxOverrun = 50'000;
// A paused or finished replay changes only at an input, which ends its wait;
// it looks at its status this often all the same.
inline constexpr runtime::Micros kPausedWake = 10'000'000;

class LiveSession final : public runtime::Platform {
 public:
  // `replay`, if set, drives the lesson instead of the user's input.
  LiveSession(Backend& backend, MenuCells menu, Replay* replay = nullptr)
      : backend_(backend), keys_(menu), replay_(replay) {}

  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  void beep() override;
  void showLastScreen(const runtime::Screen& screen) override;
  void showError(std::string_view message) override { backend_.showError(message); }

  // Shows the screen the run left, and a replay's end in its status.
  void showEnd(const runtime::Screen& screen);
  // Keeps the end on show until the user closes the window.
  void holdUntilClosed(const runtime::Screen& screen);

 private:
  struct StampedInput {
    RealTime at;
    Input input;
  };
  // The user closed the window, or a replay's jump back ends this run.
  bool ended() const;
  void land(const runtime::Screen& screen, RealTime real);
  void noteActivity(LessonTime now, const runtime::Screen& screen, const runtime::Pointer& pointer);
  bool quiet(LessonTime now, const runtime::Screen& screen) const;
  // Whether the lesson, `lead` ahead of real time, may run on before it waits.
  bool mayRunOn(LessonTime now, const runtime::Screen& screen, runtime::Micros lead) const;
  // Waits until `until`, presenting a frame that comes due meanwhile; input
  // or a close cuts the wait short.
  void waitUntil(RealTime until, bool idle, const runtime::Screen& screen);
  // True if any input came, or a close.
  bool takeInput();
  void pushDueInput(LessonTime now, runtime::Pointer& pointer);
  void pushKeyStates(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer);
  void steerReplay(const KeyEvent& key);
  void holdWhilePaused(const runtime::Screen& screen);
  void showReplay();
  bool frameWaiting(const runtime::Screen& screen) const;
  // How long before its time on the lesson clock a finished frame may go out.
  runtime::Micros earliestFrameLead() const;
  void presentIfDue(const runtime::Screen& screen, RealTime real);

  Backend& backend_;
  KeyPointer keys_;
  Replay* replay_;
  Pacing pacing_;
  std::vector<Input> taken_;
  std::deque<StampedInput> pending_;  // input not yet due on the lesson clock
  bool closed_ = false;

  LessonTime now_;
  LessonTime lastSyncAt_;
  LessonTime lastActivityAt_;
  LessonTime runOnUntil_;  // after an input, the lesson runs at least this far
  LessonTime catchUpUntil_;  // behind real time: runs at full speed up to here
  std::uint64_t seenGeneration_ = 0;
  bool beeped_ = false;
  RealTime lastPollAt_;

  // The latest finished frame and its time on the lesson clock; the frame on
  // show, and when the next may go out (once a refresh at most).
  std::uint64_t finishedGeneration_ = ~std::uint64_t{0};
  LessonTime finishedAt_;
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  RealTime nextFrameAt_;

  std::optional<runtime::PointerState> shownMark_;
  std::optional<long long> shownStatus_;
};

}  // namespace session
