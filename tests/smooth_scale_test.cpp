// What changed between two frames, and the picture between whole factors:
// repainting only what changed gives the very pixels a repaint of the whole
// picture gives, and the part said to be painted holds every window pixel
// that changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
constexpr std::size_t kFrame = runtime::kRgbFrameBytes;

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
  long mostSent;  // at most this many window pixels go out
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
      {"whole rows", 150, 163, rows, (13 * kH / kScreenHeight + 4) * kW},
      {"the top left pixel", 0, 1, [](auto& f) { flip(f, 0, 0); }, 16},
      {"the bottom right pixel", 399, 400, [](auto& f) { flip(f, 639, 399); }, 16},
      {"a pixel in the middle", 200, 201, [](auto& f) { flip(f, 320, 200); }, 16},
      // Boxes along it, not one around it.
      {"a diagonal line", 10, 390, diagonal, kW * kH / 20},
      {"pixels far apart in a row", 77, 78, [](auto& f) { flip(f, 3, 77); flip(f, 600, 77); }, 32},
      {"scattered pixels", 0, 400, scattered, kW * kH},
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
    scale.paint(after.data(), found, partly.s, 0, 0);
    scale.paint(after.data(), all(), wholly.s, 0, 0);
    std::vector<SDL_Rect> sent;
    long sentPixels = 0;
    for (const auto& box : found.boxes()) {
      sent.push_back(scale.windowRect(box));
      sentPixels += long(sent.back().w) * sent.back().h;
    }
    const auto isSent = [&](int x, int y) {
      const SDL_Point point{x, y};
      return std::any_of(sent.begin(), sent.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&point, &r); });
    };
    int changed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        ASSERT_EQ(partly.at(x, y), wholly.at(x, y)) << "at " << x << ", " << y;
        if (old.at(x, y) == wholly.at(x, y)) continue;
        ++changed;
        ASSERT_TRUE(isSent(x, y)) << x << ", " << y << " changed and is not sent";
      }
    EXPECT_GT(changed, 0);
    EXPECT_LE(sentPixels, change.mostSent);
  }
}

// The window pixel the picture shows at (x, y), worked out alone: the screen
// drawn at the next whole factor up, sampled linearly at the window pixel's
// centre, rounded to the nearest of 256 weights.
Uint32 sampled(const std::vector<std::uint8_t>& frame, int x, int y, int width, int height) {
  struct Tap {
    int from, to;
    unsigned near;
  };
  const auto tap = [](int i, int windowPixels, int screenPixels) {
    const int up = (windowPixels + screenPixels - 1) / screenPixels, upPixels = screenPixels * up;
    const double at = std::max(0.0, (i + 0.5) * upPixels / windowPixels - 0.5);
    const int left = std::min(int(at), upPixels - 1), right = std::min(left + 1, upPixels - 1);
    return Tap{left / up, right / up, unsigned(std::lround((1 - (at - left)) * 256))};
  };
  const Tap column = tap(x, width, kScreenWidth), row = tap(y, height, kScreenHeight);
  const auto at = [&](int sx, int sy, int c) { return unsigned(frame[(std::size_t(sy) * kScreenWidth + sx) * 3 + c]); };
  Uint32 pixel = 0;
  for (int c = 0; c < 3; ++c) {
    const unsigned above = at(column.from, row.from, c) * column.near + at(column.to, row.from, c) * (256 - column.near);
    const unsigned below = at(column.from, row.to, c) * column.near + at(column.to, row.to, c) * (256 - column.near);
    pixel = pixel << 8 | ((above * row.near + below * (256 - row.near) + (1u << 15)) >> 16);
  }
  return pixel;
}

TEST(SmoothScale, SamplesTheNextWholeFactorUpLinearly) {
  std::mt19937 random(3);
  std::vector<std::uint8_t> frame(kFrame);
  for (auto& byte : frame) byte = std::uint8_t(random());
  platform::SmoothScale scale;
  scale.layOut(kW, kH);
  Surface surface;
  scale.paint(frame.data(), all(), surface.s, 0, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(surface.at(x, y), sampled(frame, x, y, kW, kH)) << "at " << x << ", " << y;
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
  // Boxes join the runs of a band of 8 rows that lie within 16 pixels.
  flip(after, 110, 6);
  flip(after, 124, 7);
  changes.find(after.data(), before.data());
  std::vector<std::array<int, 4>> boxes;
  for (const auto& box : changes.boxes()) boxes.push_back({box.x, box.y, box.w, box.h});
  EXPECT_EQ(boxes, (std::vector<std::array<int, 4>>{{0, 5, 4, 3}, {100, 5, 25, 3}, {639, 5, 1, 3}, {7, 399, 1, 1}}));
}

}  // namespace
