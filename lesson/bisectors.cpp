// Item 6: the perpendicular bisectors of the three sides, on and off.
#include "lesson/lesson.h"

namespace lesson {

using namespace runtime;

void Lesson::bisectorToggle() {
  if (SU == 0) {
    SU = 1;
    C = 7;
  } else if (SU == 1) {
    SU = 0;
    C = 0;
  }
  bisectorDrawingRoutine();
  delayLoop();
  S = 0;
}

// Sides BC, AB, CA. BC always takes the vertical branch (B and C share y);
// AB and CA always take the sloped one while A stays on y = 100.
void Lesson::bisectorDrawingRoutine() {
  bisectorOfSide({BX, BY, CX, CY, BCX, BCY, BCZ, BCX1, BCY1, BCX2, BCY2, 320, false, 300, 100});
  bisectorOfSide({AX, AY, BX, BY, ABX, ABY, ABZ, ABX1, ABY1, ABX2, ABY2, 400, false, 100, 250});
  bisectorOfSide({CX, CY, AX, AY, CAX, CAY, CAZ, CAX1, CAY1, CAX2, CAY2, 250, true, 300, 100});
}

// The bisector runs through the side's midpoint with the negative reciprocal
// of its slope. The drawn segment reaches from 100 units beyond the midpoint
// to the side's reference x; a side with equal y at both ends gets a vertical
// segment instead, and no division.
void Lesson::bisectorOfSide(const Side& side) {
  side.midX = (side.fromX + side.toX) / 2;
  side.midY = (side.fromY + side.toY) / 2;
  if (side.toY - side.fromY == 0) {
    PsLINE(side.midX, side.midY - side.up, side.midX, side.midY + side.down, C);
    return;
  }
  side.slope = -1 * (side.toX - side.fromX) / (side.toY - side.fromY);
  L = side.referenceX - side.midX;
  const Wide d1 = side.referenceFirst ? Wide(L) : -100;
  const Wide d2 = side.referenceFirst ? 100 : Wide(L);
  side.x1 = side.midX + d1;
  side.y1 = side.midY + side.slope * d1;
  side.x2 = side.midX + d2;
  side.y2 = side.midY + side.slope * d2;
  PsLINE(side.x1, side.y1, side.x2, side.y2, C);
}

}  // namespace lesson
