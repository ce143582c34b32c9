// The lesson's figures: the perpendicular bisectors, vertex A moving with
// everything that follows it, erasing by drawing again in black, the toggles
// of the outline and the bisectors, and the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/lesson_harness.h"
#include "tests/trace_ops.h"

namespace {

using testing_support::colourOf;
using testing_support::findOp;
using testing_support::Op;
using testing_support::opsOf;
using testing_support::parseOps;
using testing_support::play;
using testing_support::Routines;
using testing_support::start;
using testing_support::traced;

// End points of a traced line, for comparing with the geometry.
struct Segment {
  float x1, y1, x2, y2;
};

bool sameSegment(const Op& line, Segment want) {
  const auto close = [&](int i, float to) { return std::abs(line.number(i) - to) < 0.01; };
  return close(0, want.x1) && close(1, want.y1) && close(2, want.x2) && close(3, want.y2);
}

// One of `lines` runs from (x1, y1) to (x2, y2), to within 0.01.
void expectSegmentAmong(const std::vector<Op>& lines, Segment want, const std::string& what) {
  const auto found = std::count_if(lines.begin(), lines.end(), [&](const Op& line) { return sameSegment(line, want); });
  EXPECT_EQ(found, 1) << what << ": (" << want.x1 << ", " << want.y1 << ")-(" << want.x2 << ", " << want.y2 << ")";
}

struct BisectorCase {
  float ax;
  Segment ab, ca;  // BC is always (300, 50)-(300, 450)
};

class Bisectors : public testing::TestWithParam<BisectorCase> {};

TEST_P(Bisectors, SegmentsForAPositionOfA) {
  const BisectorCase c = GetParam();
  Routines r;
  r.run([&](lesson::Lesson& l) {
    start(l);
    l.AX = c.ax;
    l.C = 7;
    r.takeTrace();
    l.bisectorDrawingRoutine();
  });
  const auto drawn = parseOps(r.takeTrace());
  ASSERT_EQ(drawn.size(), 3u);
  const auto lines = opsOf(drawn, "PsLINE", 7);
  EXPECT_EQ(lines.size(), 3u);
  expectSegmentAmong(lines, {300, 50, 300, 450}, "BC");
  expectSegmentAmong(lines, c.ab, "AB");
  expectSegmentAmong(lines, c.ca, "CA");
  EXPECT_EQ(r.lesson.L, 250 - (500 + c.ax) / 2);  // CA's extent is the last one set
}

INSTANTIATE_TEST_SUITE_P(
    PositionsOfA, Bisectors,
    testing::Values(BisectorCase{400, {150, 105, 400, 405}, {250, 305, 550, 185}},
                    BisectorCase{100, {0, 225, 400, 225}, {250, 305, 400, 65}},
                    BisectorCase{500, {200, 65, 400, 385}, {250, 225, 600, 225}},
                    BisectorCase{10, {-45, 261, 400, 100.8}, {250, 234.8, 355, 29}},
                    BisectorCase{630, {265, 13, 400, 299.2}, {250, 61.2, 665, 277}}));

TEST(Bisectors, ASideWithEqualYGetsAVerticalSegmentAndNoSlope) {
  Routines r;
  r.run([&](lesson::Lesson& l) {
    start(l);
    l.AY = 350;  // all three on one level: no side has a slope
    l.ABZ = 9;
    l.CAZ = 9;
    l.C = 7;
    r.takeTrace();
    l.bisectorDrawingRoutine();
  });
  const auto drawn = parseOps(r.takeTrace());
  ASSERT_EQ(drawn.size(), 3u);
  const auto lines = opsOf(drawn, "PsLINE", 7);
  expectSegmentAmong(lines, {250, 250, 250, 600}, "AB");
  expectSegmentAmong(lines, {450, 50, 450, 450}, "CA");
  EXPECT_EQ(r.lesson.ABZ, 9);  // the vertical branch leaves the slopes alone
  EXPECT_EQ(r.lesson.CAZ, 9);
}

// One pass of the move routine from the start, in mode 7 or 8.
struct MoveCase {
  int mode;
  float ax;
  float labelX;
  Segment ab, ca;
  float centreShift;  // down from (300, 285)
};

class FirstMove : public testing::TestWithParam<MoveCase> {};

TEST_P(FirstMove, ErasesTheStartPictureAndDrawsTheNewOne) {
  const MoveCase c = GetParam();
  Routines r;
  r.run([&](lesson::Lesson& l) {
    start(l);
    l.S = c.mode;
    r.takeTrace();
    l.moveRoutine();
  });
  const auto drawn = parseOps(r.takeTrace());
  const auto& l = r.lesson;
  EXPECT_EQ(l.AX, c.ax);
  EXPECT_EQ(l.C, 7);
  // First the whole start picture is erased in black, then the new one drawn.
  const std::size_t redraw =
      std::find_if(drawn.begin(), drawn.end(), [](const Op& op) { return colourOf(op) > 0; }) - drawn.begin();
  for (std::size_t i = redraw; i < drawn.size(); ++i) EXPECT_NE(colourOf(drawn[i]), 0) << "erased after drawing: " << i;
  const auto label = opsOf(drawn, "PsSYMBOL40", 7);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].args, (std::vector<std::string>{traced(c.labelX), "50", "\"Ａ\"", "7"}));
  // Erased: the label, the bisectors and the outline (9 lines), the circle
  // through A, B and C around (300, 285) (3), and the markers of A and of
  // that centre.
  const auto erased = [&](std::string_view name) { return opsOf(drawn, name, 0); };
  ASSERT_EQ(erased("PsSYMBOL40").size(), 1u);
  EXPECT_EQ(erased("PsSYMBOL40")[0].args, (std::vector<std::string>{"385", "50", "\"Ａ\"", "0"}));
  EXPECT_EQ(erased("PsLINE").size(), 3u + 9u);
  expectSegmentAmong(erased("PsLINE"), {150, 105, 400, 405}, "old AB");
  std::vector<std::vector<std::string>> markers;
  std::vector<float> radii;
  for (const Op& circle : erased("PsCIRCLE")) {
    if (circle.args[2] == "10") {
      markers.push_back(circle.args);
    } else {
      EXPECT_EQ(circle.args[0] + " " + circle.args[1], "300 285");
      radii.push_back(circle.number(2));
    }
  }
  std::sort(markers.begin(), markers.end());
  EXPECT_EQ(markers, (std::vector<std::vector<std::string>>{{"300", "285", "10", "0", "1"}, {"400", "100", "10", "0", "1"}}));
  std::sort(radii.begin(), radii.end());
  const float startR = std::sqrt(200.0f * 200.0f + 65.0f * 65.0f);
  ASSERT_EQ(radii.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(radii[i], startR - 1 + i, 1e-3);
  // The redrawn half: the new bisectors, and the marker of the new centre.
  const auto drawnAgain = opsOf(drawn, "PsLINE", 7, redraw);
  expectSegmentAmong(drawnAgain, c.ab, "new AB");
  expectSegmentAmong(drawnAgain, c.ca, "new CA");
  const std::size_t centre = findOp(drawn, "PsCIRCLE", 5, redraw);
  ASSERT_LT(centre, drawn.size());
  EXPECT_EQ(drawn[centre].args[0], "300");
  EXPECT_NEAR(drawn[centre].number(1), 285 + c.centreShift, 1e-3);
  EXPECT_EQ(l.TX, 300);
  EXPECT_NEAR(l.TY, 285 + c.centreShift, 1e-3);
  EXPECT_NEAR(l.R, std::hypot(200.0f, 350 - l.TY), 1e-3);
  // Then the menu bar, and the pause.
  const std::size_t bar = findOp(drawn, "PsLINE", 7, centre);
  ASSERT_LT(bar, drawn.size());
  EXPECT_EQ(drawn[bar].args, (std::vector<std::string>{"0", "0", "480", "20", "7", "rel", "box"}));
  EXPECT_EQ(drawn.back().name, "PsWAIT");
  EXPECT_EQ(drawn.back().args, std::vector<std::string>{"50"});
}

