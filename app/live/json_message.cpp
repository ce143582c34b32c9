/*
 * Parses one flat JSON object in a single pass and escapes strings for writing. parseJsonMessage
 * drives a Reader, a cursor over the caller's text, which files each member under strings or
 * numbers by the kind of its value. A failure anywhere gives nothing at all, never a half-filled
 * message. The Reader only views the text, which must outlive the parse; the message owns its
 * copies.
 */
#include "app/live/json_message.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace live {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Takes a code point up to 0x10ffff, of which the length follows: 0xe9 is below 0x800 and becomes
// the two bytes c3 a9.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xc0 | (code >> 6));
    out += char(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += char(0xe0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3f));
    out += char(0x80 | (code & 0x3f));
  } else {
    out += char(0xf0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3f));
    out += char(0x80 | ((code >> 6) & 0x3f));
    out += char(0x80 | (code & 0x3f));
  }
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence's length; 0 marks a byte that cannot begin one,
    // such as a stray continuation byte.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t code = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      code = (code << 6) | (d & 0x3f);
    }
    // The least code each length may carry, indexed by n. The bytes c0 80 decode to 0, below the
    // 0x80 needed for two bytes, so they are refused as overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += n;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  void skipSpace() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
  }
  // Skips space first, and moves past the character only when it matches.
  bool take(char c) {
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == c) return ++pos_, true;
    return false;
  }
  bool atEnd() {
    skipSpace();
    return pos_ == s_.size();
  }
  // Skips no space, so it also serves inside a string, for the second half of an escaped pair.
  bool word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  // Exactly four hex digits: from_chars must consume them all, so "12g4" fails. The position moves
  // only on success.
  std::optional<std::uint32_t> hex4() {
    if (pos_ + 4 > s_.size()) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, v, 16);
    if (ec != std::errc() || end != s_.data() + pos_ + 4) return std::nullopt;
    pos_ += 4;
    return v;
  }

  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      // Checked on the decoded text, so raw bytes and escapes alike are covered.
      if (c == '"') return validUtf8(out) ? std::optional(out) : std::nullopt;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return std::nullopt;
      const char e = s_[pos_++];
      // Matched by index: 'n' is at 5 in kFrom, and kTo holds the newline at 5.
      static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
      if (const std::size_t k = kFrom.find(e); k != std::string_view::npos) {
        out += kTo[k];
      } else if (e == 'u') {
        auto code = hex4();
        // A low surrogate may not come first. A high one must be followed by an escaped low one:
        // d83d then de00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600.
        if (!code || (*code >= 0xdc00 && *code <= 0xdfff)) return std::nullopt;
        if (*code >= 0xd800 && *code <= 0xdbff) {
          if (!word("\\u")) return std::nullopt;
          const auto low = hex4();
          if (!low || *low < 0xdc00 || *low > 0xdfff) return std::nullopt;
          *code = 0x10000 + ((*code - 0xd800) << 10) + (*low - 0xdc00);
        }
        appendUtf8(out, *code);
      } else {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<double> number() {
    // Gathers every character a number could hold, then requires from_chars to use them all: "1-2"
    // stops after the 1 and is refused.
    const std::size_t start = pos_;
    while (pos_ < s_.size() && std::string_view("+-.0123456789eE").find(s_[pos_]) != std::string_view::npos) ++pos_;
    double value;
    const auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + pos_, value);
    if (start == pos_ || ec != std::errc() || end != s_.data() + pos_ || !std::isfinite(value)) return std::nullopt;
    return value;
  }

  // One member's value into `message`; false at anything else.
  bool value(const std::string& key, JsonMessage& message) {
    skipSpace();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '"') {
      auto text = string();
      // A repeated key keeps its last string. The comma operator makes the result true once the
      // value is stored.
      return text && (message.strings[key] = std::move(*text), true);
    }
    // Leaves no entry, so such a member reads as missing.
    if (word("true") || word("false") || word("null")) return true;
    auto n = number();
    return n && (message.numbers[key] = *n, true);
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string JsonMessage::text(const std::string& key) const {
  const auto found = strings.find(key);
  return found == strings.end() ? std::string() : found->second;
}

std::optional<double> JsonMessage::number(const std::string& key) const {
  const auto found = numbers.find(key);
  return found == numbers.end() ? std::nullopt : std::optional(found->second);
}

std::optional<JsonMessage> parseJsonMessage(std::string_view text) {
  Reader in(text);
  JsonMessage message;
  if (!in.take('{')) return std::nullopt;
  if (!in.take('}')) {
    do {
      auto key = in.string();
      // Runs again after every comma, so a trailing one, as in {"a":1,}, fails for want of a key.
      if (!key || !in.take(':') || !in.value(*key, message)) return std::nullopt;
    } while (in.take(','));
    if (!in.take('}')) return std::nullopt;
  }
  // Anything but space after the closing brace refuses the whole text.
  if (!in.atEnd()) return std::nullopt;
  return message;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace live
