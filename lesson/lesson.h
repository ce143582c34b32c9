#pragma once
// The lesson: find the point at equal distances from A, B and C. One flat
// program: a single set of named reals and routines without parameters that
// talk through them. A caller steers a drawing routine by setting the draw
// colour C (7 draws, 0 erases) and, for the probe circle, the point TX, TY.
#include "lesson/lesson_events.h"
#include "runtime/ops.h"
#include "runtime/real.h"
#include "runtime/string_array.h"

namespace lesson {

using runtime::Real;
using runtime::StringArray;

// Raised whenever a change to the lesson makes it do other things with the
// same input: a recording names the lesson it was made with.
inline constexpr int kLessonRevision = 1;

// The data list: the ten item labels in menu order.
extern const char* const kItemLabels;

struct Lesson {
  // The entry: start, set-up and the main loop, until item 10 ends the program.
  void BAS_MAIN();

  // Start, set-up, main loop and restart (main_loop.cpp).
  void initRoutine();
  void setupRoutine();
  void mainLoop();
  void delayLoop();

  // The menu bar (menu_bar.cpp).
  void menuDrawRoutine();
  void menuTest();

  // Probe points (probe_point.cpp).
  void probeRoutine();
  void probeLinesRoutine();
  void probeCircleRoutine();
  void distanceTest();

  // The triangle outline (triangle_outline.cpp).
  void triangleToggle();
  void outlineRoutine();

  // The perpendicular bisectors (bisectors.cpp).
  void bisectorToggle();
  void bisectorDrawingRoutine();
  // One side's bisector: the side's ends, its seven variables and how its
  // segment is drawn.
  struct Side {
    const Real &fromX, &fromY, &toX, &toY;
    Real &midX, &midY, &slope, &x1, &y1, &x2, &y2;
    runtime::Wide referenceX;  // the x at which the segment ends
    bool referenceFirst;       // the segment starts at referenceX, else ends there
    runtime::Wide up, down;    // extent of the vertical segment around the midpoint
  };
  void bisectorOfSide(const Side& side);

  // Moving vertex A (moving_a.cpp).
  void moveRoutine();
  // A's label and marker, the bisectors, the outline, the circle around the
  // centre point through B, and the centre point's marker.
  void figureOfA(runtime::Wide colour, runtime::Wide centreColour);

  // Figures shared by the parts (figures.cpp): a marker is a circle of radius
  // 10 around a point; a thick line is three lines, 1 unit above, through and
  // 1 unit below the two points, in colour C.
  void marker(runtime::Wide x, runtime::Wide y, runtime::Int16 colour);
  void thickLine(runtime::Wide x1, runtime::Wide y1, runtime::Wide x2, runtime::Wide y2);

  // The lesson state: all 0 (A all empty) when the program starts.
  Real S;          // mode: the menu item in force, 0 to 10 (0: none)
  Real SAN;        // 1 after the triangle toggle drew the outline, 0 after it erased it
  Real SU;         // 1 after the bisector toggle drew the bisectors, 0 after it erased them
  Real C;          // draw colour of the erasable drawings: 7 draws, 0 erases
  Real AX, AY;     // vertex A
  Real BX, BY;     // vertex B
  Real CX, CY;     // vertex C
  Real TX, TY;     // probe point; the move routine puts the centre point here
  Real R;          // radius of the probe circle: distance from (TX, TY) to B
  Real R1, R2, R3; // squared distances from the probe point to A, B and C
  Real ABX, ABY, ABZ, ABX1, ABY1, ABX2, ABY2;  // AB's bisector: midpoint, slope, segment ends
  Real BCX, BCY, BCZ, BCX1, BCY1, BCX2, BCY2;  // BC's bisector
  Real CAX, CAY, CAZ, CAX1, CAY1, CAX2, CAY2;  // CA's bisector
  Real L;          // extent of a bisector segment: reference x minus midpoint x
  Real I;          // counter of every counted loop
  StringArray A;   // the item labels, elements 0 to 10

  // Hears what the lesson does, if set (lesson_events.h).
  LessonEvents* events = nullptr;
};

}  // namespace lesson
