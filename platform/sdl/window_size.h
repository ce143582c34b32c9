#pragma once
// The size the lesson window opens at on a display whose usable area (the
// display less its panels) is given.

namespace platform {

struct WindowSize {
  int w, h;
};

// The room a window manager's title bar takes above the window: the usable
// area still counts it.
inline constexpr int kTitleBarRoom = 40;

// The largest whole multiple of the screen, from twice its size up, that
// fits; where none does, the largest size of the screen's shape that fits,
// drawn smoothly as full screen draws it; never less than the screen.
WindowSize openingSize(int usableWidth, int usableHeight);

// The largest whole factor at which the screen fits (at least 1).
int fittingWholeScale(int usableWidth, int usableHeight);

}  // namespace platform
