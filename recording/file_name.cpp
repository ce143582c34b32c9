#include "recording/file_name.h"

#include "recording/local_time.h"

namespace recording {
namespace {

constexpr std::size_t kLongestPupilInName = 40;  // characters

// The UTF-8 character at `pos` (advancing it), or -1 for a byte that starts none.
long nextCharacter(std::string_view text, std::size_t& pos) {
  const unsigned char lead = static_cast<unsigned char>(text[pos++]);
  const int more = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (more < 0) return -1;
  long c = more == 0 ? lead : lead & (0x3f >> more);
  for (int i = 0; i < more; ++i, ++pos) {
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xc0) != 0x80) return -1;
    c = c << 6 | (static_cast<unsigned char>(text[pos]) & 0x3f);
  }
  return c;
}

// Characters that no file name on a common file system should hold: path
// separators, those Windows refuses, control characters, and spaces (the
// ideographic one too), as a file name's reader would not see where they are.
bool unsafe(long c) {
  if (c < 0x20 || (c >= 0x7f && c <= 0xa0)) return true;
  switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|': case ' ':
    case 0x1680: case 0x2028: case 0x2029: case 0x202f: case 0x205f: case 0x3000: case 0xfeff:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200a;
  }
}

// The pupil as part of a file name: each run of unsafe characters (or of
// bytes that are no UTF-8) one '_', no dot or '_' at either end, at most
// kLongestPupilInName characters.
std::string nameSafe(std::string_view pupil) {
  std::string out;
  for (std::size_t pos = 0; pos < pupil.size();) {
    const std::size_t start = pos;
    const long c = nextCharacter(pupil, pos);
    if (c < 0 || unsafe(c)) {
      if (out.empty() || out.back() != '_') out += '_';
      continue;
    }
    out.append(pupil.substr(start, pos - start));
  }
  const std::size_t first = out.find_first_not_of("._");
  if (first == std::string::npos) return {};
  out = out.substr(first, out.find_last_not_of("._") + 1 - first);
  std::size_t end = 0;
  for (std::size_t kept = 0; end < out.size() && kept < kLongestPupilInName; ++kept) nextCharacter(out, end);
  out.resize(end);
  return out;
}

}  // namespace

std::string recordingFileName(std::time_t startedAt, std::string_view pupil, int counter) {
  std::string name = "equidistant-" + localTimeInName(startedAt);
  for (const std::string& part : {nameSafe(pupil), counter > 1 ? std::to_string(counter) : std::string()}) {
    if (part.empty()) continue;
    name += '-';
    name += part;
  }
  return name + ".txt";
}

}  // namespace recording
