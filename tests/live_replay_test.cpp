// The live replay of a session against the headless player's run of the
// whole recording: however the lines and the pupil's clock come in (chunks
// the store refuses among them), the last screen and the class report's
// facts are the same, and a clock that
// ran ahead of lines still to come makes the run start again.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/class_report/facts_gathering.h"
#include "app/class_report/pupil_facts.h"
#include "app/live/session_replay.h"
#include "app/run/lesson_run.h"
#include "session/headless_player.h"

namespace {

using namespace std::chrono_literals;

// A press away from the centre, then one on it, which beeps.
const std::vector<std::string> kLines = {"# equidistant recording\n", "300 200 200 0\n", "500 200 200 1\n",
                                         "560 200 200 0\n",          "1500 300 311 0\n", "1700 300 311 1\n",
                                         "1800 300 311 0\n",         "2500 close\n"};

std::string whole() {
  std::string text;
  for (const std::string& line : kLines) text += line;
  return text;
}

std::vector<std::uint8_t> rgbOf(const runtime::Screen& screen) {
  std::vector<std::uint8_t> rgb(runtime::kRgbFrameBytes);
  screen.compose(std::span<std::uint8_t, runtime::kRgbFrameBytes>(rgb.data(), rgb.size()));
  return rgb;
}

// The replay, with a wait for what it shows.
struct Watched {
  std::mutex mutex;
  std::condition_variable changed;
  live::SessionReplay replay{"pupil", [this] { changed.notify_all(); }};

  void waitFor(const std::function<bool()>& done) {
    std::unique_lock lock(mutex);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < deadline) changed.wait_for(lock, 10ms);
    ASSERT_TRUE(done());
  }
};

struct Feeding {
  const char* name;
  std::function<void(Watched&)> feed;
  int restarts;
};

TEST(LiveReplayTest, EndsAsTheWholeRecordingPlays) {
  app::PupilFacts expectedFacts;
  app::FactsGathering gathering(expectedFacts);
  lesson::Lesson lesson;
  lesson.events = &gathering;
  session::HeadlessPlayer player(std::make_unique<session::TextSource>(whole()), "whole");
  const app::RunResult expected = app::runLesson(lesson, player, nullptr, &gathering);
  ASSERT_GT(expectedFacts.beepingPresses, 0);

  const Feeding feedings[] = {
      {"all at once", [](Watched& w) { w.replay.feed().append(0, whole()); }, 0},
      {"line by line, each with the pupil's clock at it",
       [](Watched& w) {
         long long at = 0;
         for (const std::string& line : kLines) {
           w.replay.feed().append(at, line);
           at += static_cast<long long>(line.size());
           if (line[0] != '#') w.replay.feed().noteClock(std::stoll(line) * 1000);
         }
       },
       0},
      {"again from the start, and a chunk again from before its end",
       [](Watched& w) {
         w.replay.feed().append(0, kLines[0] + kLines[1] + kLines[2]);
         w.replay.feed().append(0, whole());
         w.replay.feed().append(static_cast<long long>(kLines[0].size()), kLines[1]);
       },
       0},
      {"with chunks between that the store refuses, which the feed leaves too",
       [](Watched& w) {
         const std::string first = kLines[0] + kLines[1];
         const long long at = static_cast<long long>(first.size());
         w.replay.feed().append(0, first);
         for (const char* refused : {"400 200 2", "100 200 200 0\n", "400 two 200 0\n"})
           w.replay.feed().append(at, refused);
         w.replay.feed().append(at, whole().substr(first.size()));
       },
       0},
      {"a clock past lines not sent yet",
       [](Watched& w) {
         w.replay.feed().append(0, kLines[0] + kLines[1]);
         w.replay.feed().noteClock(1'000'000);
         // At rest at the clock, having taken the first step.
         w.waitFor([&] { return w.replay.pointer().x == 200; });
         w.replay.feed().append(static_cast<long long>((kLines[0] + kLines[1]).size()),
                                whole().substr((kLines[0] + kLines[1]).size()));
       },
       1},
  };
  for (const Feeding& feeding : feedings) {
    SCOPED_TRACE(feeding.name);
    Watched watched;
    feeding.feed(watched);
    watched.waitFor([&] { return watched.replay.ended(); });
    runtime::Screen shown;
    watched.replay.copyScreen(shown);
    EXPECT_EQ(rgbOf(shown), rgbOf(expected.screen));
    const app::ReportRow row = watched.replay.row(), expectedRow = app::rowOf(expectedFacts);
    EXPECT_EQ(row.presses, expectedRow.presses);
    EXPECT_EQ(row.beepingPresses, expectedRow.beepingPresses);
    EXPECT_EQ(row.firstBeepS, expectedRow.firstBeepS);
    EXPECT_EQ(row.leastSpread, expectedRow.leastSpread);
    EXPECT_EQ(row.durationS, double(expected.endedAt) / 1e6);
    EXPECT_EQ(watched.replay.probes(), expectedFacts.probes);
    EXPECT_EQ(watched.replay.restarts(), feeding.restarts);
    EXPECT_EQ(watched.replay.feed().size(), static_cast<long long>(whole().size()));
  }
}

// Nothing past where the pupil is known to be: with the press on the centre
// in, and no clock past it, the lesson has the press but has not handled it;
// the pupil's clock lets it go on, and the press beeps.
TEST(LiveReplayTest, RunsNoFurtherThanThePupilIsKnownToBe) {
  Watched watched;
  std::string upToPress;
  for (std::size_t i = 0; i <= 5; ++i) upToPress += kLines[i];
  watched.replay.feed().append(0, upToPress);
  watched.waitFor([&] { return watched.replay.pointer().x == 300 && watched.replay.pointer().buttons == 1; });
  EXPECT_EQ(watched.replay.row().beepingPresses, 0);
  watched.replay.feed().noteClock(1'750'000);
  watched.waitFor([&] { return watched.replay.row().beepingPresses == 1; });
}

}  // namespace
