/*
 * Splits the lesson's label list once, on first use, and looks items up in it by number.
 */
#include "app/class_report/item_labels.h"

#include <string_view>
#include <vector>

#include "lesson/lesson.h"

namespace app {
namespace {

// The lesson's data list of labels: commas between them, some in quotes with
// a leading blank.
std::vector<std::string> labels() {
  std::vector<std::string> out;
  std::string_view rest = lesson::kItemLabels;
  while (!rest.empty()) {
    // Without a comma left, the label is all of the rest, and the min below keeps the removal
    // within it.
    std::string_view label = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(rest.size(), label.size() + 1));
    // Both quotes go before the blanks, which stand inside them: A," B" gives A and B.
    if (label.size() >= 2 && label.front() == '"') label = label.substr(1, label.size() - 2);
    while (label.starts_with(' ')) label.remove_prefix(1);
    out.emplace_back(label);
  }
  return out;
}

}  // namespace

std::string itemLabel(int item) {
  static const std::vector<std::string> kLabels = labels();
  const std::string number = std::to_string(item);
  // Items count from 1, the list from 0.
  return item >= 1 && std::size_t(item) <= kLabels.size() ? number + " " + kLabels[std::size_t(item) - 1] : number;
}

std::string itemsNamed(const std::vector<int>& items) {
  std::string named;
  for (const int item : items) named += (named.empty() ? "" : "→") + itemLabel(item);
  return named;
}

}  // namespace app
