// The print picture the command writes: the screen the headless player ends
// on, four times its size pixel for pixel, on white paper, the lesson's
// white black and its other colours each a colour of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "tests/cli_harness.h"
#include "tests/png_pixels.h"

namespace {

using namespace testing_support;

using Colour = std::array<std::uint8_t, 3>;

Colour colourAt(const RgbPicture& picture, int x, int y) {
  const std::uint8_t* p = picture.at(x, y);
  return {p[0], p[1], p[2]};
}

// Items 6, 5 and 4, then probe points at (200, 200) and at the centre: the
// bisectors, the outline, the lines and the circle in white, the probe
// points in cyan.
std::string clicks() {
  const int yOf10 = int(std::lround(10 * 1.09));
  std::string script;
  int at = 500;
  for (const auto& [x, y] : {std::pair{264, yOf10}, {216, yOf10}, {168, yOf10}, {200, 218}, {300, 311}}) {
    script += std::to_string(at) + " " + std::to_string(x) + " " + std::to_string(y) + " 1\n" +
              std::to_string(at + 50) + " " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    at += 700;
  }
  return script;
}

TEST_F(Cli, ThePrintPictureIsTheScreenFourTimesAsLargeOnWhitePaper) {
  const std::string script = file("clicks.txt", clicks());
  const auto o = run("--headless --input " + script + " --screenshot " + path("s.png") + " --print-picture " +
                     path("p.png"));
  ASSERT_EQ(o.exitCode, 0) << o.out;
  const RgbPicture screen = readPng(path("s.png"));
  const RgbPicture print = readPng(path("p.png"));
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(print.width, 2560);
  ASSERT_EQ(print.height, 1600);

  // Each screen pixel is a square of 4 x 4 in one colour, and each colour
  // of the screen always becomes the same colour on paper.
  std::map<Colour, Colour> onPaper;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const Colour shown = colourAt(screen, x, y);
      const Colour printed = colourAt(print, 4 * x, 4 * y);
      ASSERT_EQ(onPaper.emplace(shown, printed).first->second, printed) << "screen pixel " << x << "," << y;
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
          ASSERT_EQ(colourAt(print, 4 * x + dx, 4 * y + dy), printed)
              << "print pixel " << 4 * x + dx << "," << 4 * y + dy;
    }
  const Colour black{0, 0, 0}, white{255, 255, 255}, cyan{0x40, 0xE8, 0xF8};
  ASSERT_EQ(onPaper.size(), 3u) << "the run shows black, white and cyan";
  EXPECT_EQ(onPaper[black], white);
  EXPECT_EQ(onPaper[white], black);
  // Cyan is its own colour, darker than on the screen, so that it shows on paper.
  EXPECT_NE(onPaper[cyan], white);
  EXPECT_NE(onPaper[cyan], black);
  for (int i = 0; i < 3; ++i) EXPECT_LT(onPaper[cyan][i], cyan[i]);
}

// A recording's picture says whose session it is and when it started, in a
// band under the figure, black on white; the figure is the same as without
// it, and --plain leaves the band off.
TEST_F(Cli, APrintPictureOfARecordingNamesThePupilAndTheDayUnderTheFigure) {
  const std::string recording = file("r.txt", "# equidistant recording\n# pupil: 1組02 山田\n"
                                              "# started: 2027-01-04T09:40:12+09:00\n" + clicks());
  ASSERT_EQ(run("--headless --input " + recording + " --print-picture " + path("named.png")).exitCode, 0);
  ASSERT_EQ(run("--headless --input " + recording + " --plain --print-picture " + path("plain.png")).exitCode, 0);
  const RgbPicture named = readPng(path("named.png"));
  const RgbPicture plain = readPng(path("plain.png"));
  ASSERT_EQ(plain.height, 1600);
  ASSERT_EQ(named.height, 1600 + 24 * 4);
  EXPECT_TRUE(std::equal(plain.rgb.begin(), plain.rgb.end(), named.rgb.begin())) << "the figure is unchanged";
  int ink = 0;
  for (int y = 1600; y < named.height; ++y)
    for (int x = 0; x < named.width; ++x) {
      const Colour c = colourAt(named, x, y), black{0, 0, 0}, white{255, 255, 255};
      ASSERT_TRUE(c == black || c == white) << x << "," << y;
      ink += c == black;
    }
  EXPECT_GT(ink, 1000) << "the caption is written";
}

TEST_F(Cli, ThePrintPictureIsCheckedBeforeTheRun) {
  const std::string script = file("end.txt", "100 470 5 1\n");
  const auto missing = run("--headless --input " + script + " --print-picture " + path("no/p.png"));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out,
            "equidistant: cannot write " + path("no/p.png") + ": the folder " + path("no") + " does not exist\n");
  const auto clash =
      run("--headless --input " + script + " --screenshot " + path("x.png") + " --print-picture " + path("x.png"));
  EXPECT_EQ(clash.exitCode, 2);
  EXPECT_EQ(clash.out, "equidistant: --screenshot and --print-picture name the same file (" + path("x.png") + ")\n");
}

}  // namespace
