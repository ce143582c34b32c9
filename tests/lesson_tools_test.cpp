// The lesson's tools: probe points and the distance test, the triangle
// outline, the perpendicular bisectors and moving vertex A.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "tests/lesson_harness.h"

namespace {

using runtime::Wide;
using testing_support::play;
using testing_support::Routines;
using testing_support::start;

// A trace line split into its operation and its arguments.
struct Op {
  std::string name;
  std::vector<std::string> args;
  float number(int i) const { return std::stof(args.at(i)); }
};

Op parse(const std::string& line) {
  std::istringstream in(line);
  Op op;
  in >> op.name;
  for (std::string arg; in >> arg;) op.args.push_back(arg);
  return op;
}

std::vector<Op> ops(const std::vector<std::string>& lines) {
  std::vector<Op> out;
  for (const auto& line : lines) out.push_back(parse(line));
  return out;
}

std::string shortest(float value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The probe point that a pointer reading gives, as the trace shows it.
std::pair<std::string, std::string> probePoint(int x, int y) {
  return {shortest(float(x)), shortest(float(Wide(y) / Wide(1.09f)))};
}

// Holds button 0 at each reading in turn on the starting figure, and returns
// the readings at which the distance test beeped.
std::set<std::pair<int, int>> beepingReadings(const std::vector<std::pair<int, int>>& readings) {
  std::string script;
  std::map<std::pair<std::string, std::string>, std::pair<int, int>> readingAt;
  int ms = 100;
  for (const auto& [x, y] : readings) {
    script += std::to_string(ms) + " " + std::to_string(x) + " " + std::to_string(y) + " 1\n";
    readingAt[probePoint(x, y)] = {x, y};
    ms += 10;
  }
  const auto lines = play(script).lines();
  std::set<std::pair<int, int>> beeping;
  std::pair<std::string, std::string> marker;
  for (const auto& line : lines) {
    const Op op = parse(testing_support::withoutClock(line));
    if (op.name == "PsCIRCLE" && op.args[2] == "10") marker = {op.args[0], op.args[1]};
    if (op.name == "PsBEEP") beeping.insert(readingAt.at(marker));
  }
  return beeping;
}

TEST(DistanceTest, TheStartingFigureBeepsAt106ReadingsAroundTheCentre) {
  std::vector<std::pair<int, int>> readings;
  for (int x = 285; x <= 312; ++x)
    for (int y = 295; y <= 330; ++y) readings.push_back({x, y});
  const auto beeping = beepingReadings(readings);
  EXPECT_EQ(beeping.size(), 106u);
  int xMin = 999, xMax = 0, yMin = 999, yMax = 0;
  std::map<int, int> perRow;
  for (const auto& [x, y] : beeping) {
    xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
    ++perRow[y];
  }
  EXPECT_EQ(std::make_pair(xMin, xMax), std::make_pair(293, 303));
  EXPECT_EQ(std::make_pair(yMin, yMax), std::make_pair(303, 321));
  EXPECT_EQ(perRow[308], 11);  // the widest row: x 293 to 303
}

TEST(DistanceTest, WorkedCases) {
  struct Case {
    int x, y;
    bool beeps;
  } cases[] = {{300, 311, true}, {296, 311, true}, {304, 311, false}, {293, 308, true}, {400, 109, false}};
  std::vector<std::pair<int, int>> readings;
  for (const auto& c : cases) readings.push_back({c.x, c.y});
  const auto beeping = beepingReadings(readings);
  for (const auto& c : cases) EXPECT_EQ(beeping.count({c.x, c.y}) == 1, c.beeps) << c.x << "," << c.y;
}

// What one pass of the probe routine draws, by mode and buttons.
struct ProbeCase {
  int mode;
  int buttons;
  int colour;  // of everything drawn; -1: nothing drawn
  int lines;
  int circles;  // besides the marker
};

class ProbeRoutine : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeRoutine, DrawsWhatTheModeAdds) {
  const ProbeCase c = GetParam();
  Routines r("0 200 327 " + std::to_string(c.buttons) + "\n");  // probe point (200, 300)
  r.run([&](lesson::Lesson& l) {
    start(l);
    l.TX = 150;  // a point stored before
    l.TY = 250;
    l.S = c.mode;
    r.takeTrace();
    l.probeRoutine();
  });
  const auto drawn = ops(r.takeTrace());
  if (c.colour < 0) {
    EXPECT_TRUE(drawn.empty());
    return;
  }
  ASSERT_FALSE(drawn.empty());
  const Op& marker = drawn.front();
  EXPECT_EQ(marker.name, "PsCIRCLE");
  const bool erasing = c.colour == 0;
  EXPECT_EQ(marker.args, (std::vector<std::string>{erasing ? "150" : "200", erasing ? "250" : "300", "10",
                                                   erasing ? "0" : "5", "1"}));
  int lines = 0, circles = 0;
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    if (drawn[i].name == "PsLINE") ++lines;
    if (drawn[i].name == "PsCIRCLE") ++circles;
    if (drawn[i].name == "PsLINE") {
      EXPECT_EQ(drawn[i].args[4], std::to_string(c.colour));
    }
    if (drawn[i].name == "PsCIRCLE") {
      EXPECT_EQ(drawn[i].args[3], std::to_string(c.colour));
    }
  }
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(circles, c.circles);
  EXPECT_EQ(r.lesson.TX, erasing ? 150 : 200);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProbeRoutine,
    testing::Values(ProbeCase{0, 1, 5, 0, 0}, ProbeCase{1, 1, 5, 0, 0}, ProbeCase{2, 1, 7, 9, 0},
                    ProbeCase{3, 1, 7, 0, 3}, ProbeCase{4, 1, 7, 9, 3}, ProbeCase{4, 3, 7, 9, 3},
                    ProbeCase{1, 2, 0, 0, 0}, ProbeCase{2, 2, 0, 9, 0}, ProbeCase{3, 2, 0, 0, 3},
                    ProbeCase{4, 2, 0, 9, 3}, ProbeCase{4, 0, -1, 0, 0}));

