// libFuzzer target: the script reader on any bytes, handed over in pieces of
// sizes the input chooses. Every step it gives must be written back as a line
// that reads as the same step, and a fault must name a line and stay short.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "session/script.h"

namespace {

// The first byte chooses how many bytes each read hands over.
class Pieces : public session::ScriptSource {
 public:
  Pieces(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  long read(char* into, std::size_t room) override {
    const std::size_t piece = size_ == 0 ? 0 : std::min({room, size_ - pos_, std::size_t(data_[0] % 7 + 1)});
    std::memcpy(into, data_ + pos_, piece);
    pos_ += piece;
    return long(piece);
  }
  std::string error() const override { return {}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_, pos_ = 0;
};

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Pieces source(data, size);
  session::ScriptReader reader(source, "fuzz");
  runtime::Micros last = 0;
  while (const auto step = reader.readStep()) {
    check(step->at >= last);
    last = step->at;
    const auto again = session::parseScript(session::formatScriptLine(*step), "again");
    check(again.error.empty() && again.script.steps.size() == 1);
    const session::ScriptStep& same = again.script.steps[0];
    check(same.at == step->at && same.pointer == step->pointer);
  }
  // A message quotes at most 32 bytes of a word, each at most 4 characters
  // when escaped.
  if (!reader.error().empty()) check(reader.error().rfind("fuzz:", 0) == 0 && reader.error().size() < 300);
  else check(reader.closeAt() >= last);
  return 0;
}
