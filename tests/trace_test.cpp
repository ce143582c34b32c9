// The trace's line format.
#include <gtest/gtest.h>

#include <sstream>

#include "app/files/trace.h"
#include "runtime/real.h"

namespace {

// The clock is cut, not rounded, to whole milliseconds: 12,999 microseconds reads 12. A Text is
// quoted and a Word is bare, and an empty Word leaves not even its separating space.
TEST(Trace, RealsInTheShortestFormThatReadsBack) {
  std::ostringstream out;
  app::Trace trace(out);
  const runtime::Argument circle[] = {400.0f, float(runtime::Wide(311) / runtime::Wide(1.09f)), -0.5f, 7, 1};
  const runtime::Argument line[] = {1e30f, 0.1f, runtime::Text{"Ａ"}, runtime::Word{"rel"}, runtime::Word{""}};
  trace.record(12'999, "PsCIRCLE", circle);
  trace.record(13'000, "PsLINE", line);
  EXPECT_EQ(out.str(),
            "12 PsCIRCLE 400 285.3211 -0.5 7 1\n"
            "13 PsLINE 1e+30 0.1 \"Ａ\" rel\n");
}

// Fixed notation wins unless the exponent form is shorter: 100000 takes six characters against
// five for 1e+05, while 10000 ties with 1e+04 and stays fixed. Negative zero keeps its sign.
TEST(Trace, WholeRealsReadAsTheShortestFormDoes) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{300, "300"}, {-9999, "-9999"}, {0, "0"}, {-0.0f, "-0"}, {9999.5f, "9999.5"},
               {10000, "10000"}, {100000, "1e+05"}, {-1000, "-1000"}, {16777216, "16777216"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    app::Trace trace(out);
    const runtime::Argument argument[] = {c.value};
    trace.record(0, "PsWAIT", argument);
    EXPECT_EQ(out.str(), std::string("0 PsWAIT ") + c.text + "\n");
  }
}

}  // namespace
