// A replay's keys and status: the lesson is fed at the recorded lesson times
// whatever the speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen.h"
#include "session/replay.h"
#include "tests/japanese_messages.h"

namespace {

using session::Key;

session::Replay replayOf(const std::string& text, std::optional<runtime::Micros> end) {
  return session::Replay(std::make_unique<session::TextSource>(text), "r", end);
}

TEST(Replay, FeedsTheRecordingAtItsLessonTimesAndShowsItsPointer) {
  auto replay = replayOf("100 300 311 1\n150 300 311 0\n400 close\n", 400'000);
  runtime::Screen screen;
  runtime::Pointer pointer;
  EXPECT_TRUE(replay.feed(99'875, screen, pointer));
  EXPECT_EQ(replay.mark().buttons, 0);
  EXPECT_TRUE(replay.feed(100'000, screen, pointer));
  EXPECT_EQ(replay.mark().buttons, 1);
  EXPECT_EQ(replay.mark().y, 311);
  EXPECT_TRUE(replay.feed(399'875, screen, pointer));
  EXPECT_FALSE(replay.feed(400'000, screen, pointer));  // the recording closes the run
}

TEST(Replay, DigitKeysSetTheSpeedAndSpaceTogglesThePause) {
  auto replay = replayOf("", 65'000'000);
  EXPECT_EQ(replay.speed(), 1);
  EXPECT_TRUE(replay.press(Key::kDigit4, false));
  EXPECT_EQ(replay.speed(), 4);
  EXPECT_TRUE(replay.press(Key::kDigit2, true));  // a repeated digit sets the same speed again
  EXPECT_EQ(replay.speed(), 2);

  EXPECT_FALSE(replay.paused());
  EXPECT_TRUE(replay.press(Key::kSpace, false));
  EXPECT_TRUE(replay.paused());
  EXPECT_TRUE(replay.press(Key::kSpace, true));  // its key repeat changes nothing
  EXPECT_TRUE(replay.paused());
  EXPECT_TRUE(replay.press(Key::kSpace, false));
  EXPECT_FALSE(replay.paused());
  EXPECT_FALSE(replay.press(Key::kDigit3, false));
  EXPECT_FALSE(replay.press(Key::kUp, false));
}

// The statuses of one replay: playing, at 2x, paused, ended; and a pipe's,
// whose end is not known while it plays.
std::vector<std::string> statusesOfAReplay() {
  auto replay = replayOf("", 65'000'000);
  runtime::Screen screen;
  runtime::Pointer pointer;
  std::vector<std::string> shown;
  replay.feed(12'500'000, screen, pointer);
  shown.push_back(replay.status());
  const long long playing = replay.statusKey();
  replay.press(Key::kDigit2, false);
  EXPECT_NE(replay.statusKey(), playing);
  shown.push_back(replay.status());
  replay.press(Key::kSpace, false);
  shown.push_back(replay.status());
  replay.feed(65'000'000, screen, pointer);
  replay.finish();
  shown.push_back(replay.status());

  auto piped = replayOf("", std::nullopt);
  piped.feed(12'500'000, screen, pointer);
  shown.push_back(piped.status());
  return shown;
}

TEST(Replay, StatusSaysHowFarItIsInTheUsersLanguage) {
  EXPECT_EQ(statusesOfAReplay(), (std::vector<std::string>{"playing 0:12 / 1:05", "playing 0:12 / 1:05 (2x speed)",
                                                           "paused 0:12 / 1:05 (2x speed)", "replay ended 1:05",
                                                           "playing 0:12"}));
  const testing_support::JapaneseMessages japanese;
  if (!japanese.made()) GTEST_SKIP() << "no ja_JP locale here";
  EXPECT_EQ(statusesOfAReplay(), (std::vector<std::string>{"再生中 0:12 / 1:05", "再生中 0:12 / 1:05 (2倍速)",
                                                           "一時停止 0:12 / 1:05 (2倍速)", "再生終了 1:05",
                                                           "再生中 0:12"}));
}

// A line that is not good stops the replay, named with where it stopped.
TEST(Replay, StatusNamesTheLineThatStoppedIt) {
  auto replay = replayOf("100 300 311 1\n2500x 300 311 0\n", 65'000'000);
  runtime::Screen screen;
  runtime::Pointer pointer;
  replay.feed(2'600'000, screen, pointer);
  ASSERT_EQ(replay.error(), "r:2: time '2500x' is not a number of ms from 0 (at most three decimals)");
  EXPECT_EQ(replay.status(), "replay stopped 0:02: " + replay.error());
  const testing_support::JapaneseMessages japanese;
  if (!japanese.made()) GTEST_SKIP() << "no ja_JP locale here";
  EXPECT_EQ(replay.status(), "再生中止 0:02: " + replay.error());
}

// Forward stays within the run and the recording; back, even from the end,
// asks for a new run, which takes the speed and the pause along.
TEST(Replay, JumpsStayWithinTheRecordingAndGoBackByANewRun) {
  auto replay = replayOf("", 20'000'000);
  runtime::Screen screen;
  runtime::Pointer pointer;
  replay.feed(3'000'000, screen, pointer);
  replay.press(Key::kRight, false);
  replay.jumpTo(90'000'000);  // past the end: to the end
  EXPECT_TRUE(replay.skipping());
  EXPECT_FALSE(replay.restartAt());
  replay.feed(20'000'000, screen, pointer);
  EXPECT_TRUE(replay.takeLanding());
  EXPECT_FALSE(replay.takeLanding());  // once
  replay.finish();
  replay.press(Key::kRight, false);  // nothing left to run forward to
  EXPECT_FALSE(replay.jumping());

  replay.press(Key::kDigit4, false);
  replay.press(Key::kSpace, false);
  replay.press(Key::kLeft, false);
  EXPECT_EQ(replay.restartAt(), 15'000'000);
  auto again = replayOf("", 20'000'000);
  again.resumeFrom(replay);
  EXPECT_EQ(again.speed(), 4);
  EXPECT_TRUE(again.paused());
  again.feed(0, screen, pointer);
  EXPECT_TRUE(again.skipping());
  again.feed(15'000'000, screen, pointer);
  EXPECT_TRUE(again.takeLanding());

  again.jumpTo(-7'000'000);  // before the start: to the start
  EXPECT_EQ(again.restartAt(), 0);
}

// Quick presses add up, wherever they come: before the run that a jump back
// ends has ended, or while the next run is still on its way to the moment.
TEST(Replay, QuickJumpsAddUpWhileAJumpIsUnderWay) {
  struct Case {
    std::vector<Key> beforeTheRestart, onTheWay;
    runtime::Micros landsAt;
  } cases[] = {
      {std::vector<Key>(10, Key::kLeft), {}, 10'000'000},
      {std::vector<Key>(5, Key::kLeft), std::vector<Key>(5, Key::kLeft), 10'000'000},
      {{Key::kLeft}, std::vector<Key>(9, Key::kLeft), 10'000'000},
      {{Key::kLeft, Key::kLeft, Key::kRight}, {Key::kRight, Key::kLeft}, 55'000'000},
      {std::vector<Key>(20, Key::kLeft), {}, 0},
  };
  runtime::Screen screen;
  runtime::Pointer pointer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beforeTheRestart.size());
    auto first = replayOf("", 120'000'000);
    first.feed(60'000'000, screen, pointer);
    for (const Key key : c.beforeTheRestart) first.press(key, false);
    ASSERT_TRUE(first.restartAt());
    auto again = replayOf("", 120'000'000);
    again.resumeFrom(first);
    again.feed(0, screen, pointer);
    for (const Key key : c.onTheWay) again.press(key, false);
    EXPECT_FALSE(again.restartAt());  // all of it ahead of where the new run is
    again.feed(c.landsAt, screen, pointer);
    EXPECT_TRUE(again.takeLanding());
    EXPECT_EQ(again.heading(), c.landsAt);
  }
}

}  // namespace
