#pragma once
// The lesson's data list: items separated by commas. A bare item runs to the
// next comma or the end; a quoted item loses its quotes and keeps its blanks.
#include <source_location>
#include <string>
#include <string_view>

namespace runtime {

class DataList {
 public:
  void restore(std::string_view list) {
    list_ = list;
    next_ = 0;
  }
  // The next item. Reading past the end is a runtime error.
  std::string read(std::source_location where);

 private:
  std::string_view list_;
  std::size_t next_ = std::string_view::npos;  // start of the next item; npos: none left
};

}  // namespace runtime
