#include "platform/sdl/shown_frame.h"

#include <algorithm>
#include <span>

namespace platform {

using runtime::kRgbFrameBytes;
using runtime::kRgbRowBytes;
using runtime::kScreenHeight;

const FrameChanges& ShownFrame::update(const runtime::Screen& screen) {
  const bool first = mark_.screen == 0;
  const std::bitset<kScreenHeight> rows = screen.rowsChangedSince(mark_);
  mark_ = screen.changeMark();
  const std::span<std::uint8_t, kRgbFrameBytes> composed(composed_.data(), kRgbFrameBytes);
  for (int top = 0; top < kScreenHeight;) {
    if (!rows[std::size_t(top)]) {
      ++top;
      continue;
    }
    int bottom = top + 1;
    while (bottom < kScreenHeight && rows[std::size_t(bottom)]) ++bottom;
    screen.compose(composed, top, bottom);
    top = bottom;
  }
  if (first)
    changes_.markAll();
  else
    changes_.find(composed_.data(), frame_.data(), rows);
  for (int y = changes_.firstRow(); y < changes_.lastRow(); ++y) {
    if (changes_.row(y).empty()) continue;
    const std::size_t at = std::size_t(y) * kRgbRowBytes;
    std::copy_n(composed_.begin() + std::ptrdiff_t(at), kRgbRowBytes, frame_.begin() + std::ptrdiff_t(at));
  }
  return changes_;
}

}  // namespace platform
