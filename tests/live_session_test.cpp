// The live session's pacing, on a fake clock with the real lesson: the
// lesson clock keeps real time through idle spells and bursts of clicks, a
// replay follows its speed and its pauses, and a close during any wait ends
// the lesson at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/lesson_run.h"
#include "runtime/input_recorder.h"
#include "session/live_session.h"
#include "session/script.h"
#include "tests/fake_backend.h"

namespace {

using runtime::Micros;
using session::RealTime;
using testing_support::FakeBackend;

constexpr RealTime kStart{7'000'000'000};
constexpr Micros kSecond = 1'000'000;

struct Recorded : runtime::InputRecorder {
  void pointerPushed(Micros at, const runtime::PointerState& state) override { pushes.push_back({at, state}); }
  void ended(Micros) override {}
  std::vector<session::ScriptStep> pushes;
};

void clickAt(FakeBackend& backend, Micros at, int x, int y) {
  backend.inputAt(kStart + at, session::MouseInput{x, y, 1});
  backend.inputAt(kStart + at + 100'000, session::MouseInput{x, y, 0});
}

session::KeyEvent keyDown(session::Key key) { return {.key = key}; }

TEST(LiveSession, RecordedTimesKeepRealTimeThroughIdleSpellsAndBursts) {
  FakeBackend backend(kStart);
  std::vector<Micros> clicks;
  Micros at = 2 * kSecond;
  for (int i = 0; i < 20; ++i, at += 1'110'000) {
    if (i == 10) at += 300 * kSecond;  // the class talks for five minutes
    clicks.push_back(at);
  }
  for (int i = 0; i < 5; ++i, at += 150'000) clicks.push_back(at);  // a burst
  for (const Micros click : clicks) clickAt(backend, click, 100 + int(clicks.size()) * 3, 300);
  const Micros end = at + 2 * kSecond;
  backend.closeDuring([&](const FakeBackend::Wait& wait) { return wait.at >= kStart + end; });

  session::LiveSession live(backend, app::kLessonMenu);
  Recorded recorded;
  app::runLesson(live, nullptr, &recorded);

  std::vector<Micros> presses;
  for (const session::ScriptStep& step : recorded.pushes)
    if (step.pointer.buttons) presses.push_back(step.at);
  ASSERT_EQ(presses.size(), clicks.size());
  for (std::size_t i = 0; i < clicks.size(); ++i)
    EXPECT_LT(std::abs(presses[i] - clicks[i]), 100'000) << "click " << i << " came at " << clicks[i];

  // Idle, the lesson wakes about once a second, not once a frame.
  int idleWaits = 0;
  for (const FakeBackend::Wait& wait : backend.waits())
    idleWaits += wait.at > kStart + clicks[9] + kSecond && wait.at < kStart + clicks[10];
  EXPECT_GT(idleWaits, 0);
  EXPECT_LE(idleWaits, 2 * 300);
}

// The recording closes the run at 20 s of lesson. From real 1 s on it plays
// at 2x, is paused from real 2 s to 5 s, and plays at 4x from real 6 s.
TEST(LiveSession, AReplayFollowsItsSpeedAndStandsStillWhilePaused) {
  FakeBackend backend(kStart);
  backend.inputAt(kStart + 1 * kSecond, keyDown(session::Key::kDigit2));
  backend.inputAt(kStart + 2 * kSecond, keyDown(session::Key::kSpace));
  backend.inputAt(kStart + 5 * kSecond, keyDown(session::Key::kSpace));
  backend.inputAt(kStart + 6 * kSecond, keyDown(session::Key::kDigit4));
  const std::string recording = "500 300 300 0\n4000 310 300 0\n20000 close\n";
  session::Replay replay(std::make_unique<session::TextSource>(recording), "r", 20 * kSecond);
  session::LiveSession live(backend, app::kLessonMenu, &replay);
  app::runLesson(live);

  auto expectedLesson = [](Micros real) -> Micros {
    if (real <= 1 * kSecond) return real;
    if (real <= 2 * kSecond) return kSecond + 2 * (real - kSecond);
    if (real <= 5 * kSecond) return 3 * kSecond;
    if (real <= 6 * kSecond) return 3 * kSecond + 2 * (real - 5 * kSecond);
    return 5 * kSecond + 4 * (real - 6 * kSecond);
  };
  ASSERT_FALSE(backend.lessonAtWaits().empty());
  for (const auto& [real, lesson] : backend.lessonAtWaits())
    EXPECT_LT(std::abs(lesson.micros() - expectedLesson(real - kStart)), 100'000)
        << "at real " << (real - kStart) << " µs";
  // 5 s of lesson at 1x and 2x, 15 s more at 4x.
  EXPECT_NEAR(double(backend.waits().back().at - kStart), 9.75 * kSecond, 100'000);
}

// A close (a closed window, SIGHUP) during each kind of wait ends the run at
// the next check, with no wait after it.
TEST(LiveSession, ACloseDuringAnyWaitEndsTheRunAtOnce) {
  const struct {
    const char* wait;
    bool replay;
    std::optional<session::Key> key;  // pressed at 1 s
    std::function<bool(const FakeBackend::Wait&)> when;
  } cases[] = {
      {"the first frame's", false, {}, [](const auto&) { return true; }},
      {"a quiet lesson's", false, {}, [](const auto& w) { return w.idle && w.at > kStart + kSecond; }},
      {"a replay's lead", true, {}, [](const auto& w) { return w.at > kStart + kSecond; }},
      {"a paused replay's", true, session::Key::kSpace, [](const auto& w) { return w.at > kStart + 2 * kSecond; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    FakeBackend backend(kStart);
    if (c.key) backend.inputAt(kStart + kSecond, keyDown(*c.key));
    backend.closeDuring(c.when);
    session::Replay replay(std::make_unique<session::TextSource>("60000 close\n"), "r", 60 * kSecond);
    session::LiveSession live(backend, app::kLessonMenu, c.replay ? &replay : nullptr);
    EXPECT_EQ(app::runLesson(live).exitCode, 0);
    ASSERT_TRUE(backend.closeRequested());
    const RealTime closedAt = backend.waits().back().at;
    EXPECT_LT(closedAt - kStart, 10 * kSecond);
    live.holdUntilClosed(runtime::Screen());
    EXPECT_EQ(backend.waits().back().at, closedAt);  // no wait after the close
  }
}

// At the end of a replay, the last screen stays until the user closes the
// window, and a close then ends the hold.
TEST(LiveSession, AReplaysEndScreenStaysUntilClosed) {
  FakeBackend backend(kStart);
  session::Replay replay(std::make_unique<session::TextSource>("1000 close\n"), "r", kSecond);
  session::LiveSession live(backend, app::kLessonMenu, &replay);
  const app::RunResult result = app::runLesson(live);
  backend.closeDuring([](const auto& w) { return w.at > kStart + 30 * kSecond; });
  live.holdUntilClosed(result.screen);
  EXPECT_TRUE(backend.closeRequested());
  EXPECT_LT(backend.waits().back().at - kStart, 31 * kSecond);
}

// A recording that changed after it was found good: the replay stops at the
// bad line, says where it is in the status, and keeps the last screen.
TEST(LiveSession, AReplayThatMeetsABadLineStopsThereAndSaysWhy) {
  FakeBackend backend(kStart);
  const std::string recording = "500 300 300 1\n2600 300 300 0\n4000.5garbage 310 300 0\n20000 close\n";
  session::Replay replay(std::make_unique<session::TextSource>(recording), "r", 20 * kSecond);
  session::LiveSession live(backend, app::kLessonMenu, &replay);
  const app::RunResult result = app::runLesson(live);
  const std::string error = "r:3: time '4000.5garbage' is not a number of ms from 0 (at most three decimals)";
  EXPECT_EQ(replay.error(), error);
  // Played up to the last good line, whose time the bad one follows.
  EXPECT_GE(result.endedAt, 2'600'000);
  EXPECT_LT(result.endedAt, 3 * kSecond);
  backend.closeDuring([](const auto& w) { return w.at > kStart + 30 * kSecond; });
  live.holdUntilClosed(result.screen);
  ASSERT_FALSE(backend.statuses().empty());
  EXPECT_EQ(backend.statuses().back(), "再生中止 0:02: " + error);
  EXPECT_EQ(backend.shownGeneration(), result.screen.generation());
}

}  // namespace
