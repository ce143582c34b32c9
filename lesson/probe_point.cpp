// Probe points: button 0 on the canvas places one, marks it and beeps near
// the point equally far from A, B and C; button 1 erases the last one. Modes
// 2 and 4 add thick lines to the vertices, modes 3 and 4 a thick circle
// around the probe point through B.
#include <algorithm>
#include <cmath>

#include "lesson/lesson.h"

namespace lesson {

using namespace runtime;

// The pointer is read afresh each time: the y tested, the buttons, then the
// x and y stored.
void Lesson::probeRoutine() {
  if (PfMOUSE1(1) < kCanvasTop) return;
  if (PfMOUSE2(2, 0) != 0) {
    TX = PfMOUSE1(0);
    TY = PfMOUSE1(1) / Wide(1.09f);  // the pointer's y comes in units of 1/1.09
    marker(TX, TY, 5);
    if (events) events->probePlaced({TX, TY});
    distanceTest();
    if (S == 2 || S == 4) {
      C = 7;
      probeLinesRoutine();
    }
    if (S == 3 || S == 4) {
      C = 7;
      probeCircleRoutine();
    }
    return;
  }
  if (PfMOUSE2(2, 1) == 0) return;
  // Erase at the stored point, as the mode in force says.
  marker(TX, TY, 0);
  if (events) events->probeErased({TX, TY});
  if (S == 2 || S == 4) {
    C = 0;
    probeLinesRoutine();
  }
  if (S == 3 || S == 4) {
    C = 0;
    probeCircleRoutine();
  }
}

void Lesson::probeLinesRoutine() {
  thickLine(TX, TY, AX, AY);
  thickLine(TX, TY, BX, BY);
  thickLine(TX, TY, CX, CY);
}

// The radius is worked out anew on every call, so erasing the same point hits
// the same circles. Within 1 unit of B the first radius is negative.
void Lesson::probeCircleRoutine() {
  R = std::sqrt(std::pow(TX - BX, 2) + std::pow(TY - BY, 2));
  PsCIRCLE(TX, TY, R - 1, C, 0);
  PsCIRCLE(TX, TY, R, C, 0);
  PsCIRCLE(TX, TY, R + 1, C, 0);
}

// The differences are signed and cyclic; they add up to 0, so the test holds
// when the largest is below 3000: a small triangle around the centre point.
void Lesson::distanceTest() {
  R1 = std::pow(TX - AX, 2) + std::pow(TY - AY, 2);
  R2 = std::pow(TX - BX, 2) + std::pow(TY - BY, 2);
  R3 = std::pow(TX - CX, 2) + std::pow(TY - CY, 2);
  const bool beeps = R1 - R2 < kBeepBelow && R2 - R3 < kBeepBelow && R3 - R1 < kBeepBelow;
  if (beeps) PsBEEP();
  if (events) events->distanceTested(std::max({R1 - R2, R2 - R3, R3 - R1}), beeps);
}

}  // namespace lesson
