#pragma once
// The order of pupils' names in the class report: as a teacher reads a
// register, numbers in names by their value (1組2 before 1組10), full-width
// digits as the ASCII ones, and the rest by code point.
#include <string_view>

namespace app {

// Whether `a` comes before `b`. Names that differ only in how their numbers
// are written (1組02, 1組2, 1組２) still have an order, by their bytes.
bool nameBefore(std::string_view a, std::string_view b);

}  // namespace app
