// What the lesson tells its observer on a short session, and that telling
// changes nothing it does: the trace and the last screen are the same with
// an observer and without.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "lesson/lesson_events.h"
#include "tests/lesson_harness.h"

namespace {

using testing_support::play;

// The events as lines: "vertices 400 100", "item 7", "placed 300 285.3",
// "erased ...", "tested beeped" / "tested quiet".
class Heard final : public lesson::LessonEvents {
 public:
  void verticesAt(lesson::Point a, lesson::Point, lesson::Point) override { say("vertices", a); }
  void itemChosen(int item) override { lines.push_back("item " + std::to_string(item)); }
  void probePlaced(lesson::Point at) override { say("placed", at); }
  void probeErased(lesson::Point at) override { say("erased", at); }
  void distanceTested(runtime::Wide spread, bool beeped) override {
    lines.push_back(beeped ? "tested beeped" : "tested quiet");
    spreads.push_back(double(spread));
  }
  std::vector<std::string> lines;
  std::vector<double> spreads;

 private:
  void say(const char* what, lesson::Point at) {
    std::ostringstream line;
    line << what << ' ' << double(at.x) << ' ' << double(at.y);
    lines.push_back(line.str());
  }
};

// A probe on the centre (300, 285), held over several passes, one far away
// and its erase, item 7 to move A and item 1, held through a move's pause,
// to stop it.
constexpr const char* kSession =
    "1000 300 311 1\n1100 300 311 0\n"
    "2000 100 327 1\n2100 100 327 0\n"
    "3000 100 327 2\n3100 100 327 0\n"
    "4000 330 5 1\n4050 330 5 0\n6000 10 5 1\n8000 10 5 0\n"
    "9000 close\n";

// Each event once, where it was first told: the lesson tells again on every
// pass while a button is held.
std::vector<std::string> once(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
  return out;
}

TEST(LessonEvents, TellWhatTheLessonDidAndChangeNothingOfIt) {
  const testing_support::Play unheard = play(kSession);

  session::HeadlessPlayer player(testing_support::script(kSession), "test");
  std::ostringstream trace;
  app::Trace log(trace);
  lesson::Lesson lesson;
  Heard heard;
  lesson.events = &heard;
  const app::RunResult result = app::runLesson(lesson, player, &log);
  EXPECT_EQ(trace.str(), unheard.trace);
  std::vector<std::uint8_t> heardRgb(runtime::kRgbFrameBytes), unheardRgb(runtime::kRgbFrameBytes);
  result.screen.compose(std::span<std::uint8_t, runtime::kRgbFrameBytes>(heardRgb));
  unheard.result.screen.compose(std::span<std::uint8_t, runtime::kRgbFrameBytes>(unheardRgb));
  EXPECT_EQ(heardRgb, unheardRgb);

  const std::vector<std::string> told = once(heard.lines);
  const std::vector<std::string> expected = {
      "vertices 400 100",
      "placed 300 285.321", "tested beeped",
      "placed 100 300", "tested quiet",
      "erased 100 300",
      "item 7", "vertices 390 100", "vertices 380 100",
  };
  // A moves on every pass from item 7 until item 1 is chosen.
  ASSERT_GT(told.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(told.begin(), told.begin() + std::ptrdiff_t(expected.size())),
            std::vector<std::string>(expected.begin(), expected.end()));
  EXPECT_EQ(told.back(), "item 1");
  EXPECT_LT(heard.spreads.front(), lesson::kBeepBelow);
  EXPECT_GT(heard.spreads.back(), lesson::kBeepBelow);
}

}  // namespace
