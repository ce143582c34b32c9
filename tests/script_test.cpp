// The headless player's script: what it accepts and how it says what is wrong.
#include <gtest/gtest.h>

#include "platform/script.h"

namespace {

TEST(Script, StepsCommentsAndTheDefaultClose) {
  const auto parsed = platform::parseScript("# a click\n\n100 300 311 1  # press\n100 300 311 0\n250 -5 40000 3\n",
                                            "s");
  EXPECT_EQ(parsed.error, "s:5: pointer coordinates must be whole numbers from -32768 to 32767");

  const auto good = platform::parseScript("  100 300 311 1\n100 -3 -7 0\n2500\t1 2 2\r\n", "s");
  ASSERT_EQ(good.error, "");
  ASSERT_EQ(good.script.steps.size(), 3u);
  EXPECT_EQ(good.script.steps[1].at, 100'000);
  EXPECT_EQ(good.script.steps[1].pointer.x, -3);
  EXPECT_EQ(good.script.steps[1].pointer.y, -7);
  EXPECT_EQ(good.script.steps[2].pointer.buttons, 2);
  EXPECT_EQ(good.script.closeAt, 3'500'000);
  EXPECT_EQ(platform::parseScript("", "s").script.closeAt, 1'000'000);
  EXPECT_EQ(platform::parseScript("10 1 1 1\n40 close\n", "s").script.closeAt, 40'000);
}

TEST(Script, MistakesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"100 1 2\n", "s:1: expected 'MS X Y BUTTONS' or 'MS close'"},
      {"1 1 1 1\nx 1 2 0\n", "s:2: time 'x' is not a whole number of ms from 0"},
      {"-5 1 2 0\n", "s:1: time '-5' is not a whole number of ms from 0"},
      {"1.5 1 2 0\n", "s:1: time '1.5' is not a whole number of ms from 0"},
      {"200 1 1 1\n\n# back in time\n100 1 1 0\n", "s:4: time 100 is before 200"},
      {"1 1 1 4\n", "s:1: BUTTONS must be 0 to 3 (1: button 0, 2: button 1)"},
      {"1 1 1 1 1\n", "s:1: expected 'MS X Y BUTTONS' or 'MS close'"},
      {"5 close\n6 1 1 0\n", "s:2: nothing may follow 'close'"},
      {"5 shut\n", "s:1: expected 'MS X Y BUTTONS' or 'MS close'"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::parseScript(c.text, "s").error, c.error) << c.text;
}

}  // namespace
