/*
 * Writes pointer steps as script text and reads such text back as a checked stream. Bytes go from
 * a ScriptSource through readMore and readByte to readLine, which splits one line into at most
 * four kept words; judgeLine then turns the words into a step, the close or a fault, and readStep
 * repeats this until it has a step or the script is over. The first fault sticks in error_ and
 * ends the reading. closeAt() holds its final value only after readStep has returned nothing,
 * which is why parseScript asks for it last.
 */
#include "session/script.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstring>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace session {

namespace {

constexpr runtime::Micros kMicrosPerMs = 1000;

// A word as a message shows it: cut short when long (never inside a UTF-8
// character), and escaped, so that no line of the script can flood or steer
// the terminal.
std::string quoted(std::string_view word, bool whole) {
  // Kept text that ends in the first two bytes of a three-byte character: the loop steps back over
  // the one continuation byte, the lead byte asks for 3, only 2 are there, so both are dropped. A
  // complete last character stays.
  if (!whole) {
    std::size_t start = word.size();
    while (start > 0 && word.size() - start < 3 && (static_cast<unsigned char>(word[start - 1]) & 0xc0) == 0x80)
      --start;
    if (start > 0) {
      const unsigned char lead = static_cast<unsigned char>(word[start - 1]);
      const std::size_t needed = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
      if (word.size() - (start - 1) < needed) word = word.substr(0, start - 1);
    }
  }
  std::string out = "'";
  out += escapedForMessage(word);
  out += whole ? "'" : "...'";
  return out;
}

// The end check refuses a number with anything after it, such as "12x". `value` is set only when
// from_chars succeeds, so the range is tested after the error.
std::optional<long long> whole(std::string_view word, long long lowest, long long highest) {
  long long value;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < lowest || value > highest)
    return std::nullopt;
  return value;
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

enum class TimeFault { kNone, kNotATime, kTooLate };

// "MS" or "MS.F", F one to three digits, exactly into µs.
TimeFault parseTime(std::string_view word, runtime::Micros& at) {
  // "1234." and ".5" are both refused: a dot needs digits on either side. No sign passes allDigits
  // either.
  const std::size_t dot = word.find('.');
  const std::string_view ms = word.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : word.substr(dot + 1);
  if (!allDigits(ms) || (dot != std::string_view::npos && (!allDigits(fraction) || fraction.size() > 3)))
    return TimeFault::kNotATime;
  unsigned long long whole;
  // `ms` is all digits by now, so from_chars can fail only by overflow, which means too late as
  // well.
  if (std::from_chars(ms.data(), ms.data() + ms.size(), whole).ec != std::errc() || whole > kLatestScriptMs)
    return TimeFault::kTooLate;
  runtime::Micros micros = 0;
  // Pads the fraction to three digits: "5" goes 5, 50, 500, so "1234.5" gives 1234500 µs.
  for (std::size_t i = 0; i < 3; ++i) micros = micros * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  // The limit itself is good, but not a microsecond more: 43200000 passes and 43200000.001 does
  // not.
  if (whole == kLatestScriptMs && micros > 0) return TimeFault::kTooLate;
  at = runtime::Micros(whole) * kMicrosPerMs + micros;
  return TimeFault::kNone;
}

}  // namespace

std::string formatScriptTime(runtime::Micros at) {
  std::string text = std::to_string(at / kMicrosPerMs);
  int micros = int(at % kMicrosPerMs);
  if (micros == 0) return text;
  text += '.';
  // Stops once nothing is left, which drops trailing zeros but keeps leading ones: 500 gives ".5",
  // 5 gives ".005".
  for (int digit = 100; micros > 0; digit /= 10) {
    text += char('0' + micros / digit);
    micros %= digit;
  }
  return text;
}

std::string formatScriptLine(const ScriptStep& step) {
  return formatScriptTime(step.at) + ' ' + std::to_string(step.pointer.x) + ' ' + std::to_string(step.pointer.y) +
         ' ' + std::to_string(step.pointer.buttons);
}

