#include "platform/sdl/shown_frame.h"

#include <algorithm>

namespace platform {

using runtime::kRgbRowBytes;
using runtime::kScreenHeight;

const FrameChanges& ShownFrame::update(const runtime::Screen& screen) {
  const bool first = mark_.screen == 0;
  const std::bitset<kScreenHeight> rows = screen.rowsChangedSince(mark_);
  mark_ = screen.changeMark();
  changes_.startFinding();
  for (int top = 0; top < kScreenHeight;) {
    if (!rows[std::size_t(top)]) {
      ++top;
      continue;
    }
    int bottom = top + 1;
    while (bottom < kScreenHeight && bottom < top + kBandRows && rows[std::size_t(bottom)]) ++bottom;
    screen.compose(band_, top, bottom);
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* now = band_.data() + std::size_t(y - top) * kRgbRowBytes;
      std::uint8_t* shown = frame_.data() + std::size_t(y) * kRgbRowBytes;
      if (first) {
        std::copy_n(now, kRgbRowBytes, shown);
      } else {
        // Only the runs: the rest of the row is the same, and left clean in the cache.
        for (const FrameChanges::Run& run : changes_.compareRow(y, now, shown))
          std::copy(now + run.first * 3, now + run.last * 3, shown + run.first * 3);
      }
    }
    top = bottom;
  }
  changes_.finishFinding();
  if (first) changes_.markAll();
  return changes_;
}

}  // namespace platform
