// The keyboard as a pointer: what each key does to the lesson's pointer.
#include <gtest/gtest.h>

#include <vector>

#include "session/key_pointer.h"

namespace {

using session::Key;
using session::KeyEvent;
using session::KeyPointer;
using runtime::PointerState;

constexpr session::MenuCells kMenu{48, 10, 0, 20};

// States as "x,y,buttons" (y in the lesson's raw units), to compare at a glance.
std::vector<std::string> text(const std::vector<PointerState>& states) {
  std::vector<std::string> out;
  for (const auto& s : states) out.push_back(std::to_string(s.x) + ',' + std::to_string(s.y) + ',' + std::to_string(s.buttons));
  return out;
}

TEST(KeyPointer, ArrowsMoveFromTheMouseByOneOrTenAndStopAtTheEdges) {
  struct Case {
    int fromX, fromY;
    KeyEvent event;
    const char* state;
  } cases[] = {
      {100, 100, {Key::kLeft}, "99,109,0"},
      {100, 100, {Key::kRight, true, false, true}, "110,109,0"},
      {100, 100, {Key::kUp, true, true, false}, "100,108,0"},  // a repeat moves on
      {100, 100, {Key::kDown, true, false, true}, "100,120,0"},
      {3, 395, {Key::kLeft, true, false, true}, "0,431,0"},
      {3, 395, {Key::kDown, true, false, true}, "3,435,0"},  // row 399
      {-40, 500, {Key::kRight}, "1,435,0"},                  // from a border click, clamped
  };
  for (const auto& c : cases) {
    KeyPointer keys(kMenu);
    keys.handleMouse(c.fromX, c.fromY, 0);
    EXPECT_EQ(text(keys.handleKey(c.event, 0)), std::vector<std::string>{c.state}) << c.fromX << ',' << c.fromY;
    EXPECT_TRUE(keys.handleKey({c.event.key, false}, 0).empty());  // releasing an arrow does nothing
  }
  // Before the mouse has moved, from the middle of the canvas.
  EXPECT_EQ(text(KeyPointer(kMenu).handleKey({Key::kRight}, 0)), std::vector<std::string>{"321,218,0"});
}

TEST(KeyPointer, ButtonKeysHoldTheirButtonWhileDownAndRepeatIsNoNewPress) {
  KeyPointer keys(kMenu);
  keys.handleMouse(10, 100, 0);
  EXPECT_EQ(text(keys.handleKey({Key::kSpace}, 0)), std::vector<std::string>{"10,109,1"});
  EXPECT_TRUE(keys.handleKey({Key::kSpace, true, true}, 0).empty());
  EXPECT_TRUE(keys.handleKey({Key::kEnter}, 0).empty());  // both keys of button 0 down
  EXPECT_EQ(text(keys.handleKey({Key::kRight}, 0)), std::vector<std::string>{"11,109,1"});  // a drag
  EXPECT_TRUE(keys.handleKey({Key::kSpace, false}, 0).empty());  // Enter still holds it
  EXPECT_EQ(text(keys.handleKey({Key::kEnter, false}, 0)), std::vector<std::string>{"11,109,0"});
  EXPECT_EQ(text(keys.handleKey({Key::kDelete}, 0)), std::vector<std::string>{"11,109,2"});
  // The mouse's own buttons and the keys' add up.
  EXPECT_EQ(text({keys.handleMouse(20, 100, runtime::bitOf(runtime::Button::k0))}), std::vector<std::string>{"20,109,3"});
  EXPECT_EQ(text({keys.handleMouse(20, 100, 0)}), std::vector<std::string>{"20,109,2"});
  EXPECT_EQ(text(keys.handleKey({Key::kDelete, false}, 0)), std::vector<std::string>{"20,109,0"});
  EXPECT_EQ(text(keys.handleKey({Key::kBackspace}, 0)), std::vector<std::string>{"20,109,2"});
}

// A digit moves to the middle of its cell, presses and releases there once
// the lesson has had time to see the move, and goes back.
TEST(KeyPointer, DigitsClickTheirMenuItem) {
  struct Case {
    Key key;
    int cellX;
  } cases[] = {{Key::kDigit1, 24}, {Key::kDigit5, 216}, {Key::kDigit9, 408}, {Key::kDigit0, 456}};
  for (const auto& c : cases) {
    KeyPointer keys(kMenu);
    keys.handleMouse(300, 200, 0);
    const std::string cell = std::to_string(c.cellX) + ",11,";
    EXPECT_EQ(text(keys.handleKey({c.key}, 1000)), std::vector<std::string>{cell + "0"});
    EXPECT_TRUE(keys.takeDue(10'875).empty());
    // Keys during the click wait for it.
    EXPECT_TRUE(keys.handleKey({Key::kLeft}, 5000).empty());
    EXPECT_EQ(text(keys.takeDue(11'000)), (std::vector<std::string>{cell + "1", cell + "0", "300,218,0", "299,218,0"}));
    EXPECT_EQ(keys.x(), 299);
    EXPECT_TRUE(keys.takeDue(50'000).empty());
  }
  KeyPointer keys(kMenu);
  EXPECT_TRUE(keys.handleKey({Key::kDigit1, true, true}, 0).empty());  // key repeat
  keys.handleKey({Key::kSpace}, 0);
  EXPECT_TRUE(keys.handleKey({Key::kDigit2}, 0).empty());  // button 0 is held already
  KeyPointer fewCells({48, 3, 0, 20});
  EXPECT_TRUE(fewCells.handleKey({Key::kDigit4}, 0).empty());
}

}  // namespace
