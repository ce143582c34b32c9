#pragma once
// A string array of the lesson, declared with an upper bound: elements 0 to
// the bound, all empty until written. A(I) as the lesson writes it.
#include <source_location>
#include <string>
#include <vector>

#include "runtime/real.h"

namespace runtime {

class StringArray {
 public:
  void dim(int upperBound) { elements_.assign(upperBound + 1, std::string()); }
  // An index outside the declared elements is a runtime error.
  std::string& operator()(Int16 index, std::source_location where = std::source_location::current());

 private:
  std::vector<std::string> elements_;
};

}  // namespace runtime