TEST(ProbeRoutine, PointerRowsAbove25AreTheMenuBand) {
  for (int y : {24, 25}) {
    Routines r("0 200 " + std::to_string(y) + " 1\n");
    r.run([](lesson::Lesson& l) {
      start(l);
      l.probeRoutine();
    });
    EXPECT_EQ(r.lesson.TY, y == 24 ? 0 : float(Wide(25) / Wide(1.09f))) << y;
  }
}

// The probe points (PsCIRCLE of radius 10 in colour 5) and their erasures
// (colour 0) that a whole run draws away from the starting figure.
std::vector<std::string> probeMarkers(const std::string& script) {
  std::vector<std::string> out;
  for (const Op& op : ops(play(script).operations()))
    if (op.name == "PsCIRCLE" && op.args[2] == "10" && (op.args[3] == "5" || op.args[3] == "0"))
      out.push_back(op.args[0] + " " + op.args[1] + " " + op.args[3]);
  return out;
}

TEST(ProbeRoutine, APressThatComesWithAJumpIsSeenWhereThePointerWent) {
  // From the canvas straight onto item 7: the menu acts, no point is placed
  // on the label (read half at the old place, it was marked at y 9.17).
  for (const std::string& marker : probeMarkers("0 600 300 0\n300 312 10 1\n340 312 10 0\n"))
    EXPECT_NE(marker.substr(0, 4), "312 ") << marker;  // A and the centre point follow item 7
  // A press at rest is not held back: the point is placed at the press.
  const auto atRest = play("0 250 272 0\n100 250 272 1\n100 250 272 0\n").lines();
  const auto firstMarker = std::find_if(atRest.begin(), atRest.end(),
                                        [](const std::string& l) { return l.find(" PsCIRCLE 250 ") != std::string::npos; });
  ASSERT_NE(firstMarker, atRest.end());
  EXPECT_EQ(firstMarker->substr(0, firstMarker->find(' ')), "100");
}

TEST(ProbeRoutine, BothButtonsTogetherPlaceAPointAndLeaveIt) {
  const auto [x, y] = probePoint(250, 272);
  for (const char* script : {"0 600 300 0\n100 250 272 0\n110 250 272 3\n170 250 272 0\n",
                             "0 600 300 0\n100 250 272 0\n110 250 272 3\n110 250 272 0\n"}) {
    const auto markers = probeMarkers(script);
    ASSERT_FALSE(markers.empty()) << script;
    EXPECT_EQ(markers.front(), x + " " + y + " 5") << script;
    EXPECT_EQ(std::count(markers.begin(), markers.end(), x + " " + y + " 0"), 0) << script;
  }
  // A right click alone still erases.
  EXPECT_EQ(probeMarkers("0 250 272 0\n100 250 272 1\n100 250 272 0\n400 250 272 2\n400 250 272 0\n").back(),
            x + " " + y + " 0");
}

