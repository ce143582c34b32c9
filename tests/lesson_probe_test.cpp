// Probe points: where a pointer reading places them, the distance test that
// beeps near the centre, and what each mode draws with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/lesson_harness.h"
#include "tests/trace_ops.h"

namespace {

using runtime::Wide;
using testing_support::colourOf;
using testing_support::Op;
using testing_support::opsOf;
using testing_support::parseOp;
using testing_support::parseOps;
using testing_support::play;
using testing_support::Routines;
using testing_support::start;
using testing_support::traced;

// The probe point that a pointer reading gives, as the trace shows it.
std::pair<std::string, std::string> probePoint(int x, int y) {
  return {traced(float(x)), traced(float(Wide(y) / Wide(1.09f)))};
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
    const Op op = parseOp(testing_support::withoutClock(line));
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
  const auto drawn = parseOps(r.takeTrace());
  if (c.colour < 0) {
    EXPECT_TRUE(drawn.empty());
    return;
  }
  // The marker: radius 10 at the new point in colour 5, or in black at the
  // stored one when erasing. The lines and circles come in the colour of the
  // mode, besides it.
  const bool erasing = c.colour == 0;
  const std::vector<std::string> marker{erasing ? "150" : "200", erasing ? "250" : "300", "10", erasing ? "0" : "5", "1"};
  int markers = 0, lines = 0, circles = 0;
  for (const Op& op : drawn) {
    if (op.name == "PsCIRCLE" && op.args == marker) {
      ++markers;
    } else if (op.name == "PsLINE" || op.name == "PsCIRCLE") {
      ++(op.name == "PsLINE" ? lines : circles);
      EXPECT_EQ(colourOf(op), c.colour) << op.name;
    }
  }
  EXPECT_EQ(markers, 1);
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
  for (const Op& op : parseOps(play(script).operations()))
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
  const auto drawn = parseOps(r.takeTrace());
  const float ty = float(Wide(381) / Wide(1.09f));
  // Lines to A: 1 above, through, 1 below, from the probe point to the vertex.
  std::vector<std::vector<std::string>> toA;
  for (const Op& line : opsOf(drawn, "PsLINE", 7))
    if (line.args[2] == "400") toA.push_back(line.args);
  EXPECT_EQ(toA, (std::vector<std::vector<std::string>>{{"100", traced(float(Wide(ty) - 1)), "400", "99", "7"},
                                                         {"100", traced(ty), "400", "100", "7"},
                                                         {"100", traced(float(Wide(ty) + 1)), "400", "101", "7"}}));
  // The circle's radius is the distance to B, so the first one is negative here.
  const float R = r.lesson.R;
  EXPECT_NEAR(R, 350 - ty, 1e-4);
  std::vector<float> radii;
  for (const Op& circle : opsOf(drawn, "PsCIRCLE", 7)) radii.push_back(circle.number(2));
  std::sort(radii.begin(), radii.end());
  EXPECT_EQ(radii, (std::vector<float>{float(Wide(R) - 1), R, float(Wide(R) + 1)}));
  EXPECT_LT(radii.front(), 0);
}

}  // namespace
