// A replay's own clock, keys and status: the lesson is fed at the recorded
// lesson times whatever the speed.
#include <gtest/gtest.h>

#include "session/replay.h"
#include "runtime/screen.h"

namespace {

using session::Key;

session::Replay replayOf(const std::string& text, runtime::Micros end) {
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
  EXPECT_TRUE(replay.takeMarkMoved());
  EXPECT_FALSE(replay.takeMarkMoved());
  EXPECT_TRUE(replay.feed(399'875, screen, pointer));
  EXPECT_FALSE(replay.feed(400'000, screen, pointer));  // the recording closes the run
}

// Real time follows the lesson clock divided by the speed; a change of speed
// never makes the paced clock jump or go back.
TEST(Replay, SpeedKeysDivideTheClockAndSpaceTogglesThePause) {
  auto replay = replayOf("", 65'000'000);
  EXPECT_EQ(replay.advancePacedClock(1'000'000), 1'000'000);
  EXPECT_TRUE(replay.handleKey(Key::kDigit2, false));
  EXPECT_EQ(replay.advancePacedClock(2'000'000), 1'500'000);
  EXPECT_TRUE(replay.handleKey(Key::kDigit4, false));
  EXPECT_EQ(replay.advancePacedClock(2'000'125), 1'500'031);
  EXPECT_EQ(replay.advancePacedClock(2'000'250), 1'500'062);  // the remainders add up
  EXPECT_EQ(replay.advancePacedClock(6'000'250), 2'500'062);
  EXPECT_TRUE(replay.handleKey(Key::kDigit1, false));
  EXPECT_EQ(replay.advancePacedClock(7'000'250), 3'500'064);

  EXPECT_FALSE(replay.paused());
  EXPECT_TRUE(replay.handleKey(Key::kSpace, false));
  EXPECT_TRUE(replay.paused());
  EXPECT_TRUE(replay.handleKey(Key::kSpace, true));  // its key repeat changes nothing
  EXPECT_TRUE(replay.paused());
  EXPECT_TRUE(replay.handleKey(Key::kSpace, false));
  EXPECT_FALSE(replay.paused());
  EXPECT_FALSE(replay.handleKey(Key::kDigit3, false));
  EXPECT_FALSE(replay.handleKey(Key::kLeft, false));
}

TEST(Replay, StatusSaysHowFarItIs) {
  auto replay = replayOf("", 65'000'000);
  runtime::Screen screen;
  runtime::Pointer pointer;
  replay.feed(12'500'000, screen, pointer);
  EXPECT_EQ(replay.status(), "再生中 0:12 / 1:05");
  EXPECT_TRUE(replay.takeStatusChanged());
  EXPECT_FALSE(replay.takeStatusChanged());
  replay.handleKey(Key::kDigit2, false);
  EXPECT_TRUE(replay.takeStatusChanged());
  EXPECT_EQ(replay.status(), "再生中 0:12 / 1:05 (2倍速)");
  replay.handleKey(Key::kSpace, false);
  EXPECT_EQ(replay.status(), "一時停止 0:12 / 1:05 (2倍速)");
  replay.feed(65'000'000, screen, pointer);
  replay.finish();
  EXPECT_EQ(replay.status(), "再生終了 1:05");
}

}  // namespace
