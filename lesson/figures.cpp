// Figures that several parts of the lesson draw.
#include "lesson/lesson.h"

namespace lesson {

using namespace runtime;

void Lesson::marker(Wide x, Wide y, Int16 colour) { PsCIRCLE(x, y, 10, colour, 1); }

void Lesson::thickLine(Wide x1, Wide y1, Wide x2, Wide y2) {
  PsLINE(x1, y1 - 1, x2, y2 - 1, C);
  PsLINE(x1, y1, x2, y2, C);
  PsLINE(x1, y1 + 1, x2, y2 + 1, C);
}

}  // namespace lesson
