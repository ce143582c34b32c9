// The runtime's own rules: stored reals, 16-bit integers, the data list and
// the pointer that loses no click.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/data_list.h"
#include "runtime/errors.h"
#include "runtime/pointer.h"
#include "runtime/real.h"

namespace {

using runtime::Button;
using runtime::Int16;
using runtime::Real;
using runtime::RuntimeError;
using runtime::Wide;

// Pointer states' button bits.
constexpr std::uint8_t kBit0 = runtime::bitOf(Button::k0), kBit1 = runtime::bitOf(Button::k1), kBoth = kBit0 | kBit1;

TEST(Real, StoresTheFullPrecisionResultRoundedToSingle) {
  const Real third = Wide(1) / 3;
  EXPECT_EQ(Wide(third), Wide(0.3333333432674407958984375L));  // the float nearest 1/3
  const Real y = Wide(311) / Wide(1.09f);
  EXPECT_EQ(float(Wide(y)), 285.3211f);
}

TEST(Real, AResultThatIsNotFiniteInSingleIsAnError) {
  for (Wide bad : {std::numeric_limits<Wide>::infinity(), std::numeric_limits<Wide>::quiet_NaN(), Wide(1e39)})
    EXPECT_THROW(Real{bad}, RuntimeError) << double(bad);
}

TEST(Int16, RoundsToNearestWithTiesToEvenAndRejectsOverflow) {
  struct Case {
    Wide in;
    int out;
  } cases[] = {{2.5, 2},         {3.5, 4},         {-0.5, 0},        {-1.5, -2},
               {-2.5, -2},       {6.49, 6},        {-6.51, -7},      {32767.4, 32767},
               {-32768, -32768}, {-32768.5, -32768}, {0.5L + 0x1p-60L, 1}, {-4.5L - 0x1p-59L, -5}};
  for (const auto& c : cases) EXPECT_EQ(std::int16_t(Int16(c.in)), c.out) << double(c.in);
  EXPECT_THROW(Int16(Wide(32767.5)), RuntimeError);
  EXPECT_THROW(Int16(Wide(-40000)), RuntimeError);
  EXPECT_THROW(Int16(Wide(1e30)), RuntimeError);
  EXPECT_THROW(Int16{std::numeric_limits<Wide>::quiet_NaN()}, RuntimeError);
  // Whole numbers take no rounding, and overflow all the same.
  EXPECT_EQ(std::int16_t(Int16(32767)), 32767);
  EXPECT_EQ(std::int16_t(Int16(-32768)), -32768);
  EXPECT_THROW(Int16(40000), RuntimeError);
  EXPECT_THROW(Int16(-32769), RuntimeError);
}

TEST(DataList, BareAndQuotedItemsAndTheEnd) {
  runtime::DataList list;
  list.restore(R"(点のみ,a b,"  消去",,"x")");
  const auto here = std::source_location::current();
  EXPECT_EQ(list.read(here), "点のみ");
  EXPECT_EQ(list.read(here), "a b");
  EXPECT_EQ(list.read(here), "  消去");
  EXPECT_EQ(list.read(here), "");
  EXPECT_EQ(list.read(here), "x");
  EXPECT_THROW(list.read(here), RuntimeError);
  runtime::DataList never;
  EXPECT_THROW(never.read(here), RuntimeError);
}

TEST(Pointer, AScreenPixelInThePointersUnits) {
  struct Case {
    int x, y;
    std::int16_t rawX, rawY;
  } cases[] = {{0, 0, 0, 0}, {300, 285, 300, 311}, {100, 100, 100, 109}, {639, 399, 639, 435},
               {-20, -3, 0, 0}, {900, 1000, 639, 435}};
  for (const auto& c : cases) {
    const runtime::PointerState p = runtime::pointerAtPixel(c.x, c.y, kBit1);
    EXPECT_EQ(p.x, c.rawX) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.rawY) << c.x << "," << c.y;
    EXPECT_EQ(p.buttons, kBit1);
  }
}

