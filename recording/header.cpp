/*
 * Turns a recording's descriptive values into '#' lines and back. Both directions pass each value
 * through oneLine, so one read from a file keeps the same limits as one written. The prefixes of
 * the two functions must match, or a field reads back empty.
 */
#include "recording/header.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace recording {
namespace {

constexpr std::string_view kFirstLine = "# equidistant recording";
constexpr std::size_t kLongestValue = 200;

// At most kLongestValue bytes, cut before a UTF-8 character rather than inside it.
std::string oneLine(std::string_view value) {
  auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(value[at]) & 0xc0) == 0x80; };
  std::size_t end = std::min(value.size(), kLongestValue);
  // value[end] is the first byte left out; while it continues a character, the cut moves back. A
  // three-byte character starting at byte 199 moves the end from 200 to 199.
  for (int back = 0; back < 3 && end > 0 && end < value.size() && continues(end); ++back) --end;
  std::string out(value.substr(0, end));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

// The next line of `text` from `pos`, without its end of line.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
  const std::size_t end = std::min(text.find('\n', pos), text.size());
  std::string_view line = text.substr(pos, end - pos);
  // After a last line without '\n' this is one past the size, where substr would throw, so callers
  // test `pos` first.
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string formatRecordingHeader(const RecordingHeader& header) {
  return std::string(kFirstLine) + "\n# pupil: " + oneLine(header.pupil) + "\n# started: " + oneLine(header.started) +
         "\n# version: " + oneLine(header.version) + "\n# fingerprint: " + oneLine(header.fingerprint) +
         "\n# MS X Y BUTTONS per change of the pointer. Play it with: equidistant --replay FILE,"
         " or equidistant --headless --input FILE\n";
}

std::optional<RecordingHeader> parseRecordingHeader(std::string_view text) {
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  std::size_t pos = 0;
  if (nextLine(text, pos) != kFirstLine) return std::nullopt;
  RecordingHeader header;
  const std::pair<std::string_view, std::string*> fields[] = {
      {"# pupil: ", &header.pupil},
      {"# started: ", &header.started},
      {"# version: ", &header.version},
      {"# fingerprint: ", &header.fingerprint},
  };
  while (pos < text.size()) {
    const std::string_view line = nextLine(text, pos);
    // The first line without '#' ends the header. Unknown '#' lines are passed over, and a
    // repeated field keeps its last value.
    if (!line.starts_with('#')) break;
    for (const auto& [prefix, value] : fields)
      if (line.starts_with(prefix)) *value = oneLine(line.substr(prefix.size()));
  }
  return header;
}

std::string fingerprintOf(std::string_view description) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char c : description) hash = (hash ^ c) * 0x100000001b3;
  std::string hex(16, '0');
  // Fills from the last digit backwards, so small hashes keep their leading zeros.
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = "0123456789abcdef"[hash & 15];
  return hex;
}

}  // namespace recording
