/*
 * Writes each operation as one text line: the time divided by 1000, the name, then the arguments,
 * each formatted by the Appender overload for its type.
 */
#include "app/trace.h"

#include <charconv>

namespace app {

namespace {

struct Appender {
  std::string& line;
  void operator()(float value) const {
    char digits[32];
    line += ' ';
    // to_chars writes no terminator, so its end pointer bounds the append; 0.5f gives " 0.5".
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  void operator()(int value) const { line += ' ' + std::to_string(value); }
  void operator()(runtime::Text text) const {
    line += " \"";
    line += text.text;
    line += '"';
  }
  void operator()(runtime::Word word) const {
    // An empty word leaves no trace, not even the separating blank.
    if (word.word.empty()) return;
    line += ' ';
    line += word.word;
  }
};

}  // namespace

void Trace::record(runtime::Micros now, std::string_view operation, std::span<const runtime::Argument> arguments) {
  line_ = std::to_string(now / 1000);
  line_ += ' ';
  line_ += operation;
  for (const runtime::Argument& argument : arguments) std::visit(Appender{line_}, argument);
  line_ += '\n';
  out_ << line_;
}

}  // namespace app
