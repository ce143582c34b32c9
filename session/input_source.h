#pragma once
// Where the lesson's pointer is driven from, chosen when the session starts:
// the user's own input (LiveInput), stamped with the real time it came at and
// made due on the lesson clock, with the keyboard as a pointer; or a recording
// played back (ReplayInput), which the user's keys only steer. The session
// asks each the same questions; what does not apply to one has its plain
// answer here.
#include <deque>
#include <optional>

#include "runtime/pointer.h"
#include "runtime/screen.h"
#include "session/backend.h"
#include "session/key_pointer.h"
#include "session/pacer.h"
#include "session/replay.h"

namespace session {

class InputSource {
 public:
  // How the lesson goes on after a check.
  enum class Feed {
    kPlaying,
    kEnded,     // the recording closed the run, or a line of it is not good
    kSkipping,  // on the way to a jump forward: at full speed, nothing shown
    kLanded,    // a jump forward got here just now
  };
  virtual ~InputSource() = default;

  // At the lesson's check at `now`: pushes what falls due by the source's own
  // timing (a replay's recorded states, the rest of a digit's click).
  virtual Feed feed(LessonTime now, const runtime::Screen& screen, runtime::Pointer& pointer) = 0;
  // An input that came at real time `at`, with the lesson at `now`.
  virtual void take(const Input& input, RealTime at, LessonTime now) = 0;
  // Pushes the input due by lesson time `now` to the pointer.
  virtual void pushDue(LessonTime /*now*/, runtime::Pointer&) {}
  // Drops the input not due yet: the lesson has ended.
  virtual void dropPending() {}
  // A click is under way: the lesson is not quiet.
  virtual bool clicking() const { return false; }
  // Whether the lesson may fall quiet waiting for input.
  virtual bool mayFallQuiet() const { return true; }
  // Before when feeding changes nothing, if nothing else in the session
  // does either (Platform::quietUntil): `now`, but on a jump forward.
  virtual LessonTime quietUntil(LessonTime now) const { return now; }

  // The lesson clock's speed against real time.
  virtual int speed() const { return 1; }
  virtual bool paused() const { return false; }
  // Nothing the lesson draws is current (a jump is under way).
  virtual bool holdsFrames() const { return false; }
  // The run is to end, for the host to start another (a jump back).
  virtual bool endsRun() const { return false; }
  // Shows what changed of the replay's status and mark.
  virtual void showStatus() {}
  // The run has ended: its status says so.
  virtual void finish() {}
};

class LiveInput final : public InputSource {
 public:
  LiveInput(Backend& backend, Pacer& pacer, MenuCells menu) : backend_(backend), pacer_(pacer), keys_(menu) {}

  Feed feed(LessonTime now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  void take(const Input& input, RealTime at, LessonTime now) override;
  void pushDue(LessonTime now, runtime::Pointer& pointer) override;
  void dropPending() override { pending_.clear(); }
  bool clicking() const override { return keys_.clicking(); }

 private:
  struct StampedInput {
    RealTime at;
    Input input;
  };
  void pushKeyStates(const std::vector<runtime::PointerState>& states, LessonTime now, runtime::Pointer& pointer);

  Backend& backend_;
  Pacer& pacer_;
  KeyPointer keys_;
  std::deque<StampedInput> pending_;  // input not yet due on the lesson clock
};

class ReplayInput final : public InputSource {
 public:
  ReplayInput(Backend& backend, Pacer& pacer, Replay& replay) : backend_(backend), pacer_(pacer), replay_(replay) {}

  Feed feed(LessonTime now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  void take(const Input& input, RealTime at, LessonTime now) override;
  // A replay's input comes from its recording, never from the user.
  bool mayFallQuiet() const override { return false; }
  LessonTime quietUntil(LessonTime now) const override { return LessonTime{replay_.quietUntil(now.micros())}; }
  int speed() const override { return replay_.speed(); }
  bool paused() const override { return replay_.paused(); }
  bool holdsFrames() const override { return replay_.jumping(); }
  bool endsRun() const override { return replay_.restartAt().has_value(); }
  void showStatus() override;
  void finish() override;

 private:
  Backend& backend_;
  Pacer& pacer_;
  Replay& replay_;
  std::optional<runtime::PointerState> shownMark_;
  std::optional<long long> shownStatus_;
};

}  // namespace session
