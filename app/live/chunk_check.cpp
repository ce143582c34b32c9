#include "app/live/chunk_check.h"

#include "session/script.h"

namespace live {

std::optional<std::string> tailAfterChunk(std::string_view tail, bool atStart, std::string_view chunk) {
  if (chunk.empty()) return std::string(tail);
  if (chunk.back() != '\n') return std::nullopt;
  // A step at 0 ms changes nothing that follows, but puts the chunk past the
  // script's start, where a byte order mark is not skipped.
  std::string text = atStart ? std::string() : tail.empty() ? std::string("0 0 0 0\n") : std::string(tail) + '\n';
  text += chunk;
  if (!session::parseScript(text, "").error.empty()) return std::nullopt;
  std::string_view rest = chunk.substr(0, chunk.size() - 1);
  while (true) {
    const std::size_t start = rest.rfind('\n');
    const std::string_view line = start == std::string_view::npos ? rest : rest.substr(start + 1);
    if (session::holdsMoreThanComment(line)) {
      std::string kept(line);
      // The tail is read again after a byte order mark only at the start.
      if (atStart && start == std::string_view::npos && kept.rfind("\xef\xbb\xbf", 0) == 0) kept.erase(0, 3);
      return kept;
    }
    if (start == std::string_view::npos) return std::string(tail);
    rest = rest.substr(0, start);
  }
}

}  // namespace live
