#pragma once
// What the lesson tells an observer as it goes, for whoever reports on a
// pupil's search: where the vertices stand, each item the menu test chose,
// each probe point placed or erased, and each distance test with its result;
// and the sizes of its menu bar and canvas, which the lesson itself uses.
// The lesson calls the observer where the things happen; with none it does
// exactly what it does with one.
#include "runtime/real.h"

namespace lesson {

// The menu bar along the top: kMenuItems cells of kMenuCellWidth units,
// kMenuBarHeight high.
inline constexpr int kMenuItems = 10;
inline constexpr int kMenuCellWidth = 48;
inline constexpr int kMenuBarHeight = 20;
// The pointer's y (raw, in units of 1/1.09) from which a press is on the
// canvas; the menu test takes presses up to it.
inline constexpr int kCanvasTop = 25;
// The distance test beeps while each signed difference of the squared
// distances to A, B and C is below this.
inline constexpr int kBeepBelow = 3000;

struct Point {
  runtime::Wide x, y;
};

class LessonEvents {
 public:
  virtual ~LessonEvents() = default;
  // A, B and C: at set-up, and again whenever A moved.
  virtual void verticesAt(Point a, Point b, Point c) = 0;
  // The menu test chose `item` (1 to 10), or none (0), on one pass.
  virtual void itemChosen(int item) = 0;
  // A probe point was marked at `at`, or its marks erased (on every pass
  // while the button is held).
  virtual void probePlaced(Point at) = 0;
  virtual void probeErased(Point at) = 0;
  // The distance test on the probe point just placed: the largest of its
  // three differences (the lesson's closeness, 0 at the centre), and whether
  // it beeped (`spread` below kBeepBelow).
  virtual void distanceTested(runtime::Wide spread, bool beeped) = 0;
};

}  // namespace lesson
