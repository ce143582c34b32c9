// Item 5: the thick outline of triangle ABC, on and off.
#include "lesson/lesson.h"

namespace lesson {

using namespace runtime;

void Lesson::triangleToggle() {
  if (SAN == 0) {
    C = 7;
    SAN = 1;
  } else if (SAN == 1) {
    C = 0;
    SAN = 0;
  }
  outlineRoutine();
  PsWAIT(50);
  S = 0;
}

// Sides AB, BC, CA, each from its first vertex to its second. The thickening
// is in y only, so a vertical side is one unit wide.
void Lesson::outlineRoutine() {
  thickLine(AX, AY, BX, BY);
  thickLine(BX, BY, CX, CY);
  thickLine(CX, CY, AX, AY);
}

}  // namespace lesson
