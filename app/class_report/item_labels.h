#pragma once
// A menu item by its number and its label in the lesson's menu bar.
#include <string>

namespace app {

// E.g. "5 三角形"; the number alone for one the menu has not.
std::string itemLabel(int item);

}  // namespace app
