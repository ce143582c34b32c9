#include "app/run/replay_fingerprint.h"

#include "lesson/lesson.h"
#include "runtime/clock.h"
#include "runtime/pointer.h"
#include "session/key_pointer.h"
#include "recording/header.h"

namespace app {

// Every constant and revision that decides what the lesson does with a
// recorded pointer, by name, so that a change to any of them shows.
std::string replayFingerprint() {
  const std::pair<const char*, long long> parts[] = {
      {"check", runtime::kCheckCost},
      {"pause", runtime::kPauseUnit},
      {"hold", runtime::kMinimumHold},
      {"unseen", runtime::kUnseenLatchLife},
      {"jump", runtime::kPressAfterJump},
      {"pointer", runtime::kPointerRulesRevision},
      {"step", session::kStep},
      {"shift-step", session::kShiftStep},
      {"key-press", session::kPressAfterMove},
      {"keys", session::kKeyRulesRevision},
      {"lesson", lesson::kLessonRevision},
  };
  std::string description;
  for (const auto& [name, value] : parts) description += std::string(name) + '=' + std::to_string(value) + ';';
  return recording::fingerprintOf(description);
}

}  // namespace app
