// What a message shows of bytes from outside: printable UTF-8 as it is, and
// everything that could steer a terminal, or is not UTF-8, as \xNN.
#include <gtest/gtest.h>

#include "session/message_escape.h"

namespace {

TEST(MessageEscape, KeepsPrintableUtf8AndEscapesEverythingElse) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"ASCII", "s.txt 12 ~", "s.txt 12 ~"},
      {"Japanese and an emoji", "山田 花子 \xf0\x9f\x98\x80", "山田 花子 \xf0\x9f\x98\x80"},
      {"a no-break space, the first printable past C1", "\xc2\xa0", "\xc2\xa0"},
      {"C0 controls", std::string("\x1b[2J\n\t\0", 7), "\\x1b[2J\\x0a\\x09\\x00"},
      {"DEL", "\x7f", "\\x7f"},
      {"C1 controls: CSI and the last one", "\xc2\x9b" "2J\xc2\x9f", "\\xc2\\x9b2J\\xc2\\x9f"},
      {"bytes that start no character", "\xff\x80", "\\xff\\x80"},
      {"a character cut short", "a\xe7\x82", "a\\xe7\\x82"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a backslash, so an escape cannot be faked", "a\\x1b", "a\\\\x1b"},
  };
  for (const auto& c : cases) EXPECT_EQ(session::escapedForMessage(c.bytes), c.shown) << c.what;
}

}  // namespace
