#include "platform/sdl/window_size.h"

#include <algorithm>
#include <numeric>

#include "runtime/screen.h"

namespace platform {

using runtime::kScreenHeight;
using runtime::kScreenWidth;

int fittingWholeScale(int usableWidth, int usableHeight, int rows) {
  return std::max(1, std::min(usableWidth / kScreenWidth, (usableHeight - kTitleBarRoom) / rows));
}

WindowSize openingSize(int usableWidth, int usableHeight, int rows) {
  if (const int whole = fittingWholeScale(usableWidth, usableHeight, rows); whole >= 2)
    return {kScreenWidth * whole, rows * whole};
  // The shape in whole pixels: for the screen alone, 16 : 10 as a width of
  // eight steps and a height of five.
  const int unit = std::gcd(kScreenWidth, rows), across = kScreenWidth / unit, down = rows / unit;
  const int step = std::min(usableWidth / across, (usableHeight - kTitleBarRoom) / down);
  if (step * down <= rows) return {kScreenWidth, rows};
  return {step * across, step * down};
}

}  // namespace platform