INSTANTIATE_TEST_SUITE_P(Directions, FirstMove,
                         testing::Values(MoveCase{7, 390, 375, {145, 109, 400, 404.8}, {250, 310.8, 545, 181}, 3.8},
                                         MoveCase{8, 410, 395, {155, 101, 400, 404.8}, {250, 298.8, 555, 189}, -4.2}));

TEST(MoveRoutine, StopsAtBothBoundsAndKeepsRedrawing) {
  struct Case {
    int mode, passes;
    float bound;
  } cases[] = {{7, 39, 10}, {8, 23, 630}};
  for (const auto& c : cases) {
    Routines r;
    r.run([&](lesson::Lesson& l) {
      start(l);
      l.S = c.mode;
      for (int pass = 1; pass <= c.passes; ++pass) l.moveRoutine();
      EXPECT_EQ(l.AX, c.bound);
      l.moveRoutine();
      l.moveRoutine();
      EXPECT_EQ(l.AX, c.bound);
      // At the bound the centre point follows the formula for A at (a, 100).
      EXPECT_NEAR(l.TY, 225 + (c.bound - 100) * (500 - c.bound) / 500, 1e-3);
    });
    EXPECT_FALSE(r.runtime().failure()) << r.runtime().failure()->reason;
  }
}

// Plane pixels that `after` changed from `before`: each must now be colour 0
// and must lie under a shape that `shown` had drawn.
void expectOnlyErasedUnder(const runtime::Screen& before, const runtime::Screen& shown, const runtime::Screen& after,
                           const std::string& what) {
  int changed = 0, wrong = 0;
  for (int y = 0; y < runtime::kScreenHeight; ++y)
    for (int x = 0; x < runtime::kScreenWidth; ++x)
      if (after.pixel(x, y) != before.pixel(x, y)) {
        ++changed;
        if (after.pixel(x, y) != 0 || shown.pixel(x, y) == 0) ++wrong;
      }
  EXPECT_EQ(wrong, 0) << what << ": " << changed << " pixels changed";
}

