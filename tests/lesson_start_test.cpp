// The lesson's start, its main loop, restart and end, and the menu bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/lesson_harness.h"

namespace {

using testing_support::menuCellColours;
using testing_support::play;
using testing_support::Routines;
using testing_support::start;

// Init and set-up trace 44 lines: 13 up to the first separator, three for each of items 2 to 10,
// and four for the task text. One test compares the whole list in order; another uses only its
// length, to show that nothing was traced after set-up.
std::vector<std::string> startupTrace() {
  std::vector<std::string> t = {
      "PsCLS",
      "PsSYMBOL40 385 50 \"Ａ\" 7",
      "PsCIRCLE 400 100 10 7 1",
      "PsSYMBOL40 60 360 \"Ｂ\" 7",
      "PsCIRCLE 100 350 10 7 1",
      "PsSYMBOL40 510 360 \"Ｃ\" 7",
      "PsCIRCLE 500 350 10 7 1",
      "PsLINE 0 0 480 20 7 rel box",
      "PsCOLOR 5",
      "PsLOCATE 0 0",
      "PsPRINT \"点のみ\" 0",
      "PsCOLOR 7",
      "PsLINE 48 0 0 20 7 rel",
  };
  const char* labels[] = {"線つき", "円つき", "線・円", "三角形", "垂直２", "移動左", "移動右", " 消去", " 終了"};
  // labels[0] belongs to item 2, because item 1 is printed above in colour 5. A cell is 48 pixels
  // or 6 text columns wide: item 2 is printed at column 6 and closed by the separator at x 96,
  // item 10 at column 54 with x 480.
  for (int i = 2; i <= 10; ++i) {
    t.push_back("PsLINE " + std::to_string(48 * i) + " 0 0 20 7 rel");
    t.push_back("PsLOCATE " + std::to_string(6 * i - 6) + " 0");
    t.push_back(std::string("PsPRINT \"") + labels[i - 2] + "\" 2");
  }
  t.push_back("PsLOCATE 3 3");
  t.push_back("PsPRINT \"３点Ａ，Ｂ，Ｃから等しい距離\" 0");
  t.push_back("PsLOCATE 4 4");
  t.push_back("PsPRINT \"にある点をさがそう！\" 0");
  return t;
}


TEST(LessonStart, DrawsTheFigureTheMenuBarAndTheTaskInOrder) {
  const auto p = play("");
  EXPECT_EQ(p.result.exitCode, 0);  // the window closed 1000 ms after the (empty) script
  EXPECT_EQ(p.operations(), startupTrace());
}

TEST(LessonStart, ScreenShowsItemOneHighlightedAndTheRestInWhite) {
  const auto screen = play("").result.screen;
  EXPECT_EQ(menuCellColours(screen, 1), std::vector<int>{5});
  for (int item = 2; item <= 10; ++item) EXPECT_EQ(menuCellColours(screen, item), std::vector<int>{7}) << item;
  // The markers: radius 10 around A, B and C.
  EXPECT_EQ(screen.pixel(410, 100), 7);
  // Each point lies 10 from its centre, straight up for B at (100, 350) and straight down for C at
  // (500, 350). The centre of A stays 0 because the circles are outlines.
  EXPECT_EQ(screen.pixel(100, 340), 7);
  EXPECT_EQ(screen.pixel(500, 360), 7);
  EXPECT_EQ(screen.pixel(400, 100), 0);
  // The bar's box and its separators.
  EXPECT_EQ(screen.pixel(240, 0), 7);
  EXPECT_EQ(screen.pixel(240, 20), 7);
  EXPECT_EQ(screen.pixel(480, 10), 7);
  EXPECT_EQ(screen.pixel(481, 10), 0);
}

TEST(LessonStart, StateAfterSetUp) {
  Routines r;
  r.run([](lesson::Lesson& l) {
    l.C = 3;
    start(l);
  });
  const auto& l = r.lesson;
  EXPECT_EQ(l.S, 1);
  EXPECT_EQ(l.I, 11);
  EXPECT_EQ(l.C, 3);  // set-up leaves C alone
  EXPECT_EQ(l.AX, 400);
  EXPECT_EQ(l.AY, 100);
  EXPECT_EQ(l.BX, 100);
  EXPECT_EQ(l.BY, 350);
  EXPECT_EQ(l.CX, 500);
  EXPECT_EQ(l.CY, 350);
}

struct MenuPress {
  int x, y;
  int mode;  // S after the menu test; 1 means the press was not taken
};

class MenuHits : public testing::TestWithParam<MenuPress> {};

TEST_P(MenuHits, ChooseTheCellUnderThePointer) {
  const MenuPress press = GetParam();
  // The button is down from 0 ms, so a single menu test outside the main loop meets the press.
  Routines r("0 " + std::to_string(press.x) + " " + std::to_string(press.y) + " 1\n");
  r.run([](lesson::Lesson& l) {
    start(l);
    l.menuTest();
  });
  EXPECT_EQ(r.lesson.S, press.mode);
}

// Within the bar the mode is x / 48 rounded down, plus 1: 47 gives 1, 48 gives 2, 479 gives 10. At
// x 480 and -1 there is no cell and the mode becomes 0. Rows 25 and -40 count, while 26 leaves the
// 1 from set-up, which is also the mode of the first cell.
INSTANTIATE_TEST_SUITE_P(Edges, MenuHits,
                         testing::Values(MenuPress{0, 25, 1}, MenuPress{47, 25, 1}, MenuPress{48, 25, 2},
                                         MenuPress{96, 0, 3}, MenuPress{479, 25, 10}, MenuPress{480, 25, 0},
                                         MenuPress{-1, 5, 0}, MenuPress{300, -40, 7}, MenuPress{100, 26, 1}));

TEST(MenuBar, PressRightOfTheBarClearsTheHighlightAndPrintsNothingAtColumnMinusSix) {
  Routines r("0 500 10 1\n");
  r.run([](lesson::Lesson& l) {
    start(l);
    l.menuTest();
  });
  const auto trace = r.takeTrace();
  // The label column is 6 * mode - 6, so mode 0 gives -6. The trace still holds the set-up lines,
  // so these four are searched for as one unbroken run.
  const std::vector<std::string> highlight{"PsCOLOR 5", "PsLOCATE -6 0", "PsPRINT \"\" 0", "PsCOLOR 7"};
  EXPECT_NE(std::search(trace.begin(), trace.end(), highlight.begin(), highlight.end()), trace.end());
  for (int item = 1; item <= 10; ++item)
    EXPECT_EQ(menuCellColours(r.runtime().screen(), item), std::vector<int>{7}) << item;
}

TEST(MenuBar, AQuickClickChoosesItsItemWhereverThePointerGoesNext) {
  // Item 2 clicked with no time held, then the pointer on the canvas under
  // item 10's column while the click still holds: item 2, and no end.
  for (int after : {5, 20, 29}) {
    // x 70 is in item 2 (70 / 48 is 1, plus 1) and x 450 in item 10. Taking the column from the
    // later position would choose item 10 and trace a PsEND.
    const auto p = testing_support::play("0 300 300 0\n100 70 10 1\n100 70 10 0\n" + std::to_string(100 + after) +
                                         " 450 300 0\n2000 close\n");
    const auto ops = p.operations();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "PsEND"), 0) << after;
    // Set-up prints this label with a 2 at the end, so the form ending in 0 shows the highlight
    // being printed.
    EXPECT_NE(std::find(ops.begin(), ops.end(), "PsPRINT \"線つき\" 0"), ops.end()) << after;
  }
}

