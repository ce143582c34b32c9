#pragma once
// A menu item by its number and its label in the lesson's menu bar.
#include <string>
#include <vector>

namespace app {

// E.g. "5 三角形"; the number alone for one the menu has not.
std::string itemLabel(int item);

// The items chosen, in order, by their labels: 5 三角形→6 垂直２.
std::string itemsNamed(const std::vector<int>& items);

}  // namespace app
