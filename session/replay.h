#pragma once
// A recording played back for people to watch, in the window or on the page:
// the recorded pointer drives the lesson at the recorded lesson times, so the
// lesson does exactly what it did for the pupil, while real time follows at
// the chosen speed. Space pauses and resumes; the keys 1, 2 and 4 set the
// speed to 1x, 2x and 4x. The platform shows the recorded pointer as a mark
// over the picture and the status() in its title or beside the canvas.
#include <memory>
#include <string>

#include "session/headless_player.h"
#include "session/key_pointer.h"

namespace session {

class Replay {
 public:
  // `source` holds a recording already found good, which closes the run at
  // lesson clock `end`.
  Replay(std::unique_ptr<ScriptSource> source, std::string name, runtime::Micros end)
      : player_(std::move(source), std::move(name)), end_(end) {}

  // Pushes the recording's states due by lesson clock `now`; false once the
  // recording has closed the run.
  bool feed(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer);
  // Moves on the clock for the platform to pace real time by, and returns
  // it: the lesson clock's progress divided by the speed, standing still
  // while paused.
  runtime::Micros advancePacedClock(runtime::Micros now);
  bool paused() const { return paused_; }
  // A key pressed while the replay plays; true if it was one of its keys.
  bool handleKey(Key key, bool repeat);
  // The run has ended: the last screen stays.
  void finish() { finished_ = true; }

  // E.g. "再生中 0:12 / 1:05 (2倍速)", "一時停止 0:12 / 1:05", "再生終了 1:05".
  std::string status() const;
  // The recorded pointer, for the mark.
  const runtime::PointerState& mark() const { return mark_; }
  // Whether the mark, or the status, changed since the last call; each call
  // takes the change as shown.
  bool takeMarkMoved();
  bool takeStatusChanged();

 private:
  HeadlessPlayer player_;
  runtime::Micros end_;
  runtime::Micros now_ = 0;
  runtime::Micros lastNow_ = 0;
  runtime::Micros paced_ = 0;
  runtime::Micros pacedRemainder_ = 0;  // lesson µs not yet divided by the speed
  int speed_ = 1;
  bool paused_ = false;
  bool finished_ = false;
  runtime::PointerState mark_;
  runtime::PointerState shownMark_;
  long long shownStatus_ = -1;  // second, speed, pause and end, as one number
};

}  // namespace session