TEST(MenuBar, ChosenItemIsHighlightedAndOthersAreNot) {
  Routines r("0 150 10 1\n");  // item 4
  r.run([](lesson::Lesson& l) {
    start(l);
    l.menuTest();
  });
  for (int item = 1; item <= 10; ++item)
    EXPECT_EQ(menuCellColours(r.runtime().screen(), item), std::vector<int>{item == 4 ? 5 : 7}) << item;
}

TEST(MenuBar, OnlyButtonZeroInTheBandIsAPress) {
  // Each script fails one condition: another button, a row below the band, no button.
  for (const char* script : {"0 150 10 2\n", "0 150 26 1\n", "0 150 10 0\n"}) {
    Routines r(script);
    r.run([](lesson::Lesson& l) {
      start(l);
      l.menuTest();
    });
    EXPECT_EQ(r.lesson.S, 1) << script;
    EXPECT_TRUE(r.takeTrace().size() == startupTrace().size()) << script;  // nothing drawn or printed
  }
}

TEST(MenuBar, DrawnWithAMovingModeLeavesNoHighlight) {
  Routines r;
  r.run([](lesson::Lesson& l) {
    start(l);
    l.S = 7;
    l.menuDrawRoutine();
  });
  // Item 1 keeps the highlight set-up gave it; item 7 is printed in 5, then in 7.
  EXPECT_EQ(menuCellColours(r.runtime().screen(), 1), std::vector<int>{5});
  EXPECT_EQ(menuCellColours(r.runtime().screen(), 7), std::vector<int>{7});
}

