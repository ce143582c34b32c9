// Which screens the runtime lets a platform present: only finished ones, so
// no frame shows a redraw half done, and at least one every 33 ms of lesson
// clock while the screen keeps changing.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "tests/frame_recorder.h"
#include "tests/screen_colours.h"

namespace {

using runtime::Micros;
using testing_support::FrameRecorder;

std::vector<testing_support::Frame> framesOf(const std::function<void()>& lesson) {
  FrameRecorder recorder("60000 close\n");
  runtime::Runtime rt(recorder);
  rt.run(lesson);
  return recorder.frames;
}

// The colour of the text cell at column 0, row 0 as presented: 0 if blank.
int labelColour(const runtime::Screen& screen) {
  const std::vector<int> colours = testing_support::coloursIn(screen, 0, 0, runtime::kCellWidth, runtime::kCellHeight);
  return colours.empty() ? 0 : *std::min_element(colours.begin(), colours.end());
}

// A polling loop that redraws a label plain and then highlighted on every
// pass, as the menu test does while its button is held, with some drawing
// between, and reads the button or pauses at the end of the pass.
TEST(WholeFrames, ARedrawInPlaceIsNeverShownHalfDone) {
  for (const bool endsWithPause : {false, true}) {
    const auto frames = framesOf([endsWithPause] {
      for (int pass = 0; pass < 200; ++pass) {
        runtime::PsCOLOR(7);
        runtime::PsLOCATE(0, 0);
        runtime::PsPRINT("a", 0);
        for (int i = 0; i < 20; ++i) runtime::PsLINE(100, 100 + pass, 200, 100 + pass, 7);
        runtime::PsCOLOR(5);
        runtime::PsLOCATE(0, 0);
        runtime::PsPRINT("a", 0);
        if (endsWithPause)
          runtime::PsWAIT(1);
        else
          runtime::PfMOUSE2(2, 0);
      }
      runtime::PsEND();
    });
    ASSERT_GE(frames.size(), 100u) << endsWithPause;
    for (const auto& frame : frames) EXPECT_EQ(labelColour(*frame.screen), 5) << "at " << frame.at;
  }
}

TEST(WholeFrames, TheBlankScreenBeforeTheFirstDrawingIsNeverShown) {
  const auto frames = framesOf([] {
    runtime::PsCLS();
    runtime::PsLINE(0, 0, 639, 399, 7);
    runtime::PsLOCATE(0, 0);
    runtime::PsPRINT("a", 0);
    runtime::PfMOUSE2(2, 0);
    runtime::PsEND();
  });
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].screen->pixel(639, 399), 7);
  EXPECT_EQ(labelColour(*frames[0].screen), 7);
}

// Drawing that neither reads nor pauses: a line that grows by one pixel per
// statement for a second of lesson clock, then a counted wait.
TEST(WholeFrames, DrawingWithoutReadsStillShowsThirtyFramesASecondAndSettles) {
  const auto frames = framesOf([] {
    for (int x = 0; x < 8000; ++x) runtime::PsLINE(float(x % 640), float(x / 640), float(x % 640), float(x / 640), 7);
    for (int i = 0; i < 2001; ++i) runtime::PbCheckTrapMsg();
    runtime::PsEND();
  });
  const Micros drawingEnds = 8000 * runtime::kCheckCost;
  ASSERT_GE(frames.size(), 2u);
  Micros last = 0;
  for (const auto& frame : frames) {
    if (frame.at > drawingEnds) break;
    // No less often than 30 times a second, and no more often than a screen
    // refreshes: each frame shown mid-drawing is a forced one.
    EXPECT_LE(frame.at - last, 1'000'000 / 30) << "at " << frame.at;
    EXPECT_GE(frame.at - last, 1'000'000 / 60) << "at " << frame.at;
    last = frame.at;
  }
  // The finished line shows during the wait, well before the wait ends.
  const auto& final = frames.back();
  EXPECT_GT(final.at, drawingEnds);
  EXPECT_LT(final.at, drawingEnds + 2001 * runtime::kCheckCost / 2);
  EXPECT_EQ(final.screen->pixel(7999 % 640, 7999 / 640), 7);
}

}  // namespace
