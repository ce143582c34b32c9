/*
 * Bounds-checked element access: a bad index fails at the caller's source line, and before dim()
 * every index is out of range.
 */
#include "runtime/string_array.h"

#include "runtime/errors.h"

namespace runtime {

std::string& StringArray::operator()(Int16 index, std::source_location where) {
  const int i = index;
  if (i < 0 || i >= int(elements_.size())) fail("subscript out of range", where);
  return elements_[i];
}

}  // namespace runtime
