#include "session/message_escape.h"

namespace session {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`
// (overlong forms, surrogates and code points past U+10FFFF are not), or 0.
std::size_t sequenceLength(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  std::size_t length;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4;
  else return 0;
  if (lead == 0xe0) low = 0xa0;
  if (lead == 0xed) high = 0x9f;
  if (lead == 0xf0) low = 0x90;
  if (lead == 0xf4) high = 0x8f;
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((at(i) & 0xc0) != 0x80) return 0;
  return length;
}

bool isControl(std::string_view character) {
  const unsigned char first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return first < 0x20 || first == 0x7f;
  // U+0080 to U+009F, the C1 controls: 0xc2 0x80 to 0xc2 0x9f.
  return first == 0xc2 && static_cast<unsigned char>(character[1]) < 0xa0;
}

void appendHex(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

std::string escapedForMessage(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = sequenceLength(bytes);
    const std::string_view character = bytes.substr(0, length ? length : 1);
    if (character == "\\") out += "\\\\";
    else if (length == 0 || isControl(character))
      for (const char byte : character) appendHex(out, static_cast<unsigned char>(byte));
    else out += character;
    bytes.remove_prefix(character.size());
  }
  return out;
}

}  // namespace session
