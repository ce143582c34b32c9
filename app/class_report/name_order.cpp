#include "app/class_report/name_order.h"

#include <string>

namespace app {
namespace {

// The digit at the start of `text` (0 to 9) and its size in bytes, or -1:
// an ASCII digit, or a full-width one (U+FF10 to U+FF19, EF BC 90 to 99).
int digitAt(std::string_view text, std::size_t& size) {
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    size = 1;
    return text[0] - '0';
  }
  if (text.size() >= 3 && text[0] == '\xef' && text[1] == '\xbc' && (unsigned char)text[2] >= 0x90 &&
      (unsigned char)text[2] <= 0x99) {
    size = 3;
    return (unsigned char)text[2] - 0x90;
  }
  return -1;
}

// The run of digits at the start of `text`, leading zeros left out, taken
// off `text`.
std::string takeNumber(std::string_view& text) {
  std::string digits;
  std::size_t size = 0;
  for (int digit; (digit = digitAt(text, size)) >= 0; text.remove_prefix(size))
    if (digit != 0 || !digits.empty()) digits += char('0' + digit);
  return digits;
}

// Negative, 0 or positive as `a` comes before, alike or after `b`.
int compareNames(std::string_view a, std::string_view b) {
  std::size_t size = 0;
  while (!a.empty() && !b.empty()) {
    const bool numberA = digitAt(a, size) >= 0, numberB = digitAt(b, size) >= 0;
    if (numberA && numberB) {
      const std::string x = takeNumber(a), y = takeNumber(b);
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (const int order = x.compare(y)) return order;
      continue;
    }
    // A digit against anything else, or two other bytes: as UTF-8 bytes,
    // which is the order of code points.
    if (a[0] != b[0]) return (unsigned char)a[0] < (unsigned char)b[0] ? -1 : 1;
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  return a.empty() ? (b.empty() ? 0 : -1) : 1;
}

}  // namespace

bool nameBefore(std::string_view a, std::string_view b) {
  const int order = compareNames(a, b);
  return order != 0 ? order < 0 : a < b;
}

}  // namespace app