TEST(ErasingIsRedrawing, ShowingAndHidingLeavesOnlyPixelsTurnedToZeroUnderTheShapes) {
  struct Case {
    const char* what;
    const char* show;  // script up to the figure shown
    const char* hide;  // what hides it again
  } cases[] = {
      {"outline", "100 200 5 1\n110 200 5 0\n", "600 200 5 1\n610 200 5 0\n"},
      {"bisectors", "100 250 5 1\n110 250 5 0\n", "600 250 5 1\n610 250 5 0\n"},
      {"probe point in mode 4", "100 150 5 1\n110 150 5 0\n200 120 380 1\n210 120 380 0\n",
       "600 250 330 2\n610 250 330 0\n"},
  };
  const auto before = play("").result.screen;
  for (const auto& c : cases) {
    const auto shown = play(std::string(c.show) + "1500 close\n").result.screen;
    const auto after = play(std::string(c.show) + c.hide + "1500 close\n").result.screen;
    expectOnlyErasedUnder(before, shown, after, c.what);
  }
}

int count(const std::string& trace, const std::string& what) {
  int n = 0;
  for (std::size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1)) ++n;
  return n;
}

TEST(Toggles, AClickHeldUpTo200msTogglesOnceAndALongerHoldOnEveryPass) {
  struct Case {
    int x;
    const char* mark;  // a line that each run of the toggle traces once
    int pressMs, releaseMs;
    int toggles;
  } cases[] = {
      {200, "PsWAIT 50", 100, 100, 1},  {200, "PsWAIT 50", 100, 300, 1},
      {250, "PsLINE 300 50 300 450", 100, 100, 1}, {250, "PsLINE 300 50 300 450", 100, 300, 1},
      {200, "PsWAIT 50", 100, 1100, 4}, {250, "PsLINE 300 50 300 450", 100, 1100, 4},
  };
  for (const auto& c : cases) {
    const std::string script = std::to_string(c.pressMs) + " " + std::to_string(c.x) + " 5 1\n" +
                               std::to_string(c.releaseMs) + " " + std::to_string(c.x) + " 5 0\n";
    EXPECT_EQ(count(play(script).trace, c.mark), c.toggles) << script;
  }
}

TEST(Restart, AfterAnyMixGivesBackTheStartScreen) {
  const auto startScreen = play("").result.screen;
  const auto p = play(
      "100 320 5 1\n110 320 5 0\n"      // move A left for a while
      "1500 150 5 1\n1510 150 5 0\n"    // item 4, and a probe point
      "1600 250 330 1\n1610 250 330 0\n"
      "1700 200 5 1\n1710 200 5 0\n"    // outline
      "2100 250 5 1\n2110 250 5 0\n"    // bisectors
      "2500 380 5 1\n2510 380 5 0\n"    // move A right
      "3600 300 400 2\n3610 300 400 0\n"
      "3700 420 5 1\n3710 420 5 0\n"    // restart
      "4500 close\n");
  EXPECT_EQ(p.result.exitCode, 0);
  EXPECT_GE(count(p.trace, "PsWAIT 50"), 8);  // A moved
  EXPECT_TRUE(testing_support::sameScreen(p.result.screen, startScreen));
}

}  // namespace