TEST(MainLoop, ItemTenEndsTheProgramWithExitCodeZero) {
  const auto p = play("100 470 5 1\n100000 close\n");
  EXPECT_EQ(p.result.exitCode, 0);
  const auto lines = p.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(testing_support::withoutClock(lines.back()), "PsEND");
  EXPECT_LT(std::stoi(lines.back()), 1000);  // ended by the item, long before the close
}

TEST(MainLoop, RestartGivesBackTheStartScreen) {
  const auto startScreen = play("").result.screen;
  // Probe points, a right click, item 4 with a probe point, item 2, then item 9.
  const auto p = play(
      "100 300 311 1\n110 300 311 0\n"
      "200 200 200 2\n210 200 200 0\n"
      "300 150 5 1\n310 150 5 0\n"
      "400 350 300 1\n420 380 320 1\n430 380 320 0\n"
      "500 70 5 1\n510 70 5 0\n"
      "600 420 5 1\n610 420 5 0\n"
      "2000 close\n");
  EXPECT_EQ(p.result.exitCode, 0);
  // The first and last positions differ only when PsCLS was traced at least twice, and start-up
  // accounts for one.
  EXPECT_NE(p.trace.find("PsCLS"), p.trace.rfind("PsCLS"));  // the restart cleared the screen
  EXPECT_TRUE(testing_support::sameScreen(p.result.screen, startScreen));
}

TEST(MainLoop, HoldingItemNineRestartsOnEveryPass) {
  // Each pass runs the 250 ms delay loop, then set-up.
  const auto p = play("0 420 5 1\n1000 420 5 0\n1500 close\n");
  int restarts = 0;
  for (const auto& line : p.operations()) restarts += line == "PsCLS";
  // Start-up clears once; passes of about 250 ms, starting near 0, 250, 500 and 750 ms, add four
  // before the release at 1000.
  EXPECT_EQ(restarts, 1 + 4);
}

TEST(RuntimeErrors, ReadingPastTheDataListShowsTheErrorBoxWithTheLine) {
  Routines r;
  int line = 0;
  const int code = r.run([&](lesson::Lesson& l) {
    start(l);
    std::string extra;
    // The failing call must stay on the line right after this one, or the number expected in the
    // error box is wrong. Set-up has already read the labels, so one more read runs off the list.
    line = __LINE__ + 1;
    runtime::PsREAD(extra);
  });
  EXPECT_EQ(code, 1);
  ASSERT_TRUE(r.runtime().failure());
  EXPECT_EQ(r.runtime().failure()->errorBox,
            "続行不可能なエラーが発生しました lesson_start_test.cpp [" + std::to_string(line) + "行]");
}

TEST(RuntimeErrors, AResultThatIsNotFiniteIsAnError) {
  Routines r;
  int line = 0;
  const int code = r.run([&](lesson::Lesson& l) {
    start(l);
    line = __LINE__ + 1;
    // B and C both have y 350 after set-up, so this divides 400 by 0. It must stay directly below
    // the __LINE__ assignment.
    l.R = l.AX / (l.BY - l.CY);
  });
  EXPECT_EQ(code, 1);
  ASSERT_TRUE(r.runtime().failure());
  EXPECT_TRUE(r.runtime().failure()->errorBox.ends_with(" [" + std::to_string(line) + "行]"));
}

}  // namespace
