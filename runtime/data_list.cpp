/*
 * Hands out the items of a comma-separated list one by one, with next_ as the place of the next
 * item, or npos once the list is used up.
 */
#include "runtime/data_list.h"

#include "runtime/errors.h"

namespace runtime {

std::string DataList::read(std::source_location where) {
  if (next_ == std::string_view::npos) fail("read past the end of the data list", where);
  std::string_view rest = list_.substr(next_);
  std::string item;
  std::size_t used;
  // Quotes let an item hold commas: "a,b",5 gives a,b and then 5.
  if (rest.starts_with('"')) {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) fail("unterminated quoted item in the data list", where);
    item = rest.substr(1, close - 1);
    used = close + 1;
    if (used < rest.size() && rest[used] != ',') fail("text after a quoted item in the data list", where);
  } else {
    used = rest.find(',');
    if (used == std::string_view::npos) used = rest.size();
    item = rest.substr(0, used);
  }
  // A comma at the very end leaves one more, empty item to read.
  next_ = used < rest.size() ? next_ + used + 1 : std::string_view::npos;
  return item;
}

}  // namespace runtime
