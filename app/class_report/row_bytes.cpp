/*
 * Turns a report row into one string of length-marked fields and reads it back. Nothing in the
 * bytes names a field: rowBytes and rowFromBytes must go through the row in the same order, so a
 * field added or moved in one has to be added or moved in the other. Both lists go out with their
 * count first. Reader takes fields off the front of the bytes, and one bad field makes the whole
 * row nothing.
 */
#include "app/class_report/row_bytes.h"

#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

// Each field is a length, a colon and the field's bytes; numbers are written
// in hexadecimal floating point, which reads back to the very same double.
void put(std::string& out, std::string_view field) {
  // The length says where a field ends, so its bytes may hold colons and digits themselves: a:1
  // goes out as 3:a:1.
  out += std::to_string(field.size()) + ':';
  out += field;
}

void putNumber(std::string& out, double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  put(out, text);
}

void putOptional(std::string& out, const std::optional<double>& value) {
  if (value) putNumber(out, *value);
  else put(out, "");
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  std::optional<std::string_view> field() {
    const std::size_t colon = rest_.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 10) return std::nullopt;
    std::size_t size = 0;
    for (const char digit : rest_.substr(0, colon)) {
      if (digit < '0' || digit > '9') return std::nullopt;
      size = size * 10 + std::size_t(digit - '0');
    }
    // The colon was found inside rest_, so the subtraction cannot wrap below zero. In 5:abc three
    // bytes are left, fewer than five, and the field is refused.
    if (size > rest_.size() - colon - 1) return std::nullopt;
    const std::string_view field = rest_.substr(colon + 1, size);
    rest_.remove_prefix(colon + 1 + size);
    return field;
  }

  // An empty field is "none"; anything else must be a whole number.
  std::optional<std::optional<double>> optionalNumber() {
    const std::optional<std::string_view> text = field();
    if (!text) return std::nullopt;
    if (text->empty()) return std::optional<double>();
    // strtod needs a terminator, and the view has none: the next field's bytes may follow it
    // directly.
    const std::string copy(*text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return std::optional<double>(value);
  }

  bool text(std::string& into) {
    const std::optional<std::string_view> got = field();
    if (got) into = *got;
    return bool(got);
  }

  template <typename Number>
  bool number(Number& into) {
    const std::optional<std::optional<double>> got = optionalNumber();
    // The outer optional is empty for a malformed field, the inner one for an empty field; a plain
    // number may be neither.
    if (!got || !*got) return false;
    into = Number(**got);
    return true;
  }

  bool optional(std::optional<double>& into) {
    const std::optional<std::optional<double>> got = optionalNumber();
    if (got) into = *got;
    return bool(got);
  }

  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

std::string rowBytes(const ReportRow& row) {
  std::string out;
  putNumber(out, double(row.files.size()));
  for (const std::string& file : row.files) put(out, file);
  for (const std::string* text : {&row.error, &row.pupil, &row.started, &row.recordedVersion}) put(out, *text);
  for (const double number : {double(row.versionOk), double(row.unfinished), row.durationS, double(row.presses),
                              double(row.erases), double(row.beepingPresses), double(row.probesElsewhere)})
    putNumber(out, number);
  putOptional(out, row.firstBeepS);
  putOptional(out, row.closest);
  putOptional(out, row.leastSpread);
  putNumber(out, double(row.items.size()));
  for (const int item : row.items) putNumber(out, item);
  return out;
}

std::optional<ReportRow> rowFromBytes(std::string_view bytes) {
  ReportRow row;
  Reader in(bytes);
  double files = 0, items = 0;
  // An entry takes at least two bytes (0:), so no true count exceeds the size of the bytes. A NaN
  // fails the comparisons too, and the loop's cast to size_t stays in range.
  bool ok = in.number(files) && files >= 0 && files <= double(bytes.size());
  for (std::size_t i = 0; ok && i < std::size_t(files); ++i) ok = in.text(row.files.emplace_back());
  ok = ok && in.text(row.error) && in.text(row.pupil) && in.text(row.started) && in.text(row.recordedVersion) &&
       in.number(row.versionOk) && in.number(row.unfinished) && in.number(row.durationS) && in.number(row.presses) &&
       in.number(row.erases) && in.number(row.beepingPresses) && in.number(row.probesElsewhere) &&
       in.optional(row.firstBeepS) && in.optional(row.closest) && in.optional(row.leastSpread) &&
       in.number(items) && items >= 0 && items <= double(bytes.size());
  for (std::size_t i = 0; ok && i < std::size_t(items); ++i) ok = in.number(row.items.emplace_back());
  // Bytes left over after the last item mean that this was not a row either.
  if (!ok || !in.atEnd()) return std::nullopt;
  return row;
}

}  // namespace app
