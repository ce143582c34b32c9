// Items 7 and 8: vertex A moves 10 units left or right on every pass, and the
// bisectors, the outline, the circle through B around the centre point and
// the centre point follow it.
#include "lesson/lesson.h"

namespace lesson {

using namespace runtime;

void Lesson::moveRoutine() {
  figureOfA(0, 0);
  if (S == 7) {
    AX = AX - 10;
    if (AX < 10) AX = 10;
  }
  if (S == 8) {
    AX = AX + 10;
    if (AX > 630) AX = 630;
  }
  if (events) events->verticesAt({AX, AY}, {BX, BY}, {CX, CY});
  figureOfA(7, 5);
  menuDrawRoutine();
  PsWAIT(50);
}

// Drawn in colour 0 with A at its old place, this erases exactly what the
// pass before drew there. The centre point lies on BC's bisector, the line
// x = BCX, and on AB's, whose slope the drawing routine has just left in ABZ.
void Lesson::figureOfA(Wide colour, Wide centreColour) {
  PsSYMBOL40(AX - 15, AY - 50, "Ａ", colour);
  marker(AX, AY, colour);
  C = colour;
  bisectorDrawingRoutine();
  outlineRoutine();
  TX = BCX;
  TY = ABY + ABZ * (BCX - ABX);
  probeCircleRoutine();
  marker(TX, TY, centreColour);
}

}  // namespace lesson
