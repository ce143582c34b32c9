#pragma once
// The operations the lesson calls, named as the lesson names them. Each one
// first makes the event check of its statement; `where`, the caller's line,
// names the line in the error box if the operation fails. Points and radii are reals in world coordinates;
// colours, text positions and results are 16-bit integers.
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "runtime/real.h"
#include "runtime/string_array.h"

namespace runtime {

using Where = std::source_location;

// Forms of PsLINE, to be combined: the second point relative to the first;
// the outline of the rectangle spanned by the two points.
enum LineForm : unsigned { Rel = 1, Box = 2 };

void PbCheckTrapMsg(Where where = Where::current());
// The top of the loop in which the lesson polls the pointer. Not a statement:
// it costs no time; the runtime may skip passes there that would only repeat
// the one before (Runtime::skipRepeatedPasses).
void PbLoopTop();
void PsWINDOW1(float x1, float y1, float x2, float y2, Where where = Where::current());
void PsCLS(Where where = Where::current());
void PsLINE(float x1, float y1, float x2, float y2, Int16 colour, unsigned form = 0,
            Where where = Where::current());
// `option` is 1 for markers and 0 for large circles; both draw the same way.
void PsCIRCLE(float x, float y, float radius, Int16 colour, Int16 option, Where where = Where::current());
// Text on the graphics screen, magnified 2 x 2, from its top-left corner.
void PsSYMBOL40(float x, float y, std::string_view text, Int16 colour, Where where = Where::current());
void PsCOLOR(Int16 colour, Where where = Where::current());
void PsLOCATE(Int16 column, Int16 row, Where where = Where::current());
// One print statement at the cursor. The lesson places every print with
// PsLOCATE, so the separator (0 or 2) changes nothing and is only traced.
void PsPRINT(std::string_view text, Int16 separator, Where where = Where::current());
// n = 0: pointer x in world units; n = 1: pointer y in units of 1/1.09.
std::int16_t PfMOUSE1(Int16 n, Where where = Where::current());
// Non-zero while button b (0 left, 1 right) is held.
std::int16_t PfMOUSE2(Int16 what, Int16 button, Where where = Where::current());
void PsWAIT(Int16 units, Where where = Where::current());
void PsBEEP(Where where = Where::current());
void PsDIM(StringArray& array, Int16 upperBound, Where where = Where::current());
void PbSetReadPtr(std::string_view dataList, Where where = Where::current());
void PsREAD(std::string& target, Where where = Where::current());
[[noreturn]] void PsEND(Where where = Where::current());

}  // namespace runtime