TEST(ProbeRoutine, ThickLinesAndCircleAroundTheProbePointThroughB) {
  Routines r("0 100 381 1\n");  // less than half a unit above B
  r.run([&](lesson::Lesson& l) {
    start(l);
    l.S = 4;
    r.takeTrace();
    l.probeRoutine();
  });
  const auto drawn = ops(r.takeTrace());
  const float ty = float(Wide(381) / Wide(1.09f));
  // Lines to A: 1 above, through, 1 below, from the probe point to the vertex.
  EXPECT_EQ(drawn[1].args, (std::vector<std::string>{"100", shortest(float(Wide(ty) - 1)), "400", "99", "7"}));
  EXPECT_EQ(drawn[2].args, (std::vector<std::string>{"100", shortest(ty), "400", "100", "7"}));
  EXPECT_EQ(drawn[3].args, (std::vector<std::string>{"100", shortest(float(Wide(ty) + 1)), "400", "101", "7"}));
  // The circle's radius is the distance to B, so the first one is negative here.
  const float R = r.lesson.R;
  EXPECT_NEAR(R, 350 - ty, 1e-4);
  EXPECT_EQ(drawn[10].number(2), float(Wide(R) - 1));
  EXPECT_LT(drawn[10].number(2), 0);
  EXPECT_EQ(drawn[12].number(2), float(Wide(R) + 1));
}

// End points of a traced line, for comparing with the geometry.
struct Segment {
  float x1, y1, x2, y2;
};

Segment segment(const Op& op) { return {op.number(0), op.number(1), op.number(2), op.number(3)}; }

void expectSegment(const Op& op, Segment want, const std::string& what) {
  ASSERT_EQ(op.name, "PsLINE") << what;
  const Segment got = segment(op);
  EXPECT_NEAR(got.x1, want.x1, 0.01) << what;
  EXPECT_NEAR(got.y1, want.y1, 0.01) << what;
  EXPECT_NEAR(got.x2, want.x2, 0.01) << what;
  EXPECT_NEAR(got.y2, want.y2, 0.01) << what;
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
  const auto drawn = ops(r.takeTrace());
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].args, (std::vector<std::string>{"300", "50", "300", "450", "7"}));
  expectSegment(drawn[1], c.ab, "AB");
  expectSegment(drawn[2], c.ca, "CA");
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
  const auto drawn = ops(r.takeTrace());
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].args, (std::vector<std::string>{"250", "250", "250", "600", "7"}));
  EXPECT_EQ(drawn[2].args, (std::vector<std::string>{"450", "50", "450", "450", "7"}));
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
  const auto drawn = ops(r.takeTrace());
  const auto& l = r.lesson;
  EXPECT_EQ(l.AX, c.ax);
  EXPECT_EQ(l.C, 7);
  // Erase half: label, marker, bisectors (3), outline (9), circle (3), centre marker.
  ASSERT_GE(drawn.size(), 36u);
  EXPECT_EQ(drawn[0].args, (std::vector<std::string>{"385", "50", "\"Ａ\"", "0"}));
  EXPECT_EQ(drawn[1].args, (std::vector<std::string>{"400", "100", "10", "0", "1"}));
  expectSegment(drawn[3], {150, 105, 400, 405}, "old AB");
  const float startR = std::sqrt(200.0f * 200.0f + 65.0f * 65.0f);
  EXPECT_NEAR(drawn[15].number(2), startR, 1e-3);
  EXPECT_EQ(drawn[15].args[0], "300");
  EXPECT_EQ(drawn[15].args[1], "285");
  EXPECT_EQ(drawn[17].args, (std::vector<std::string>{"300", "285", "10", "0", "1"}));
  // Redraw half.
  EXPECT_EQ(drawn[18].args, (std::vector<std::string>{shortest(c.labelX), "50", "\"Ａ\"", "7"}));
  expectSegment(drawn[21], c.ab, "new AB");
  expectSegment(drawn[22], c.ca, "new CA");
  EXPECT_EQ(drawn[35].name, "PsCIRCLE");
  EXPECT_EQ(drawn[35].args[3], "5");
  EXPECT_EQ(l.TX, 300);
  EXPECT_NEAR(l.TY, 285 + c.centreShift, 1e-3);
  EXPECT_NEAR(l.R, std::hypot(200.0f, 350 - l.TY), 1e-3);
  // Then the menu bar, and the pause.
  EXPECT_EQ(drawn[36].args, (std::vector<std::string>{"0", "0", "480", "20", "7", "rel", "box"}));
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
