#include "session/input_source.h"

namespace session {

InputSource::Feed ReplayInput::feed(LessonTime now, const runtime::Screen& screen, runtime::Pointer& pointer) {
  if (!replay_.feed(now.micros(), screen, pointer)) return Feed::kEnded;
  if (replay_.skipping()) return Feed::kSkipping;
  return replay_.takeLanding() ? Feed::kLanded : Feed::kPlaying;
}

// The user's pointer does nothing to a replay; its keys steer it. A new
// speed, a pause or a resume ties the lesson clock to real time anew from
// this moment.
void ReplayInput::take(const Input& input, RealTime, LessonTime now) {
  if (const ReplayJump* jump = std::get_if<ReplayJump>(&input)) {
    replay_.jumpTo(jump->to);
  } else if (const KeyEvent* key = std::get_if<KeyEvent>(&input); key && key->down) {
    if (replay_.press(key->key, key->repeat)) pacer_.tie(now, backend_.readClock(), replay_.speed());
    showStatus();
  }
}

void ReplayInput::showStatus() {
  if (shownStatus_ != replay_.statusKey()) {
    shownStatus_ = replay_.statusKey();
    backend_.showReplayStatus(replay_.status());
    backend_.showReplayPosition({replay_.now(), replay_.end(), replay_.paused(), replay_.finished(), replay_.speed()});
  }
  if (shownMark_ != replay_.mark()) {
    shownMark_ = replay_.mark();
    backend_.showReplayMark(replay_.mark());
  }
}

void ReplayInput::finish() {
  replay_.finish();
  showStatus();
}

}  // namespace session
