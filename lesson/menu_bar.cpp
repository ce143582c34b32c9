// The menu bar: ten item cells of 48 units along the top (lesson_events.h
// names its sizes), the highlighted item in colour 5, and the task text under it.
#include "lesson/lesson.h"

namespace lesson {

using namespace runtime;

void Lesson::menuDrawRoutine() {
  PsLINE(0, 0, kMenuCellWidth * kMenuItems, kMenuBarHeight, 7, Rel | Box);
  PsCOLOR(5);
  PsLOCATE(6 * S - 6, 0);
  PsPRINT(A(S), 0);
  PsCOLOR(7);
  PsLINE(kMenuCellWidth, 0, 0, kMenuBarHeight, 7, Rel);
  for (I = 2; I <= kMenuItems; I = I + 1) {
    PsLINE(kMenuCellWidth * I, 0, 0, kMenuBarHeight, 7, Rel);
    PsLOCATE(6 * I - 6, 0);
    PsPRINT(A(I), 2);
  }
  PsLOCATE(3, 3);
  PsPRINT("３点Ａ，Ｂ，Ｃから等しい距離", 0);
  PsLOCATE(4, 4);
  PsPRINT("にある点をさがそう！", 0);
}

// A press of button 0 in the band (pointer y up to 25, compared raw) picks the
// cell under the pointer; x from 480 on, or below 0, picks none (mode 0).
void Lesson::menuTest() {
  if (PfMOUSE2(2, 0) == 0) return;
  if (PfMOUSE1(1) > kCanvasTop) return;
  S = 0;
  PsCOLOR(7);
  for (I = 1; I <= kMenuItems; I = I + 1) {
    // The pointer is read anew for each edge, and both edges are always tested.
    const bool rightOfLeftEdge = PfMOUSE1(0) >= kMenuCellWidth * (I - 1);
    const bool leftOfRightEdge = PfMOUSE1(0) < kMenuCellWidth * I;
    if (rightOfLeftEdge && leftOfRightEdge) S = I;
    PsLINE(kMenuCellWidth * I, 0, 0, kMenuBarHeight, 7, Rel);
    PsLOCATE(6 * I - 6, 0);
    PsPRINT(A(I), 2);
  }
  PsCOLOR(5);
  PsLOCATE(6 * S - 6, 0);
  PsPRINT(A(S), 0);
  PsCOLOR(7);
  if (events) events->itemChosen(S);
}

}  // namespace lesson
