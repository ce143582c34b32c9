// The live session's pacing, on a fake clock with the real lesson: the
// lesson clock keeps real time through idle spells and bursts of clicks, a
// replay follows its speed and its pauses, a replay's jumps land on the
// screen the headless player shows there, and a close during any wait ends
// the lesson at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/run/lesson_run.h"
#include "app/run/replay_run.h"
#include "runtime/input_recorder.h"
#include "session/headless_player.h"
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

using Picture = std::vector<std::uint8_t>;

Picture pictureOf(const runtime::Screen& screen) {
  constexpr std::size_t kBytes = runtime::kScreenWidth * runtime::kScreenHeight * 3;
  Picture rgb(kBytes);
  screen.compose(std::span<std::uint8_t, kBytes>(rgb));
  return rgb;
}

// The script of the pointer states pushed up to lesson clock `upTo`, closing
// the run there.
std::string scriptUpTo(const std::vector<session::ScriptStep>& steps, Micros upTo) {
  std::string text;
  for (const session::ScriptStep& step : steps)
    if (step.at <= upTo) text += session::formatScriptLine(step) + "\n";
  return text + session::formatScriptClose(upTo) + "\n";
}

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

// A pupil's session of clicks, recorded, then replayed with a jump forward
// and one back (the page's slider): each lands on the screen that the
// headless player leaves with the recording cut at that moment, which is what
// a replay watched up to there shows.
TEST(LiveSession, AReplaysJumpsLandOnTheScreenAReplayWatchedToThereShows) {
  constexpr Micros kEnd = 12 * kSecond;
  Recorded recorded;
  {
    FakeBackend backend(kStart);
    for (int i = 0; i < 10; ++i) clickAt(backend, kSecond + i * 700'000, 150 + 40 * i, 150 + 40 * (i % 3));
    backend.closeDuring([&](const FakeBackend::Wait& wait) { return wait.at >= kStart + kEnd; });
    session::LiveSession live(backend, app::kLessonMenu);
    app::runLesson(live, nullptr, &recorded);
  }
  const std::string recording = scriptUpTo(recorded.pushes, kEnd);

  const struct {
    Micros real, to;
  } jumps[] = {{1 * kSecond, 5'450'000}, {3 * kSecond, 2'650'000}};
  FakeBackend backend(kStart);
  for (const auto& jump : jumps) backend.inputAt(kStart + jump.real, session::ReplayJump{jump.to});
  backend.closeDuring([](const FakeBackend::Wait& wait) { return wait.at > kStart + 5 * kSecond; });
  std::vector<std::optional<Picture>> landed(std::size(jumps));
  backend.onPresent([&](RealTime at, const runtime::Screen& screen) {
    for (std::size_t i = 0; i < std::size(jumps); ++i)
      if (!landed[i] && at >= kStart + jumps[i].real && (i + 1 == std::size(jumps) || at < kStart + jumps[i + 1].real))
        landed[i] = pictureOf(screen);
  });
  int runs = 0;
  auto open = [&] {
    ++runs;
    return std::make_unique<session::Replay>(std::make_unique<session::TextSource>(recording), "r", kEnd);
  };
  app::playReplay(backend, open(), open, [](const session::Replay&) {});
  EXPECT_EQ(runs, 2);  // the jump back played the recording again

  for (std::size_t i = 0; i < std::size(jumps); ++i) {
    SCOPED_TRACE(jumps[i].to);
    session::HeadlessPlayer cut(std::make_unique<session::TextSource>(scriptUpTo(recorded.pushes, jumps[i].to)), "cut");
    ASSERT_TRUE(landed[i].has_value());
    EXPECT_TRUE(*landed[i] == pictureOf(app::runLesson(cut).screen));
  }
  EXPECT_FALSE(*landed[0] == *landed[1]);  // the clicks between the two moments show
}

// ← and → jump 5 s from where the replay is, Home to the start, and the
// speed and the pause carry over into the run that a jump back starts.
TEST(LiveSession, ArrowKeysAndHomeJumpAndKeepTheReplaysSpeed) {
  FakeBackend backend(kStart);
  backend.inputAt(kStart + kSecond, keyDown(session::Key::kDigit2));
  backend.inputAt(kStart + 2 * kSecond, keyDown(session::Key::kRight));  // lesson 3 s to 8 s
  backend.inputAt(kStart + 3 * kSecond, keyDown(session::Key::kLeft));   // 10 s to 5 s
  backend.inputAt(kStart + 4 * kSecond, keyDown(session::Key::kHome));   // 7 s to 0 s
  backend.closeDuring([](const FakeBackend::Wait& wait) { return wait.at > kStart + 5 * kSecond; });
  auto open = [] {
    return std::make_unique<session::Replay>(std::make_unique<session::TextSource>("60000 close\n"), "r", 60 * kSecond);
  };
  app::playReplay(backend, open(), open, [](const session::Replay&) {});
  // Where each jump landed shows in the status, at 2x all along.
  const std::vector<std::string>& statuses = backend.statuses();
  for (const char* shown :
       {"playing 0:08 / 1:00 (2x speed)", "playing 0:05 / 1:00 (2x speed)", "playing 0:00 / 1:00 (2x speed)"})
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), shown), statuses.end()) << shown;
  EXPECT_NEAR(double(backend.waits().back().at - kStart), 5 * kSecond, 100'000);
  EXPECT_NEAR(double(backend.lessonAtWaits().back().second.micros()), 2 * kSecond, 100'000);
}

// Ten quick ← go back 50 s. On a real clock, those that come while a jump
// back starts the replay anew reach it at once after the jump, in one
// take: here five come in one take, and five more in another.
TEST(LiveSession, QuickArrowKeysAllCount) {
  FakeBackend backend(kStart);
  for (int i = 0; i < 10; ++i) backend.inputAt(kStart + 55 * kSecond + i / 5 * 20'000, keyDown(session::Key::kLeft));
  backend.closeDuring([](const FakeBackend::Wait& wait) { return wait.at > kStart + 57 * kSecond; });
  auto open = [] {
    return std::make_unique<session::Replay>(std::make_unique<session::TextSource>("120000 close\n"), "r",
                                             120 * kSecond);
  };
  app::playReplay(backend, open(), open, [](const session::Replay&) {});
  const std::vector<std::string>& statuses = backend.statuses();
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "playing 0:05 / 2:00"), statuses.end());
  EXPECT_NEAR(double(backend.lessonAtWaits().back().second.micros()), 7 * kSecond, 500'000);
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
      {"a quiet lesson's", false, {}, [](const auto& w) { return w.idle; }},
      {"a replay's lead", true, {}, [](const auto& w) { return w.at > kStart + kSecond; }},
      {"a paused replay's", true, session::Key::kSpace, [](const auto& w) { return w.idle; }},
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
  EXPECT_LT(backend.waits().back().at - kStart, 30 * kSecond + session::kPausedWake);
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
  EXPECT_EQ(backend.statuses().back(), "replay stopped 0:02: " + error);
  EXPECT_EQ(backend.shownGeneration(), result.screen.generation());
}

}  // namespace
