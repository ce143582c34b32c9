// The size the window opens at: sharp whole multiples where they fit, else
// the largest picture of the screen's shape, with room for a title bar; a
// replay's window has room for its band under the picture, at the same
// scale; and where the picture and the band lie in a window of any size.
#include "platform/sdl/window_size.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/sdl/replay_band.h"
#include "platform/sdl/sdl_view.h"

namespace {

constexpr int kReplayRows = 400 + platform::ReplayBand::kRows;

TEST(WindowSize, OpensAtTheLargestSizeThatFitsTheUsableArea) {
  struct Case {
    int usableW, usableH, rows, w, h;
  };
  for (const auto [usableW, usableH, rows, w, h] : {
           Case{1920, 1080, 400, 1280, 800},  // twice the screen, sharp
           Case{2560, 1400, 400, 1920, 1200},  // three times
           Case{1366, 740, 400, 1120, 700},    // a laptop with a panel: between whole factors
           Case{1280, 770, 400, 1168, 730},
           Case{1024, 600, 400, 896, 560},
           Case{1280, 840, 400, 1280, 800},   // twice just fits, with the title bar's room
           Case{700, 420, 400, 640, 400},     // smaller than the screen: the screen's size
           Case{1920, 1080, kReplayRows, 1280, 848},  // a replay: twice the picture and its band
           Case{1280, 840, kReplayRows, 1200, 795},   // twice no longer fits
           Case{1366, 740, kReplayRows, 1040, 689},
           Case{700, 420, kReplayRows, 640, kReplayRows},
       }) {
    const platform::WindowSize size = platform::openingSize(usableW, usableH, rows);
    EXPECT_EQ(size.w, w) << usableW << " x " << usableH << ", " << rows << " rows";
    EXPECT_EQ(size.h, h) << usableW << " x " << usableH << ", " << rows << " rows";
    EXPECT_EQ(std::int64_t{size.w} * rows, std::int64_t{size.h} * 640) << "keeps the shape";
  }
}

TEST(WindowSize, LaysOutThePictureWithTheBandUnderIt) {
  struct Case {
    int windowW, windowH, bandRows;
    bool wholeScalesOnly;
    platform::PictureRect expected;
  };
  for (const auto& [windowW, windowH, bandRows, whole, e] : {
           Case{1280, 800, 0, false, {0, 0, 1280, 800, 0}},
           Case{1100, 760, 0, false, {0, 36, 1100, 687, 0}},
           Case{1280, 848, 24, false, {0, 0, 1280, 800, 48}},  // twice, sharp, the band too
           Case{1280, 1024, 24, false, {0, 88, 1280, 800, 48}},
           Case{1600, 848, 24, false, {160, 0, 1280, 800, 48}},
           Case{1100, 760, 24, false, {0, 16, 1100, 687, 41}},
           Case{1300, 700, 24, false, {122, 0, 1056, 660, 40}},
           Case{1300, 900, 24, true, {10, 26, 1280, 800, 48}},
           Case{700, 500, 24, true, {30, 38, 640, 400, 24}},
       }) {
    const platform::PictureRect p = platform::fitPicture(windowW, windowH, whole, bandRows);
    EXPECT_EQ((std::array{p.x, p.y, p.w, p.h, p.bandHeight}), (std::array{e.x, e.y, e.w, e.h, e.bandHeight}))
        << windowW << " x " << windowH << " with " << bandRows << " band rows";
  }
}

}  // namespace
