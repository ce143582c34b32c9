// The size the window opens at: sharp whole multiples where they fit, else
// the largest picture of the screen's shape, with room for a title bar.
#include "platform/sdl/window_size.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowSize, OpensAtTheLargestSizeThatFitsTheUsableArea) {
  struct Case {
    int usableW, usableH, w, h;
  };
  for (const auto [usableW, usableH, w, h] : {
           Case{1920, 1080, 1280, 800},  // twice the screen, sharp
           Case{2560, 1400, 1920, 1200},  // three times
           Case{1366, 740, 1120, 700},    // a laptop with a panel: between whole factors
           Case{1280, 770, 1168, 730},
           Case{1024, 600, 896, 560},
           Case{1280, 840, 1280, 800},   // twice just fits, with the title bar's room
           Case{700, 420, 640, 400},     // smaller than the screen: the screen's size
       }) {
    const platform::WindowSize size = platform::openingSize(usableW, usableH);
    EXPECT_EQ(size.w, w) << usableW << " x " << usableH;
    EXPECT_EQ(size.h, h) << usableW << " x " << usableH;
    EXPECT_EQ(size.w * 10, size.h * 16) << "keeps the screen's shape";
  }
}

}  // namespace
