// libFuzzer target: the round trip of a recording. The input is a simulated
// user: each four bytes a pause, then a move of the mouse with its buttons or
// a key, at real times in front of a live session on a fake clock, which
// records what the lesson received. The recording is then played by the
// headless player and by the replay, each recording again what it plays:
// all three runs must end on the same screen, and the two plays must record
// the very recording they play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "app/run/lesson_run.h"
#include "runtime/input_recorder.h"
#include "session/headless_player.h"
#include "session/live_session.h"
#include "session/replay.h"
#include "session/script.h"
#include "tests/fake_backend.h"
#include "tests/lesson_harness.h"

namespace {

using runtime::Micros;
using session::RealTime;

constexpr RealTime kStart{1'000'000'000};
// Each byte of a pause is this much real time, and the user stops once this
// much has passed: a few seconds of lesson keep each input quick.
constexpr Micros kPauseUnit = 4'000;
constexpr Micros kLongestSession = 6'000'000;
// The window closes this long after the last input.
constexpr Micros kCloseAfter = 700'000;

using session::Key;
constexpr Key kKeys[] = {Key::kLeft,   Key::kRight,  Key::kUp,     Key::kDown,   Key::kSpace,  Key::kEnter,
                         Key::kBackspace, Key::kDelete, Key::kDigit1, Key::kDigit2, Key::kDigit3, Key::kDigit4,
                         Key::kDigit5, Key::kDigit6, Key::kDigit7, Key::kDigit8, Key::kDigit9, Key::kDigit0};

// Writes down a run's input as a recording file does, line by line.
class RecordingText final : public runtime::InputRecorder {
 public:
  void pointerPushed(Micros at, const runtime::PointerState& state) override {
    text += session::formatScriptLine({at, state}) + '\n';
  }
  void ended(Micros closeAt) override { text += session::formatScriptClose(closeAt) + '\n'; }
  std::string text;
};

// [pause] [x] [y] [what]: `what` below 0x80 is the mouse at (x, y) on the
// screen, or in the border around it, with buttons `what & 3`; from 0x80 it
// is a key, pressed or released, with Shift or not.
session::Input inputOf(const std::uint8_t* record) {
  const std::uint8_t what = record[3];
  if (what < 0x80)
    return session::MouseInput{record[1] * 704 / 256 - 32, record[2] * 440 / 256 - 20, std::uint8_t(what & 3)};
  return session::KeyEvent{.key = kKeys[((what >> 2) & 31) % std::size(kKeys)],
                           .down = (what & 1) != 0,
                           .shift = (what & 2) != 0};
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::FakeBackend user(kStart);
  Micros at = 0;
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    at += data[i] * kPauseUnit;
    if (at > kLongestSession) break;
    user.inputAt(kStart + at, inputOf(data + i));
  }
  user.closeDuring([&](const auto& wait) { return wait.at >= kStart + at + kCloseAfter; });
  session::LiveSession live(user, app::kLessonMenu);
  RecordingText recorded;
  const app::RunResult original = app::runLesson(live, nullptr, &recorded);

  const session::ParsedScript parsed = session::parseScript(recorded.text, "recorded");
  check(parsed.error.empty());

  session::HeadlessPlayer player(std::make_unique<session::TextSource>(recorded.text), "recorded");
  RecordingText playedBack;
  const app::RunResult played = app::runLesson(player, nullptr, &playedBack);
  check(player.error().empty());
  check(playedBack.text == recorded.text);
  check(testing_support::sameScreen(played.screen, original.screen));

  testing_support::FakeBackend projector(kStart);
  session::Replay replay(std::make_unique<session::TextSource>(recorded.text), "recorded", parsed.script.closeAt);
  session::LiveSession shown(projector, app::kLessonMenu, &replay);
  RecordingText replayed;
  const app::RunResult watched = app::runLesson(shown, nullptr, &replayed);
  check(replay.error().empty());
  check(replayed.text == recorded.text);
  check(testing_support::sameScreen(watched.screen, original.screen));
  return 0;
}
