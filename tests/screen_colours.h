#pragma once
// What a test reads off the screen as the user sees it.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/screen.h"

namespace testing_support {

// The palette colours but 0 that show in the pixels [x0, x1) x [y0, y1) of
// the composed screen, in the order they first appear, row by row.
inline std::vector<int> coloursIn(const runtime::Screen& screen, int x0, int y0, int x1, int y1) {
  std::vector<std::uint8_t> rgb(runtime::kRgbFrameBytes);
  screen.compose(std::span<std::uint8_t, runtime::kRgbFrameBytes>(rgb));
  std::vector<int> colours;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &rgb[(y * runtime::kScreenWidth + x) * 3];
      for (int c = 1; c < runtime::kPaletteSize; ++c)
        if (runtime::kPalette[c].r == p[0] && runtime::kPalette[c].g == p[1] && runtime::kPalette[c].b == p[2] &&
            std::find(colours.begin(), colours.end(), c) == colours.end())
          colours.push_back(c);
    }
  return colours;
}

}  // namespace testing_support
