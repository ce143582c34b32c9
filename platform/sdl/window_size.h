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

// The window shows the screen's 640 columns and `rows` rows: its 400, and a
// replay's band under them.
//
// The largest whole multiple of that, from twice its size up, that fits;
// where none does, the largest size of its shape that fits, drawn smoothly
// as full screen draws it; never less than one times.
WindowSize openingSize(int usableWidth, int usableHeight, int rows);

// The largest whole factor at which it fits (at least 1).
int fittingWholeScale(int usableWidth, int usableHeight, int rows);

}  // namespace platform
