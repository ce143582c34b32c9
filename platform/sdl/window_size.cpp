#include "platform/sdl/window_size.h"

#include <algorithm>

#include "runtime/screen.h"

namespace platform {

using runtime::kScreenHeight;
using runtime::kScreenWidth;

int fittingWholeScale(int usableWidth, int usableHeight) {
  return std::max(1, std::min(usableWidth / kScreenWidth, (usableHeight - kTitleBarRoom) / kScreenHeight));
}

WindowSize openingSize(int usableWidth, int usableHeight) {
  if (const int whole = fittingWholeScale(usableWidth, usableHeight); whole >= 2)
    return {kScreenWidth * whole, kScreenHeight * whole};
  // 16 : 10 in whole pixels: a height of five times a step, a width of eight.
  const int step = std::min(usableWidth / 8, (usableHeight - kTitleBarRoom) / 5);
  if (step * 5 <= kScreenHeight) return {kScreenWidth, kScreenHeight};
  return {step * 8, step * 5};
}

}  // namespace platform
