#pragma once
// The trace: one line per operation that draws, prints, sounds or pauses, in
// call order: the lesson clock in whole ms, the operation, its arguments as
// handed over. Reals in the shortest form that reads back as the same float,
// integers plain, texts in double quotes, forms as bare words.
#include <ostream>
#include <string>
#include <string_view>

#include "runtime/clock.h"

namespace runtime {

struct Word {
  std::string_view word;
};

class Trace {
 public:
  explicit Trace(std::ostream& out) : out_(out) {}

  template <typename... Args>
  void write(Micros now, std::string_view op, const Args&... args) {
    line_ = std::to_string(now / 1000);
    line_ += ' ';
    line_ += op;
    (put(args), ...);
    line_ += '\n';
    out_ << line_;
  }
  void flush() { out_.flush(); }

 private:
  void put(float value);
  void put(int value) { line_ += ' ' + std::to_string(value); }
  void put(std::string_view text);
  void put(Word word) {
    if (word.word.empty()) return;
    line_ += ' ';
    line_ += word.word;
  }

  std::ostream& out_;
  std::string line_;
};

}  // namespace runtime
