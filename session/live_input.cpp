#include "session/input_source.h"

namespace session {

InputSource::Feed LiveInput::feed(LessonTime now, const runtime::Screen&, runtime::Pointer& pointer) {
  pushKeyStates(keys_.takeDue(now.micros()), now, pointer);
  return Feed::kPlaying;
}

// The input waits for the lesson clock to get to the real time it came at; a
// replay's jump means nothing to the lesson.
void LiveInput::take(const Input& input, RealTime at, LessonTime) {
  if (!std::holds_alternative<ReplayJump>(input)) pending_.push_back({at, input});
}

// Input reaches the pointer when the lesson clock gets to the real time it
// came at, or at once when the lesson is ahead of it.
void LiveInput::pushDue(LessonTime now, runtime::Pointer& pointer) {
  while (!pending_.empty() && pacer_.clock().lessonAt(pending_.front().at) <= now) {
    const Input input = pending_.front().input;
    pending_.pop_front();
    pacer_.noteInput(now);
    if (const MouseInput* mouse = std::get_if<MouseInput>(&input))
      pointer.push(keys_.handleMouse(mouse->x, mouse->y, mouse->buttons));
    else
      pushKeyStates(keys_.handleKey(std::get<KeyEvent>(input), now.micros()), now, pointer);
  }
}

void LiveInput::pushKeyStates(const std::vector<runtime::PointerState>& states, LessonTime now,
                              runtime::Pointer& pointer) {
  if (states.empty()) return;
  for (const runtime::PointerState& state : states) pointer.push(state);
  pacer_.noteActivity(now);
  backend_.showKeyPointer(keys_.x(), keys_.y(), keys_.buttons());
}

}  // namespace session
