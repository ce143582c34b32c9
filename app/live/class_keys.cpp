/*
 * Both keys are made from getrandom's bytes, which fillRandom asks for until the buffer is full. A
 * failing source throws, so no key is made from unfilled bytes.
 */
#include "app/live/class_keys.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace live {
namespace {

void fillRandom(unsigned char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::getrandom(into, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw std::runtime_error("getrandom failed");
    into += got;
    size -= std::size_t(got);
  }
}

}  // namespace

std::string newClassCode() {
  static constexpr std::string_view kAlphabet = "ACDEFHJKMNPRTWXY3479";
  std::string code;
  // The alphabet has 20 characters, so bytes 0 to 239 are used (47 gives index 7, K) and 240 to
  // 255 are drawn again.
  while (code.size() < 4) {
    unsigned char byte;
    fillRandom(&byte, 1);
    // Only bytes below a multiple of the alphabet's size, so every character is as likely.
    if (byte < 256 / kAlphabet.size() * kAlphabet.size()) code += kAlphabet[byte % kAlphabet.size()];
  }
  return code;
}

std::string newSecret() {
  unsigned char bytes[16];
  fillRandom(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char b : bytes) {
    hex += kHex[b >> 4];
    hex += kHex[b & 0xf];
  }
  return hex;
}

}  // namespace live
