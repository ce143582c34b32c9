#include "runtime/ops.h"

#include <array>

#include "runtime/errors.h"
#include "runtime/raster.h"
#include "runtime/runtime.h"

namespace runtime {

namespace {

// The event check of a statement that draws, prints, sounds or pauses, and
// its record in the operation log. What it does to the screen, the cursor and
// the colours is all that a pass of the lesson's loop leaves of it.
template <typename... Args>
Runtime& statement(std::string_view op, const Args&... args) {
  Runtime& rt = Runtime::current();
  rt.check();
  if (rt.logging()) {
    const std::array<Argument, sizeof...(Args)> arguments{Argument(args)...};
    rt.logOperation(op, arguments);
  }
  return rt;
}

// A statement that leaves more than that: it pauses or ends the run.
template <typename... Args>
Runtime& unrepeatableStatement(std::string_view op, const Args&... args) {
  Runtime& rt = statement(op, args...);
  rt.noteUnrepeatable();
  return rt;
}

// A statement that sets up or reads the lesson's data.
Runtime& untracedStatement() {
  Runtime& rt = Runtime::current();
  rt.check();
  rt.noteUnrepeatable();
  return rt;
}

}  // namespace

// The only statement of a loop that counts: the lesson has done drawing.
void PbCheckTrapMsg(Where) { Runtime::current().checkAfterDrawing(); }

void PbLoopTop() { Runtime::current().skipRepeatedPasses(); }

void PsWINDOW1(float x1, float y1, float x2, float y2, Where where) {
  untracedStatement();
  // The device has the world's size, so world and screen coincide pixel for pixel.
  if (x1 != 0 || y1 != 0 || x2 != kScreenWidth - 1 || y2 != kScreenHeight - 1)
    fail("the screen shows only the world (0,0)-(639,399)", where);
}

void PsCLS(Where) { statement("PsCLS").screen().clear(); }

void PsLINE(float x1, float y1, float x2, float y2, Int16 colour, unsigned form, Where) {
  Runtime& rt = statement("PsLINE", x1, y1, x2, y2, int(colour), Word{form & Rel ? "rel" : ""},
                          Word{form & Box ? "box" : ""});
  // Resolved before the box test, so Rel and Box combine: (100, 50) with offset (20, -10) spans to
  // (120, 40). The log already has the offsets as given.
  if (form & Rel) {
    x2 = float(double(x1) + x2);
    y2 = float(double(y1) + y2);
  }
  if (form & Box)
    drawBox(rt.screen(), x1, y1, x2, y2, colour);
  else
    drawLine(rt.screen(), x1, y1, x2, y2, colour);
}

void PsCIRCLE(float x, float y, float radius, Int16 colour, Int16 option, Where) {
  Runtime& rt = statement("PsCIRCLE", x, y, radius, int(colour), int(option));
  drawCircle(rt.screen(), x, y, radius, colour);
}

void PsSYMBOL40(float x, float y, std::string_view text, Int16 colour, Where) {
  Runtime& rt = statement("PsSYMBOL40", x, y, Text{text}, int(colour));
  drawSymbols(rt.screen(), x, y, text, colour);
}

void PsCOLOR(Int16 colour, Where) { statement("PsCOLOR", int(colour)).setTextColour(colour); }

void PsLOCATE(Int16 column, Int16 row, Where) { statement("PsLOCATE", int(column), int(row)).locate(column, row); }

void PsPRINT(std::string_view text, Int16 separator, Where) {
  statement("PsPRINT", Text{text}, int(separator)).print(text);
}

std::int16_t PfMOUSE1(Int16 n, Where where) {
  Runtime& rt = Runtime::current();
  rt.check();
  if (n == 0) return rt.pointer().readX();
  if (n == 1) return rt.pointer().readY();
  fail("MOUSE takes 0 (x) or 1 (y)", where);
}

std::int16_t PfMOUSE2(Int16 what, Int16 button, Where where) {
  Runtime& rt = Runtime::current();
  rt.checkAfterDrawing();
  // Tested before readButton, because that read changes what later reads give.
  if (what != 2 || (button != 0 && button != 1)) fail("MOUSE button state takes 2 and a button 0 or 1", where);
  return rt.pointer().readButton(button == 0 ? Button::k0 : Button::k1) ? -1 : 0;
}

void PsWAIT(Int16 units, Where) { unrepeatableStatement("PsWAIT", int(units)).pause(units); }

void PsBEEP(Where) { statement("PsBEEP").beep(); }

void PsDIM(StringArray& array, Int16 upperBound, Where where) {
  untracedStatement();
  // Bound 0 passes; -1 fails before the array is touched.
  if (upperBound < 0) fail("negative array bound", where);
  array.dim(upperBound);
}

// The list is kept as a view, so its characters must outlive the reads that follow.
void PbSetReadPtr(std::string_view dataList, Where) { untracedStatement().dataList().restore(dataList); }

// If the read throws, target keeps its old value.
void PsREAD(std::string& target, Where where) { target = untracedStatement().dataList().read(where); }

void PsEND(Where) {
  unrepeatableStatement("PsEND");
  throw ProgramEnd{0};
}

}  // namespace runtime