std::string formatScriptClose(runtime::Micros at) {
  // parseTime refuses anything past the limit, so an uncapped close could not be read back.
  return formatScriptTime(std::min(at, kLatestScriptTime)) + " close";
}

long TextSource::read(char* into, std::size_t size) {
  const std::size_t n = std::min(size, text_.size() - pos_);
  std::memcpy(into, text_.data() + pos_, n);
  pos_ += n;
  return long(n);
}

// Counts the same bytes as blank as readLine does, '\r' included, so a line ending in CR LF can
// still be blank.
bool holdsMoreThanComment(std::string_view line) {
  for (const char c : line) {
    if (c == '#') return false;
    if (c != ' ' && c != '\t' && c != '\r') return true;
  }
  return false;
}

ScriptReader::ScriptReader(ScriptSource& source, std::string_view name)
    : source_(source), name_(escapedForMessage(name)) {}

// Needs free room after bufferEnd_: a read of size 0 would return 0 and pass for the end. Once the
// end or an error is met, atEnd_ keeps the source from being asked again.
bool ScriptReader::readMore() {
  if (atEnd_) return false;
  const long n = source_.read(buffer_ + bufferEnd_, sizeof buffer_ - bufferEnd_);
  if (n <= 0) {
    if (n < 0) error_ = source_.error();
    atEnd_ = true;
    return false;
  }
  bufferEnd_ += std::size_t(n);
  return true;
}

int ScriptReader::readByte() {
  if (bufferPos_ == bufferEnd_) {
    bufferPos_ = bufferEnd_ = 0;
    if (!readMore()) return -1;
  }
  // Without the cast, a byte 0xff could come out as -1 and end the script early.
  return static_cast<unsigned char>(buffer_[bufferPos_++]);
}

// Must run before the first readByte, as it looks at the very start of the buffer. Bytes that are
// no mark stay there to be read as the first line.
void ScriptReader::skipByteOrderMark() {
  started_ = true;
  // Some editors start a UTF-8 file with a byte order mark; it is not part of
  // the script. Read until three bytes are in (or the script ended) to see.
  while (bufferEnd_ < 3 && readMore()) {
  }
  if (bufferEnd_ >= 3 && std::memcmp(buffer_, "\xef\xbb\xbf", 3) == 0) bufferPos_ = 3;
}

bool ScriptReader::readLine() {
  if (!started_) skipByteOrderMark();
  wordCount_ = 0;
  ++lineNumber_;
  bool inWord = false, inComment = false;
  std::size_t length = 0;
  int c;
  while ((c = readByte()) >= 0 && c != '\n') {
    // Comment bytes count too, the newline does not: 512 bytes pass, the 513th is a fault.
    if (++length > kLongestScriptLine) {
      if (lineNumber_ == 1) return notARecording(), false;
      fault(messages::filled(_("the line goes on past {0} bytes; a script has one short line per change of the "
                               "pointer"),
                             {std::to_string(kLongestScriptLine)}));
      return false;
    }
    if (inComment) continue;
    if (c == '#') {
      inComment = true;
      inWord = false;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      inWord = false;
    } else {
      if (!inWord) {
        inWord = true;
        // A fifth word and later ones have no slot; counting them is enough for judgeLine to
        // refuse the line.
        if (wordCount_ < std::size(words_)) words_[wordCount_].length = 0;
        ++wordCount_;
      }
      if (wordCount_ <= std::size(words_)) {
        Word& word = words_[wordCount_ - 1];
        if (word.length < kKeptWordBytes) word.kept[word.length] = char(c);
        // Grows past the bytes kept, which is how whole() knows that a word was cut.
        ++word.length;
      }
    }
  }
  // A last line without a newline still counts if it holds a word.
  return c >= 0 || wordCount_ > 0;
}

void ScriptReader::fault(const std::string& what) {
  error_ = name_ + ':' + std::to_string(lineNumber_) + ": " + what;
}

