// The headless player's script: what it accepts, how it says what is wrong,
// and the writing of script lines.
#include <gtest/gtest.h>

#include "session/script.h"

namespace {

TEST(Script, StepsCommentsAndTheDefaultClose) {
  const auto parsed = session::parseScript("# a click\n\n100 300 311 1  # press\n100 300 311 0\n250 -5 40000 3\n",
                                            "s");
  EXPECT_EQ(parsed.error, "s:5: pointer coordinates must be whole numbers from -32768 to 32767");

  // Leading blanks, tabs and a carriage return before the newline are accepted, and two steps may
  // share the same time.
  const auto good = session::parseScript("  100 300 311 1\n100 -3 -7 0\n2500\t1 2 2\r\n", "s");
  ASSERT_EQ(good.error, "");
  ASSERT_EQ(good.script.steps.size(), 3u);
  EXPECT_EQ(good.script.steps[1].at, 100'000);
  EXPECT_EQ(good.script.steps[1].pointer.x, -3);
  EXPECT_EQ(good.script.steps[1].pointer.y, -7);
  EXPECT_EQ(good.script.steps[2].pointer.buttons, 2);
  // Without a close line the script ends one second after its last step: 2500 ms + 1000 ms, held
  // as 3'500'000 microseconds. An empty script counts from 0.
  EXPECT_EQ(good.script.closeAt, 3'500'000);
  EXPECT_EQ(session::parseScript("", "s").script.closeAt, 1'000'000);
  EXPECT_EQ(session::parseScript("10 1 1 1\n40 close\n", "s").script.closeAt, 40'000);
  // The last line needs no newline, which matters for a script whose final line was left
  // unterminated.
  EXPECT_EQ(session::parseScript("10 1 1 1\n40.25 close", "s").script.closeAt, 40'250);
}

TEST(Script, TimesCarryUpToThreeDecimalsExactly) {
  struct Case {
    const char* word;
    runtime::Micros at;
  } cases[] = {{"0", 0},          {"1234", 1'234'000}, {"1234.5", 1'234'500}, {"1234.125", 1'234'125},
               {"0.001", 1},       {"007.050", 7'050}, {"43200000", 43'200'000'000}};
  for (const auto& c : cases) {
    const auto parsed = session::parseScript(std::string(c.word) + " 1 2 0\n", "s");
    ASSERT_EQ(parsed.error, "") << c.word;
    EXPECT_EQ(parsed.script.steps.at(0).at, c.at) << c.word;
  }
}

TEST(Script, WrittenLinesReadBackTheSame) {
  struct Case {
    runtime::Micros at;
    const char* text;
  } cases[] = {{0, "0"}, {1'234'000, "1234"}, {1'234'500, "1234.5"}, {1'234'125, "1234.125"}, {1, "0.001"},
               {10'010, "10.01"}};
  for (const auto& c : cases) {
    EXPECT_EQ(session::formatScriptTime(c.at), c.text);
    const session::ScriptStep step{c.at, {-32768, 32767, 3}};
    const std::string line = session::formatScriptLine(step);
    EXPECT_EQ(line, std::string(c.text) + " -32768 32767 3");
    const auto parsed = session::parseScript(line + '\n' + session::formatScriptClose(c.at + 125), "s");
    ASSERT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.script.steps.at(0).at, c.at);
    EXPECT_EQ(parsed.script.steps[0].pointer.x, -32768);
    EXPECT_EQ(parsed.script.closeAt, c.at + 125);
  }
  // A run that went on past 12 hours closes at them, so that its recording still reads.
  EXPECT_EQ(session::formatScriptClose(13 * 3'600'000'000LL), "43200000 close");
}

TEST(Script, MistakesNameTheLine) {
  const std::string longWord(300, '7');
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"100 1 2\n", "s:1: expected 'MS X Y BUTTONS' or 'MS close'"},
      {"1 1 1 1\nx 1 2 0\n", "s:2: time 'x' is not a number of ms from 0 (at most three decimals)"},
      {"-5 1 2 0\n", "s:1: time '-5' is not a number of ms from 0 (at most three decimals)"},
      {"1.2345 1 2 0\n", "s:1: time '1.2345' is not a number of ms from 0 (at most three decimals)"},
      {"1. 1 2 0\n", "s:1: time '1.' is not a number of ms from 0 (at most three decimals)"},
      {".5 1 2 0\n", "s:1: time '.5' is not a number of ms from 0 (at most three decimals)"},
      // Past 12 hours, longer than any lesson: refused before it costs a day of replay.
      {"43200000.001 1 2 0\n", "s:1: time '43200000.001' is past 43200000 ms (12 hours), longer than any lesson: not a recording"},
      {"0 100 100 0\n2147483647 close\n", "s:2: time '2147483647' is past 43200000 ms (12 hours), longer than any lesson: not a recording"},
      {"99999999999999999999 1 2 0\n", "s:1: time '99999999999999999999' is past 43200000 ms (12 hours), longer than any lesson: not a recording"},
      {"200.5 1 1 1\n\n# back in time\n200.25 1 1 0\n", "s:4: time 200.25 is before 200.5"},
      {"1 1 1 4\n", "s:1: BUTTONS must be 0 to 3 (1: button 0, 2: button 1)"},
      {"1 1 1 1 1\n", "s:1: expected 'MS X Y BUTTONS' or 'MS close'"},
      {"5 close\n6 1 1 0\n", "s:2: nothing may follow 'close'"},
      {"5 shut\n", "s:1: expected 'MS X Y BUTTONS' or 'MS close'"},
      // Long words are quoted cut short, control bytes escaped, no UTF-8
      // character cut in half.
      {longWord + " 1 2 0\n", "s:1: time '77777777777777777777777777777777...' is not a number of ms from 0 (at most three decimals)"},
      {"1 " + longWord + " 2 0\n", "s:1: pointer coordinates must be whole numbers from -32768 to 32767"},
      {"0 1 1 0\n\x1b[2J 1 2 0\n", "s:2: time '\\x1b[2J' is not a number of ms from 0 (at most three decimals)"},
      {"0 1 1 0\n\xc2\x9b" "2J\xff 1 2 0\n", "s:2: time '\\xc2\\x9b2J\\xff' is not a number of ms from 0 (at most three decimals)"},
      {"0 1 1 0\n" + std::string(31, 'a') + "\xe7\x82\xb9\xe7\x82\xb9 1 2 0\n",
       "s:2: time 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' is not a number of ms from 0 (at most three decimals)"},
      // A line longer than any good one is a fault, comment or not.
      {"1 1 1 0\n# " + std::string(510, '-') + "\n2 1 1 0\n" + std::string(513, '8'),
       "s:4: the line goes on past 512 bytes; a script has one short line per change of the pointer"},
      // A first line that no script or recording starts with: not one at all.
      {"# " + std::string(511, '-') + "\n", "s: not a recording file"},
      {"\xff\xd8\xff\xe0\x00\x10JFIF\n\xff\xdb", "s: not a recording file"},
      {"\xef\xbb\xbf宿題 教科書 12 ページ\n", "s: not a recording file"},
      {"\n\nx 1 2 0\n", "s:3: time 'x' is not a number of ms from 0 (at most three decimals)"},
      // A byte order mark counts only at the very start.
      {"1 1 1 0\n\xef\xbb\xbf" "2 1 1 0\n", "s:2: time '\xef\xbb\xbf" "2' is not a number of ms from 0 (at most three decimals)"},
  };
  for (const auto& c : cases) EXPECT_EQ(session::parseScript(c.text, "s").error, c.error) << c.text.substr(0, 40);
}

// The script's name starts every message, and may hold any bytes a file name can.
TEST(Script, TheNameInAMessageIsEscapedToo) {
  EXPECT_EQ(session::parseScript("x\n", "dir/\x1b]0;owned\x07.txt").error,
            "dir/\\x1b]0;owned\\x07.txt: not a recording file");
}

// Hands the script over a few bytes at a time, as a pipe may, and then fails
// if asked to.
class Trickle : public session::ScriptSource {
 public:
  Trickle(std::string text, bool failAtEnd) : text_(std::move(text)), failAtEnd_(failAtEnd) {}
  long read(char* into, std::size_t size) override {
    // Follows the source's convention: a positive count of bytes, 0 at the end, -1 on failure. The
    // failure comes only after all the text has been handed over.
    if (pos_ == text_.size()) return failAtEnd_ ? -1 : 0;
    // At most two bytes a call, and never more than the caller has room for. The three-byte order
    // mark therefore arrives split, and the reader has to join the pieces before judging it.
    const std::size_t n = std::min({size, text_.size() - pos_, std::size_t(2)});
    text_.copy(into, n, pos_);
    pos_ += n;
    return long(n);
  }
  std::string error() const override { return "cannot read the script s: Input/output error"; }

 private:
  std::string text_;
  std::size_t pos_ = 0;
  bool failAtEnd_;
};

TEST(Script, StreamsAByteOrderMarkAndLinesInPiecesAndStopsAtAReadError) {
  Trickle good("\xef\xbb\xbf" "10 1 2 1\n20.5 3 4 0\n# end\n30 close\n", false);
  session::ScriptReader reader(good, "s");
  std::vector<runtime::Micros> times;
  while (auto step = reader.readStep()) times.push_back(step->at);
  // readStep returns nothing both at the close and after a fault, so the error has to be checked
  // to tell a finished script from a broken one.
  EXPECT_EQ(reader.error(), "");
  EXPECT_EQ(times, (std::vector<runtime::Micros>{10'000, 20'500}));
  EXPECT_EQ(reader.closeAt(), 30'000);

  // The second line looks complete but has no newline before the read fails. It may have been cut
  // short, so it must not be delivered as a step, unlike an unterminated line at a normal end.
  Trickle failing("10 1 2 1\n20 3 4 0", true);
  session::ScriptReader broken(failing, "s");
  EXPECT_TRUE(broken.readStep());
  EXPECT_FALSE(broken.readStep());
  // The source's own message comes through unchanged, without the script name and line number that
  // a parsing mistake gets.
  EXPECT_EQ(broken.error(), "cannot read the script s: Input/output error");
}

}  // namespace
