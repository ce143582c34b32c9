// Start, set-up, the main loop and the restart.
#include "lesson/lesson.h"

namespace lesson {

using namespace runtime;

// The last two labels keep a leading blank, so they stand in quotes.
const char* const kItemLabels = R"(点のみ,線つき,円つき,線・円,三角形,垂直２,移動左,移動右," 消去"," 終了")";

void Lesson::BAS_MAIN() {
  PbSetReadPtr(kItemLabels);
  initRoutine();
  setupRoutine();
  mainLoop();
  PsEND();
}

void Lesson::initRoutine() {
  S = 0;
  PsDIM(A, 10);
  PsWINDOW1(0, 0, 639, 399);
  for (I = 1; I <= 10; I = I + 1) PsREAD(A(I));
}

void Lesson::setupRoutine() {
  PsCLS();
  S = 0;
  SAN = 0;
  SU = 0;
  AX = 400;
  AY = 100;
  BX = 100;
  BY = 350;
  CX = 500;
  CY = 350;
  if (events) events->verticesAt({AX, AY}, {BX, BY}, {CX, CY});
  PsSYMBOL40(AX - 15, AY - 50, "Ａ", 7);
  marker(AX, AY, 7);
  PsSYMBOL40(BX - 40, BY + 10, "Ｂ", 7);
  marker(BX, BY, 7);
  PsSYMBOL40(CX + 10, CY + 10, "Ｃ", 7);
  marker(CX, CY, 7);
  S = 1;
  menuDrawRoutine();
}

// Each step tests S as it is when the step is reached; the toggles leave it
// at 0, so at most one routine runs in a pass.
void Lesson::mainLoop() {
  do {
    PbLoopTop();
    menuTest();
    if (S < 5) probeRoutine();
    if (S == 5) triangleToggle();
    if (S == 6) bisectorToggle();
    if (S == 7 || S == 8) moveRoutine();
    if (S == 9) {
      delayLoop();
      setupRoutine();
    }
  } while (S != 10);
}

// Counted, not timed: every count is an event check.
void Lesson::delayLoop() {
  for (I = 0; I <= 2000; I = I + 1) PbCheckTrapMsg();
}

}  // namespace lesson