TEST(Pointer, AQuickClickIsHeldUntilSeenAndKeepsItsPlace) {
  runtime::Pointer p;
  p.setTime(100'000);
  p.push({100, 300, kBit0});
  p.push({100, 300, 0});
  p.push({500, 30, 0});
  // Nothing read it while the lesson paused.
  p.setTime(350'000);
  EXPECT_EQ(p.readY(), 300);
  EXPECT_TRUE(p.readButton(Button::k0));
  EXPECT_EQ(p.readX(), 100);
  p.setTime(350'000 + runtime::kMinimumHold - 1);
  EXPECT_TRUE(p.readButton(Button::k0));
  p.setTime(350'000 + runtime::kMinimumHold);
  EXPECT_FALSE(p.readButton(Button::k0));
  EXPECT_EQ(p.readX(), 500);
}

TEST(Pointer, AnUnreadButtonHoldsUpNothingAndIsDroppedInTime) {
  runtime::Pointer p;
  p.push({300, 400, kBit1});
  p.push({300, 400, 0});
  p.setTime(runtime::kUnseenLatchLife);
  EXPECT_FALSE(p.readButton(Button::k1));

  p.push({300, 400, kBit1});
  p.push({300, 400, 0});
  p.push({420, 5, kBit0});
  p.push({420, 5, 0});
  p.setTime(runtime::kUnseenLatchLife + runtime::kPressAfterJump);
  EXPECT_TRUE(p.readButton(Button::k0));
  EXPECT_EQ(p.readX(), 420);
}

TEST(Pointer, APressWithAJumpShowsAfterTheMoveAndAPressAtRestAtOnce) {
  runtime::Pointer p;
  p.push({600, 300, 0});
  p.setTime(100'000);
  EXPECT_EQ(p.readY(), 300);
  p.push({312, 10, kBit0});
  EXPECT_EQ(p.readY(), 10);
  EXPECT_FALSE(p.readButton(Button::k0));
  p.setTime(100'000 + runtime::kPressAfterJump - 1);
  EXPECT_FALSE(p.readButton(Button::k0));
  p.setTime(100'000 + runtime::kPressAfterJump);
  EXPECT_TRUE(p.readButton(Button::k0));
  EXPECT_EQ(p.readX(), 312);

  // A move, then a press where the pointer rests: not delayed. The window
  // reports a jump and a press as two events at the same moment.
  p.push({312, 10, 0});
  p.setTime(200'000);
  p.push({100, 300, 0});
  EXPECT_FALSE(p.readButton(Button::k0));  // the click is over
  EXPECT_EQ(p.readY(), 300);
  p.setTime(200'000 + runtime::kPressAfterJump);
  p.push({100, 300, kBit1});
  EXPECT_TRUE(p.readButton(Button::k1));
  EXPECT_EQ(p.readY(), 300);
  p.push({100, 300, 0});
  p.setTime(200'000 + runtime::kPressAfterJump + runtime::kMinimumHold);
  EXPECT_FALSE(p.readButton(Button::k1));  // that click is over
  EXPECT_EQ(p.readY(), 300);
  p.push({200, 300, 0});
  p.push({200, 300, kBit1});
  EXPECT_FALSE(p.readButton(Button::k1));

  // A jump during a pause, when the lesson is not reading the pointer, is
  // no half-seen jump: the press shows at once.
  p.push({200, 300, 0});
  p.setTime(500'000);
  p.push({50, 200, kBit0});
  EXPECT_TRUE(p.readButton(Button::k0));
}

TEST(Pointer, OnlyAButtonReadEndsAClicksHold) {
  runtime::Pointer p;
  p.push({70, 10, kBit0});
  p.push({70, 10, 0});
  EXPECT_TRUE(p.readButton(Button::k0));
  p.setTime(10'000);
  p.push({450, 300, 0});
  // Past the hold, x and y still give the click's place, as they did all
  // through the pass: a loop over the items reading x sees one place.
  p.setTime(runtime::kMinimumHold + 5'000);
  EXPECT_EQ(p.readX(), 70);
  EXPECT_EQ(p.readY(), 10);
  EXPECT_FALSE(p.readButton(Button::k0));
  EXPECT_EQ(p.readX(), 450);
}

TEST(Pointer, ANewClickWaitsForTheSeenClicksHoldToEnd) {
  runtime::Pointer p;
  // A quick click right of the menu bar, seen by the menu test's read.
  p.push({587, 0, kBit0});
  p.push({587, 0, 0});
  EXPECT_TRUE(p.readButton(Button::k0));
  // A quick click on the canvas while that pass still reads x.
  p.setTime(5'000);
  p.push({34, 63, 0});
  p.push({34, 63, kBit0});
  p.push({34, 63, 0});
  EXPECT_EQ(p.lastPushed().x, 34);
  for (int read = 0; read < 20; ++read) EXPECT_EQ(p.readX(), 587);
  p.setTime(runtime::kMinimumHold);
  EXPECT_EQ(p.readX(), 587);
  // The read that ends the first click's hold lets the second one in: the
  // pointer moves first, and the press shows after the jump.
  EXPECT_FALSE(p.readButton(Button::k0));
  EXPECT_EQ(p.readY(), 63);
  p.setTime(runtime::kMinimumHold + runtime::kPressAfterJump);
  EXPECT_TRUE(p.readButton(Button::k0));
  EXPECT_EQ(p.readX(), 34);
}

TEST(Pointer, AButtonFoundDownSpendsTheOtherButtonsUnseenPress) {
  runtime::Pointer p;
  p.push({250, 272, kBoth});
  EXPECT_TRUE(p.readButton(Button::k0));
  p.push({250, 272, 0});
  p.setTime(runtime::kMinimumHold);
  EXPECT_FALSE(p.readButton(Button::k0));
  EXPECT_FALSE(p.readButton(Button::k1));
  // Still held, the other button reads as held; it is only not kept.
  p.push({250, 272, kBoth});
  EXPECT_TRUE(p.readButton(Button::k0));
  EXPECT_TRUE(p.readButton(Button::k1));
}

TEST(Pointer, AHeldButtonFollowsThePointerAndReleasesAtOnceWhenSeen) {
  runtime::Pointer p;
  p.push({10, 40, kBit1});
  EXPECT_TRUE(p.readButton(Button::k1));
  EXPECT_FALSE(p.readButton(Button::k0));
  p.setTime(100'000);
  p.push({20, 50, kBit1});
  EXPECT_EQ(p.readX(), 20);
  p.push({20, 50, 0});
  EXPECT_EQ(p.readY(), 50);  // where it was last held, not where it was pressed
  EXPECT_FALSE(p.readButton(Button::k1));
}

}  // namespace
