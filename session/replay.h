#pragma once
// A recording played back for people to watch, in the window or on the page:
// the recorded pointer drives the lesson at the recorded lesson times, so the
// lesson does exactly what it did for the pupil, while real time follows at
// the chosen speed (the live session paces it). Space pauses and resumes; the
// keys 1, 2 and 4 set the speed to 1x, 2x and 4x; ← and → jump 5 s back and
// forward, Home to the start. A jump forward runs the lesson at full speed,
// showing nothing, up to the moment asked for. The lesson cannot run
// backwards, so a jump back ends the run with restartAt() set: the host plays
// the recording again from its start, read anew, and jumps forward to there
// (resumeFrom()). Either way the jump ends on the very screen a replay
// watched to that moment shows. The platform shows the
// recorded pointer as a mark over the picture and the status() in its title
// or beside the canvas.
#include <memory>
#include <optional>
#include <string>

#include "session/headless_player.h"
#include "session/key_pointer.h"

namespace session {

class Replay {
 public:
  // `source` holds a recording that closes the run at lesson clock `end`,
  // when that is known ahead (a pipe is played as it comes).
  Replay(std::unique_ptr<ScriptSource> source, std::string name, std::optional<runtime::Micros> end)
      : player_(std::move(source), std::move(name)), end_(end) {}

  // Pushes the recording's states due by lesson clock `now`; false once the
  // recording has closed the run, or at a line that is not good (the file
  // changed while it played, a pipe): error() then says which.
  bool feed(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer);
  // A key pressed while the replay plays; true if it was one of its keys.
  bool press(Key key, bool repeat);
  // Asks to show lesson clock `at` next, within the recording.
  void jumpTo(runtime::Micros at);
  // Where the replay goes: a jump's moment while it is under way, else now.
  runtime::Micros heading() const;
  // A new run of the same recording takes on the speed and the pause of
  // `earlier`, which ended for a jump back, and jumps to where it asked.
  void resumeFrom(const Replay& earlier);
  // A jump back asked this run to end and the next to go to this lesson clock.
  std::optional<runtime::Micros> restartAt() const { return restartAt_; }
  // A jump forward is under way: the lesson runs at full speed up to its
  // moment, and nothing it draws meanwhile is shown.
  bool skipping() const { return skipTo_ && now_ < *skipTo_; }
  // A jump, either way, has been asked for and has not landed yet.
  bool jumping() const { return skipTo_ || restartAt_; }
  // True once, when a jump forward has got to its moment.
  bool takeLanding();
  // On a jump forward, the next recorded input, or the jump's moment if that
  // comes first: until then a feed pushes nothing and shows nothing. Else `now`.
  runtime::Micros quietUntil(runtime::Micros now);
  // The run has ended: the last screen stays.
  void finish() { finished_ = true; }

  bool paused() const { return paused_ && !finished_; }
  // Empty while the recording reads well; else "NAME:LINE: what is wrong".
  const std::string& error() const { return player_.error(); }
  int speed() const { return speed_; }
  // In the user's language, e.g. "playing 0:12 / 1:05 (2x speed)" (in
  // Japanese "再生中 0:12 / 1:05 (2倍速)"), "paused 0:12 / 1:05", "replay ended
  // 1:05"; "playing 0:12" while the end is not known; "replay stopped 0:04:
  // NAME:LINE: …" at a line that is not good.
  std::string status() const;
  // What status() shows, as one number: it changes when the text does.
  long long statusKey() const;
  // Where the replay is, and its end when that is known, for a slider.
  runtime::Micros now() const { return now_; }
  std::optional<runtime::Micros> end() const { return end_; }
  bool finished() const { return finished_; }
  // The recorded pointer, for the mark.
  const runtime::PointerState& mark() const { return mark_; }

 private:
  HeadlessPlayer player_;
  std::optional<runtime::Micros> end_;
  runtime::Micros now_ = 0;
  int speed_ = 1;
  bool paused_ = false;
  bool finished_ = false;
  std::optional<runtime::Micros> skipTo_;
  std::optional<runtime::Micros> restartAt_;
  runtime::PointerState mark_;
};

}  // namespace session
