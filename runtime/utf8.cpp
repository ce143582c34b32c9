/*
 * Strict UTF-8 decoding: the lead byte gives the length and first bits, each continuation byte
 * adds six more, and the result is checked before it is accepted. Malformed input costs one byte,
 * so a caller's loop always advances.
 */
#include "runtime/utf8.h"

namespace runtime {

namespace {

struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

// A malformed byte stands for itself alone, so decoding resumes at the next.
constexpr Decoded kMalformed{U'\uFFFD', 1};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Needs at least one byte. C3 A9, for example, starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
Decoded decode(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t codePoint;
  char32_t smallest;  // below it the sequence would be an overlong encoding
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return kMalformed;
  }
  // Comes before the loop, which indexes up to length - 1 unchecked.
  if (bytes.size() < length) return kMalformed;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!isContinuation(byte)) return kMalformed;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // C0 80 yields 0, below 0x80, so each of its two bytes decodes as U+FFFD.
  if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return kMalformed;
  return {codePoint, length};
}

}  // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  const Decoded decoded = decode(text.substr(pos));
  pos += decoded.length;
  return decoded.codePoint;
}

}  // namespace runtime
