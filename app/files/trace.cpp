#include "app/files/trace.h"

#include <charconv>
#include <cmath>

#include "app/files/shortest_float.h"

namespace app {

namespace {

void appendWhole(std::string& line, long long value) {
  char digits[24];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

struct Appender {
  std::string& line;
  void operator()(float value) const {
    line += ' ';
    // Whole numbers below 10000 in size read the same in the shortest form
    // (never shorter in exponent form), and printing them as integers is
    // much cheaper. -0 keeps its sign the slow way.
    const bool small = std::fabs(value) < 10000;
    const int whole = small ? int(value) : 0;
    if (small && float(whole) == value && (whole != 0 || !std::signbit(value))) {
      appendWhole(line, whole);
      return;
    }
    char digits[32];
    // The libc++ of the page's build has no to_chars for floats.
#ifdef __cpp_lib_to_chars
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
#else
    line.append(digits, shortestFloat(digits, value));
#endif
  }
  void operator()(int value) const {
    line += ' ';
    appendWhole(line, value);
  }
  void operator()(runtime::Text text) const {
    line += " \"";
    line += text.text;
    line += '"';
  }
  void operator()(runtime::Word word) const {
    if (word.word.empty()) return;
    line += ' ';
    line += word.word;
  }
};

}  // namespace

void Trace::record(runtime::Micros now, std::string_view operation, std::span<const runtime::Argument> arguments) {
  line_.clear();
  appendWhole(line_, now / 1000);
  line_ += ' ';
  line_ += operation;
  for (const runtime::Argument& argument : arguments) std::visit(Appender{line_}, argument);
  line_ += '\n';
  out_ << line_;
}

}  // namespace app
