#pragma once
// When the lesson runs on and when it waits for real time, at each check of
// its events. The pacer knows nothing of the lesson, the screen or the
// platform: it is told the two clocks, the display's refresh, what the lesson
// did lately and whether a frame waits, and it answers with one step.
//
// The lesson clock keeps real time: tied to it once at the start, lesson time
// t is due at real time start + t (a replay's at its speed). Between event
// checks the lesson runs ahead of real time by at most a refresh (a little
// more to finish a frame it has begun, or to show what an input did at once),
// then waits. A quiet lesson (nothing changed, nothing held, no input for a
// while) only polls the same pointer: it stands still instead, lagging behind
// real time while the platform sleeps, and catches up at full speed when it
// wakes, which a second of quiet lesson does in well under a millisecond,
// before the input that woke it is due. A lesson behind real time for any
// other reason (a slow pass) catches up the same way.
#include "runtime/clock.h"
#include "session/pacing.h"
#include "session/time.h"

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

// The lesson's screen against the frame on show.
enum class ScreenState {
  kOnShow,    // nothing new to show
  kDrawing,   // the lesson has begun to change it and not finished the frame
  kFinished,  // a finished frame waits to go out
};

// What the lesson does next.
struct PaceStep {
  enum class Kind { kRunOn, kWait, kCatchUp };
  Kind kind = Kind::kRunOn;
  RealTime until;      // kWait: the real time the wait ends at
  bool quiet = false;  // kWait: the lesson stands still until an input (an idle wait)
  LessonTime to;       // kCatchUp: runs at full speed, seeing no clock, up to here

  static PaceStep runOn() { return {}; }
  static PaceStep wait(RealTime until, bool quiet) { return {Kind::kWait, until, quiet, {}}; }
  static PaceStep catchUp(LessonTime to) { return {Kind::kCatchUp, {}, false, to}; }
  bool operator==(const PaceStep&) const = default;
};

// One check of the lesson, as the pacer sees it.
struct PaceCheck {
  LessonTime now;
  RealTime real;
  runtime::Micros refresh;  // how often the display shows a new frame
  ScreenState screen = ScreenState::kOnShow;
  // The user's input drives the lesson; a replay's comes from its recording,
  // and so it never falls quiet waiting for it.
  bool mayFallQuiet = true;
};

class Pacer {
 public:
  // The tie of the lesson clock to real time.
  const Pacing& clock() const { return clock_; }
  void tie(LessonTime lesson, RealTime real, int speed) { clock_.tie(lesson, real, speed); }

  // The lesson did something at `at` (changed the screen, beeped, paused, a
  // button held): it is not quiet.
  void noteActivity(LessonTime at) { lastActivityAt_ = at; }
  // An input reached the lesson's pointer at `at`: the lesson may run on a
  // little past the refresh lead to show what it did.
  void noteInput(LessonTime at) {
    lastActivityAt_ = at;
    runOnUntil_ = at + kInputLead;
  }

  // Whether the lesson should look for input at real time `real`.
  bool pollDue(RealTime real) const { return real - lastPollAt_ >= kPollInterval; }
  void notePoll(RealTime real) { lastPollAt_ = real; }

  // Behind real time, the lesson runs at full speed up to `to`; a tie anew
  // (a replay's landing) ends that with catchUpTo(now).
  void catchUpTo(LessonTime to) { catchUpUntil_ = to; }
  bool catchingUp(LessonTime now) const { return now < catchUpUntil_; }

  // The step for `check`, on the clock tied already; changes nothing.
  PaceStep decide(const PaceCheck& check) const;

 private:
  bool quiet(const PaceCheck& check) const;
  bool mayRunOn(const PaceCheck& check, runtime::Micros lead) const;

  Pacing clock_;
  LessonTime lastActivityAt_;
  LessonTime runOnUntil_;    // after an input, the lesson runs at least this far
  LessonTime catchUpUntil_;  // behind real time: runs at full speed up to here
  RealTime lastPollAt_;
};

}  // namespace session
