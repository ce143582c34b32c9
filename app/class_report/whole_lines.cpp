#include "app/class_report/whole_lines.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "session/script.h"

namespace app {
namespace {

constexpr std::size_t kChunk = 1 << 16;  // as much as the script's reader takes at once

// A line's words, without its comment.
bool isCloseLine(std::string_view line, bool& saysAnything) {
  line = line.substr(0, line.find('#'));
  std::istringstream words{std::string(line)};
  std::string time, what, more;
  saysAnything = bool(words >> time);
  return saysAnything && words >> what && what == "close" && !(words >> more);
}

}  // namespace

void WholeLines::judgeLines(std::size_t from, std::size_t to) {
  while (from < to) {
    std::size_t end = pending_.find('\n', from);
    if (end == std::string::npos || end > to) end = to;
    bool saysAnything = false;
    const bool close = isCloseLine(std::string_view(pending_).substr(from, end - from), saysAnything);
    if (saysAnything) closesSoFar_ = close;
    from = end + 1;
  }
}

bool WholeLines::fill() {
  chunk_.resize(kChunk);
  while (ready_ == 0 && !atEnd_) {
    const long got = source_->read(chunk_.data(), chunk_.size());
    if (got < 0) return false;
    if (got == 0) {
      atEnd_ = true;
      // A last line without its newline: the close goes out, anything else
      // was cut in the middle.
      bool saysAnything = false;
      const bool close = isCloseLine(std::string_view(pending_).substr(ready_), saysAnything);
      if (close) ready_ = pending_.size();
      else pending_.resize(ready_);
      closed_ = close || (!saysAnything && closesSoFar_);
      break;
    }
    pending_.append(chunk_.data(), std::size_t(got));
    const std::size_t lastNewline = pending_.find_last_of('\n');
    if (lastNewline != std::string::npos && lastNewline >= ready_) {
      judgeLines(ready_, lastNewline);
      ready_ = lastNewline + 1;
    } else if (pending_.size() - ready_ > session::kLongestScriptLine) {
      // Too long to be a line: the script's reader finds the fault.
      ready_ = pending_.size();
      closesSoFar_ = false;
    }
  }
  return true;
}

long WholeLines::read(char* into, std::size_t size) {
  if (!fill()) return -1;
  const std::size_t n = std::min(size, ready_);
  std::memcpy(into, pending_.data(), n);
  pending_.erase(0, n);
  ready_ -= n;
  return long(n);
}

bool WholeLines::rewind() {
  pending_.clear();
  ready_ = 0;
  atEnd_ = closesSoFar_ = false;
  return source_->rewind();
}

}  // namespace app
