/*
 * Turns a script's text into timed pointer steps and a closing time, in one pass over its lines.
 * Each line loses its comment and is split by words(), and its numbers go through whole(), which
 * takes only a complete number within its range. Blank lines are skipped but still counted, so
 * that fault() names the right place. The first fault ends the parse; the steps gathered before it
 * stay in the result, so a caller must look at the error first.
 */
#include "platform/script.h"

#include <charconv>
#include <limits>
#include <optional>
#include <sstream>

namespace platform {

namespace {

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(" \t\r", pos);
    if (pos == std::string_view::npos) return result;
    const std::size_t end = std::min(line.find_first_of(" \t\r", pos), line.size());
    result.push_back(line.substr(pos, end - pos));
    pos = end;
  }
}

template <typename Int>
std::optional<Int> whole(std::string_view word, long long lowest, long long highest) {
  long long value;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" is caught by `end`, while a
  // number too big for long long is caught by `ec`.
  if (ec != std::errc() || end != word.data() + word.size() || value < lowest || value > highest)
    return std::nullopt;
  return Int(value);
}

}  // namespace

ParsedScript parseScript(std::string_view text, std::string_view name) {
  ParsedScript parsed;
  Script& script = parsed.script;
  runtime::Micros lastMs = 0;
  bool closed = false;
  int lineNumber = 0;
  auto fault = [&](const std::string& what) {
    std::ostringstream message;
    message << name << ':' << lineNumber << ": " << what;
    parsed.error = message.str();
    return parsed;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    // On the last line `end` is text.size(), so `start` goes one past it and the loop ends.
    start = end + 1;
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    const auto w = words(line);
    if (w.empty()) continue;
    if (closed) return fault("nothing may follow 'close'");
    const auto ms = whole<runtime::Micros>(w[0], 0, std::numeric_limits<int>::max());
    if (!ms) return fault("time '" + std::string(w[0]) + "' is not a whole number of ms from 0");
    // Equal times pass, so several steps may share one ms.
    if (*ms < lastMs) return fault("time " + std::to_string(*ms) + " is before " + std::to_string(lastMs));
    lastMs = *ms;
    if (w.size() == 2 && w[1] == "close") {
      closed = true;
      script.closeAt = *ms * 1000;
      continue;
    }
    if (w.size() != 4) return fault("expected 'MS X Y BUTTONS' or 'MS close'");
    const auto x = whole<std::int16_t>(w[1], -32768, 32767);
    const auto y = whole<std::int16_t>(w[2], -32768, 32767);
    const auto buttons = whole<std::uint8_t>(w[3], 0, 3);
    if (!x || !y) return fault("pointer coordinates must be whole numbers from -32768 to 32767");
    if (!buttons) return fault("BUTTONS must be 0 to 3 (1: button 0, 2: button 1)");
    script.steps.push_back({*ms * 1000, {*x, *y, *buttons}});
  }
  // Without 'close', a last line at 5000 ms closes the run at 6000 ms, stored as 6000000; a script
  // with no lines closes at 1000 ms.
  if (!closed) script.closeAt = (lastMs + 1000) * 1000;
  return parsed;
}

}  // namespace platform
