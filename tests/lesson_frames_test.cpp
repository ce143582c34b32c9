// The frames a window presents of the real lesson: the complete start screen
// first, and a menu click shown highlighted in the first frame that changes,
// without flicker while the button is held.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/frame_recorder.h"
#include "tests/lesson_harness.h"

namespace {

using testing_support::FrameRecorder;

std::vector<testing_support::Frame> framesOf(const std::string& scriptText) {
  FrameRecorder recorder(scriptText);
  app::runLesson(recorder);
  return recorder.frames;
}

// Whether the label of menu item `item` (1 to 10) shows in the highlight
// colour 5.
bool highlighted(const runtime::Screen& screen, int item) {
  const std::vector<int> colours = testing_support::menuCellColours(screen, item);
  return std::find(colours.begin(), colours.end(), 5) != colours.end();
}

TEST(LessonFrames, TheFirstFrameIsTheCompleteStartScreen) {
  const auto frames = framesOf("");
  ASSERT_FALSE(frames.empty());
  EXPECT_TRUE(testing_support::sameScreen(*frames[0].screen, testing_support::play("").result.screen));
}

// Item 3 held for 600 ms: the menu test redraws every label on every pass,
// item 3 plain before highlighted.
TEST(LessonFrames, AHeldMenuItemShowsHighlightedFromTheFirstChangedFrameOn) {
  const auto frames = framesOf("500 120 5 1\n1100 120 5 0\n2000 close\n");
  std::size_t afterPress = 0;
  while (afterPress < frames.size() && frames[afterPress].at < 500'000) ++afterPress;
  ASSERT_LT(afterPress + 1, frames.size());
  EXPECT_TRUE(highlighted(*frames[0].screen, 1));
  for (std::size_t i = afterPress; i < frames.size(); ++i) {
    EXPECT_TRUE(highlighted(*frames[i].screen, 3)) << "frame at " << frames[i].at;
    EXPECT_FALSE(highlighted(*frames[i].screen, 1)) << "frame at " << frames[i].at;
  }
}

// Items 6 and 9 highlight their label and then count a delay, reading
// nothing: the highlight is finished as the count starts, within the menu
// test's own pass of the press (a few ms), not once the screen has settled.
TEST(LessonFrames, AnItemThatDelaysShowsItsHighlightAtOnce) {
  for (const auto& [item, x] : {std::pair{6, 264}, std::pair{9, 408}}) {
    const auto frames = framesOf("500 " + std::to_string(x) + " 5 1\n560 " + std::to_string(x) + " 5 0\n2000 close\n");
    const auto shown = std::find_if(frames.begin(), frames.end(), [&, item = item](const auto& f) {
      return f.at >= 500'000 && highlighted(*f.screen, item);
    });
    ASSERT_NE(shown, frames.end()) << "item " << item;
    EXPECT_LT(shown->at - 500'000, 15'000) << "item " << item;
  }
}

}  // namespace
