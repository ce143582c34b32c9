// What changed between two frames, and the picture between whole factors:
// repainting only what changed gives the very pixels a repaint of the whole
// picture gives, and the part said to be painted holds every window pixel
// that changed.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/sdl/frame_changes.h"
#include "platform/sdl/smooth_scale.h"
#include "runtime/screen.h"

namespace {

using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr int kW = 1574, kH = 984;  // 2.46 times the screen, as on a 1920 x 1080 display with a panel
constexpr std::size_t kFrame = std::size_t{kScreenWidth} * kScreenHeight * 3;

struct Surface {
  Surface() : s(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  Uint32 at(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[std::size_t(y) * s->pitch / 4 + x]; }
  SDL_Surface* s;
};

// Changes pixel (x, y) of a frame.
void flip(std::vector<std::uint8_t>& frame, int x, int y) {
  frame[(std::size_t(y) * kScreenWidth + x) * 3 + 1] ^= 0x5a;
}

struct Change {
  const char* what;
  int firstRow, lastRow;  // the rows it changes
  std::function<void(std::vector<std::uint8_t>&)> apply;
  int mostRows, mostColumns;  // at most this many window rows and columns said painted
};

platform::FrameChanges all() {
  platform::FrameChanges changes;
  changes.markAll();
  return changes;
}

TEST(SmoothScale, RepaintingWhatChangedEqualsRepaintingAll) {
  platform::FrameChanges found;
  const auto rows = [](auto& f) {
    for (int y = 150; y < 163; ++y)
      for (int x = 0; x < kScreenWidth; ++x) flip(f, x, y);
  };
  const auto diagonal = [](auto& f) {
    for (int y = 10; y < 390; ++y) flip(f, y + 100, y);
  };
  const auto scattered = [](auto& f) {
    std::mt19937 random(11);
    for (int i = 0; i < 500; ++i) flip(f, int(random() % kScreenWidth), int(random() % kScreenHeight));
    flip(f, 20, 0);
    flip(f, 620, 399);
  };
  const Change changes[] = {
      {"whole rows", 150, 163, rows, 13 * kH / kScreenHeight + 4, kW},
      {"the top left pixel", 0, 1, [](auto& f) { flip(f, 0, 0); }, 4, 4},
      {"the bottom right pixel", 399, 400, [](auto& f) { flip(f, 639, 399); }, 4, 4},
      {"a pixel in the middle", 200, 201, [](auto& f) { flip(f, 320, 200); }, 4, 4},
      {"a diagonal line", 10, 390, diagonal, kH, kW},
      {"pixels far apart in a row", 77, 78, [](auto& f) { flip(f, 3, 77); flip(f, 600, 77); }, 4, kW},
      {"scattered pixels", 0, 400, scattered, kH, kW},
  };
  std::mt19937 random(7);
  std::vector<std::uint8_t> before(kFrame);
  for (auto& byte : before) byte = std::uint8_t(random());
  platform::SmoothScale scale;
  scale.layOut(kW, kH);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    std::vector<std::uint8_t> after = before;
    change.apply(after);
    Surface partly, wholly, old;
    scale.paint(before.data(), all(), partly.s, 0, 0);
    scale.paint(before.data(), all(), old.s, 0, 0);
    found.find(after.data(), before.data());
    EXPECT_EQ(found.firstRow(), change.firstRow);
    EXPECT_EQ(found.lastRow(), change.lastRow);
    const SDL_Rect painted = scale.paint(after.data(), found, partly.s, 0, 0);
    scale.paint(after.data(), all(), wholly.s, 0, 0);
    int changed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        ASSERT_EQ(partly.at(x, y), wholly.at(x, y)) << "at " << x << ", " << y;
        if (old.at(x, y) == wholly.at(x, y)) continue;
        ++changed;
        ASSERT_TRUE(x >= painted.x && x < painted.x + painted.w && y >= painted.y && y < painted.y + painted.h)
            << x << ", " << y << " changed outside the part painted";
      }
    EXPECT_GT(changed, 0);
    EXPECT_LE(painted.h, change.mostRows);
    EXPECT_LE(painted.w, change.mostColumns);
  }
}

TEST(FrameChanges, RunsHoldEveryChangedPixelAndFewOthers) {
  std::vector<std::uint8_t> before(kFrame, 0x33), after = before;
  platform::FrameChanges changes;
  changes.find(after.data(), before.data());
  EXPECT_TRUE(changes.none());
  // Pixels 3 apart make one run; 10 apart, two.
  for (const int x : {0, 3, 100, 110, 639}) flip(after, x, 5);
  flip(after, 7, 399);
  changes.find(after.data(), before.data());
  EXPECT_EQ(changes.firstRow(), 5);
  EXPECT_EQ(changes.lastRow(), 400);
  const auto runs = [&](int row) {
    std::vector<std::pair<int, int>> out;
    for (const auto& run : changes.row(row)) out.emplace_back(run.first, run.last);
    return out;
  };
  EXPECT_EQ(runs(5), (std::vector<std::pair<int, int>>{{0, 4}, {100, 101}, {110, 111}, {639, 640}}));
  EXPECT_TRUE(runs(6).empty());
  EXPECT_EQ(runs(399), (std::vector<std::pair<int, int>>{{7, 8}}));
  EXPECT_TRUE(runs(0).empty());
}

}  // namespace
