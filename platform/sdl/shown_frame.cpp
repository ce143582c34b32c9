/*
 * Keeps an RGB copy of the screen and finds the pixel runs where a new screen differs from it.
 * Rows whose text changed are composed in bands and compared in colour; rows where only the plane
 * changed are compared by palette index, and just the differing runs composed. Both paths must
 * leave frame_ and plane_ describing the same screen, as the next comparison relies on it.
 */
#include "platform/sdl/shown_frame.h"

#include <algorithm>
#include <span>

namespace platform {

using runtime::kRgbRowBytes;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

const FrameChanges& ShownFrame::update(const runtime::Screen& screen) {
  // Read before mark_ is moved on below, as is the list of changed rows.
  const bool first = mark_.screen == 0;
  const runtime::Screen::ChangedRows rows = screen.rowsChangedSince(mark_);
  mark_ = screen.changeMark();
  changes_.startFinding();
  for (int top = 0; top < kScreenHeight;) {
    const auto y = std::size_t(top);
    if (!rows.any[y]) {
      ++top;
    } else if (!rows.text[y]) {
      updatePlaneRow(screen, top++);
    } else {
      // Gathers neighbouring text rows up to what band_ holds: 40 in a row from the top go as
      // 0-16, 16-32 and 32-40.
      int bottom = top + 1;
      while (bottom < kScreenHeight && bottom < top + kBandRows && rows.text[std::size_t(bottom)]) ++bottom;
      updateRows(screen, top, bottom, first);
      top = bottom;
    }
  }
  changes_.finishFinding();
  // The first frame's text rows are copied without comparing, so they record no runs of their own.
  if (first) changes_.markAll();
  return changes_;
}

void ShownFrame::updateRows(const runtime::Screen& screen, int top, int bottom, bool first) {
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
    // Needed for text rows too: a later plane-only change would otherwise be compared with stale
    // indices.
    std::ranges::copy(screen.planeRow(y), plane_.begin() + std::ptrdiff_t(y) * kScreenWidth);
  }
}

void ShownFrame::updatePlaneRow(const runtime::Screen& screen, int y) {
  const std::uint8_t* now = screen.planeRow(y).data();
  std::uint8_t* shown = plane_.data() + std::size_t(y) * kScreenWidth;
  std::uint8_t* rgb = frame_.data() + std::size_t(y) * kRgbRowBytes;
  for (const FrameChanges::Run& run : changes_.compareRow(y, now, shown, 1)) {
    // A run ends before `last`: 10 to 14 composes four pixels, 12 bytes from offset 30.
    screen.composeRun(y, run.first, run.last, std::span(rgb + run.first * 3, std::size_t(run.last - run.first) * 3));
    std::copy(now + run.first, now + run.last, shown + run.first);
  }
}

}  // namespace platform