// A first line that is neither a comment (a recording's header) nor starts
// with a number, as a script line does, or one too long for either: a
// photo, a document, any other file given by mistake, about which the line's
// faults would tell nothing.
void ScriptReader::notARecording() { error_ = name_ + ": " + _("not a recording file"); }

// Needs at least one word, which readStep sees to. Nothing is returned for a good `close` as well
// as for a fault; readStep tells them apart by error_, and reads on after a close so that a later
// line with words is refused.
std::optional<ScriptStep> ScriptReader::judgeLine() {
  if (closed_) {
    fault(_("nothing may follow 'close'"));
    return std::nullopt;
  }
  const Word& time = words_[0];
  runtime::Micros at = 0;
  switch (time.whole() ? parseTime(time.text(), at) : TimeFault::kNotATime) {
    case TimeFault::kNone:
      break;
    case TimeFault::kNotATime:
      if (lineNumber_ == 1 && !std::isdigit(static_cast<unsigned char>(time.kept[0])) && time.kept[0] != '-' &&
          time.kept[0] != '.')
        return notARecording(), std::nullopt;
      fault(messages::filled(_("time {0} is not a number of ms from 0 (at most three decimals)"),
                             {quoted(time.text(), time.whole())}));
      return std::nullopt;
    case TimeFault::kTooLate:
      fault(messages::filled(_("time {0} is past {1} ms (12 hours), longer than any lesson: not a recording"),
                             {quoted(time.text(), time.whole()), std::to_string(kLatestScriptMs)}));
      return std::nullopt;
  }
  // Equal times are allowed.
  if (at < last_) {
    fault(messages::filled(_("time {0} is before {1}"), {formatScriptTime(at), formatScriptTime(last_)}));
    return std::nullopt;
  }
  last_ = at;
  if (wordCount_ == 2 && words_[1].text() == "close") {
    closed_ = true;
    closeAt_ = at;
    return std::nullopt;
  }
  if (wordCount_ != 4) {
    fault(_("expected 'MS X Y BUTTONS' or 'MS close'"));
    return std::nullopt;
  }
  auto number = [](const Word& w, long long lowest, long long highest) {
    return w.whole() ? whole(w.text(), lowest, highest) : std::nullopt;
  };
  const auto x = number(words_[1], -32768, 32767);
  const auto y = number(words_[2], -32768, 32767);
  const auto buttons = number(words_[3], 0, 3);
  if (!x || !y) {
    fault(_("pointer coordinates must be whole numbers from -32768 to 32767"));
    return std::nullopt;
  }
  if (!buttons) {
    fault(_("BUTTONS must be 0 to 3 (1: button 0, 2: button 1)"));
    return std::nullopt;
  }
  // The ranges checked above make these narrowing casts exact.
  return ScriptStep{at, {std::int16_t(*x), std::int16_t(*y), std::uint8_t(*buttons)}};
}

std::optional<ScriptStep> ScriptReader::readStep() {
  if (finished_) return std::nullopt;
  while (error_.empty() && readLine()) {
    // Judging the words now could take a number cut off by the failure, "30" of "300", for a good
    // one.
    if (!error_.empty()) break;  // the source failed within the line
    if (wordCount_ == 0) continue;
    if (auto step = judgeLine()) return step;
  }
  finished_ = true;
  // With a last step at 2000000 µs the window closes at 3000000; a script with no steps closes at
  // 1000000.
  if (error_.empty() && !closed_) closeAt_ = last_ + kCloseAfterLastLine;
  return std::nullopt;
}

// On a fault, the steps read before it stay in the result beside the error.
ParsedScript parseScript(std::string_view text, std::string_view name) {
  TextSource source{std::string(text)};
  ScriptReader reader(source, std::string(name));
  ParsedScript parsed;
  while (auto step = reader.readStep()) parsed.script.steps.push_back(*step);
  parsed.error = reader.error();
  parsed.script.closeAt = reader.closeAt();
  return parsed;
}

}  // namespace session
