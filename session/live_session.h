#pragma once
// The lesson shown to a person, live or replayed, on any backend (the window,
// the page). The one place that paces the lesson clock to real time: at each
// check of the lesson's events it takes what its input source has due (the
// user's input, stamped with the real time it came at and reaching the
// pointer when the lesson clock gets there, so a recording's times are the
// pupil's; or a replay at its speed), lets the frame gate send out a finished
// frame that is due, and waits, runs on or catches up as the pacer decides
// (session/pacer.h). A replay's jump forward runs at full speed with nothing
// shown, up to where it goes; a jump back ends the run, for the host to start
// the replay again (replay.h, app/run/replay_run.h).
#include <memory>

#include "runtime/platform.h"
#include "session/backend.h"
#include "session/frame_gate.h"
#include "session/input_source.h"
#include "session/key_pointer.h"
#include "session/pacer.h"
#include "session/replay.h"

namespace session {

class LiveSession final : public runtime::Platform {
 public:
  // `replay`, if set, drives the lesson instead of the user's input.
  LiveSession(Backend& backend, MenuCells menu, Replay* replay = nullptr);

  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  // Only a jump forward shows nothing and takes no input: its quiet time
  // may be skipped, up to the replay's next input or the jump's moment.
  runtime::Micros quietUntil(runtime::Micros now) override;
  void beep() override;
  void showLastScreen(const runtime::Screen& screen) override;
  void showError(std::string_view message) override { backend_.showError(message); }

  // Shows the screen the run left, and a replay's end in its status.
  void showEnd(const runtime::Screen& screen);
  // Keeps the end on show until the user closes the window.
  void holdUntilClosed(const runtime::Screen& screen);

 private:
  // The user closed the window, or a replay's jump back ends this run.
  bool ended() const;
  void land(const runtime::Screen& screen, RealTime real);
  void noteActivity(LessonTime now, const runtime::Screen& screen, const runtime::Pointer& pointer);
  // Waits until `until`, presenting a frame that comes due meanwhile; input
  // or a close cuts the wait short.
  void waitUntil(RealTime until, bool idle, const runtime::Screen& screen);
  // True if any input came, or a close.
  bool takeInput();
  void holdWhilePaused(const runtime::Screen& screen);
  void presentIfDue(const runtime::Screen& screen, RealTime real);

  Backend& backend_;
  Pacer pacer_;
  FrameGate gate_;
  std::unique_ptr<InputSource> source_;
  std::vector<Input> taken_;
  bool closed_ = false;

  LessonTime now_;
  LessonTime lastSyncAt_;
  std::uint64_t seenGeneration_ = 0;
  bool beeped_ = false;
  // A skip of quiet time may come next: the sync at its landing is not a pause.
  bool mayBeSkipped_ = false;
};

}  // namespace session
