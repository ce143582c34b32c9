/*
 * Turns messages into flat JSON text and back. The writer grows one string: each add puts the
 * separator and the escaped name through name(), then the value, and the closing brace comes only
 * from json(). The parser walks a Reader once over the input, copies names and values into a map
 * as text, and gives nothing at the first thing that does not fit. wireOffset then reads a number
 * out of such a map.
 */
#include "app/live_pupil/wire_message.h"

#include <charconv>
#include <cstdio>

namespace app {

namespace {

void appendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;  // UTF-8 goes as it is
    }
  }
  out += '"';
}

// Three bytes are enough, as the four hex digits of an escape give at most 0xffff; 0xe9 becomes c3
// a9.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xc0 | code >> 6);
    out += char(0x80 | (code & 0x3f));
  } else {
    out += char(0xe0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3f));
    out += char(0x80 | (code & 0x3f));
  }
}

// Reads JSON from `at` on; every step returns false at what it cannot take.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  void skipSpace() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  }
  // Spaces are skipped even when `c` is not there, so a caller may try one character and then
  // another.
  bool take(char c) {
    skipSpace();
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
  }
  // A string; the server's are ASCII and UTF-8, so a \u escape of a
  // surrogate is not looked for.
  bool string(std::string& out) {
    if (!take('"')) return false;
    while (at < text.size()) {
      const char c = text[at++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at >= text.size()) return false;
      const char e = text[at++];
      if (e == 'u') {
        unsigned code = 0;
        // from_chars stops early at a character that is no hex digit, and the pointer test then
        // fails.
        if (at + 4 > text.size() || std::from_chars(text.data() + at, text.data() + at + 4, code, 16).ptr !=
                                        text.data() + at + 4)
          return false;
        at += 4;
        appendUtf8(out, code);
      } else {
        // Both lists keep one order: n is at 5 in `from`, the line feed at 5 in `to`.
        const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
        const std::size_t which = from.find(e);
        if (which == std::string_view::npos) return false;
        out += to[which];
      }
    }
    return false;
  }
  // A number, a true, a false or a null, kept as its text.
  bool bare(std::string& out) {
    skipSpace();
    const std::size_t start = at;
    constexpr std::string_view kBare = "+-.0123456789eEtruefalsn";
    while (at < text.size() && kBare.find(text[at]) != std::string_view::npos) ++at;
    out = text.substr(start, at - start);
    return at > start;
  }
};

}  // namespace

void WireMessage::name(std::string_view name) {
  // Before the first field there is only the opening brace, so that field gets no comma.
  if (json_.size() > 1) json_ += ',';
  appendEscaped(json_, name);
  json_ += ':';
}

WireMessage& WireMessage::add(std::string_view name, std::string_view text) {
  this->name(name);
  appendEscaped(json_, text);
  return *this;
}

WireMessage& WireMessage::add(std::string_view name, double number) {
  this->name(name);
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, number);
  json_.append(text, ec == std::errc() ? end : text);
  return *this;
}

std::optional<WireFields> parseWireMessage(std::string_view json) {
  Reader in{json};
  WireFields fields;
  if (!in.take('{')) return std::nullopt;
  // The loop demands a name first, so the empty object is taken here.
  if (in.take('}')) return fields;
  do {
    std::string name, value;
    if (!in.string(name) || !in.take(':')) return std::nullopt;
    in.skipSpace();
    // A nested object or array ends the parse here: bare() takes no brace or bracket.
    if (!(in.at < json.size() && json[in.at] == '"' ? in.string(value) : in.bare(value))) return std::nullopt;
    // A name given twice keeps its last value.
    fields[std::move(name)] = std::move(value);
  } while (in.take(','));
  if (!in.take('}')) return std::nullopt;
  in.skipSpace();
  if (in.at != json.size()) return std::nullopt;
  return fields;
}

// Goes by the text alone: a quoted "12" counts like a bare 12, while 1.5, 1e3, -1 and an empty
// text give nothing.
std::optional<std::size_t> wireOffset(const WireFields& fields, std::string_view name) {
  const auto found = fields.find(name);
  if (found == fields.end()) return std::nullopt;
  std::size_t value = 0;
  const std::string& text = found->second;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace app
