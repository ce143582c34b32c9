#pragma once
// The keyboard as a pointer, the same in the window and on the page: the
// arrow keys move the pointer one screen pixel (one world unit), ten with
// Shift; Space or Enter hold button 0 and Backspace or Delete hold button 1
// for as long as the key is down; the digit keys 1 to 9 and 0 click menu
// items 1 to 10 (the pointer goes to the middle of the item's cell, button 0
// is pressed and released there a moment later, and the pointer goes back).
// The mouse moves the same pointer, so both can be used in turn.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "runtime/clock.h"
#include "runtime/pointer.h"
#include "runtime/screen.h"

namespace session {

// The keys the pointer listens to, as each platform names them to it.
enum class Key : std::uint8_t {
  kLeft, kRight, kUp, kDown,
  kSpace, kEnter, kBackspace, kDelete,
  kDigit1, kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7, kDigit8, kDigit9, kDigit0,
  kHome,  // only a replay listens to it
  kLast = kHome,
};

// An arrow moves the pointer this many screen pixels, or kShiftStep with Shift.
inline constexpr int kStep = 1;
inline constexpr int kShiftStep = 10;
// A digit's click: the pointer is moved to the cell first and pressed there
// only once the lesson has had time to read the move (a pass of its main loop
// takes under 2 ms), so a press never comes together with a jump.
inline constexpr runtime::Micros kPressAfterMove = 10'000;
// Raised whenever the keys come to make other pointer states than before.
inline constexpr int kKeyRulesRevision = 1;

struct KeyEvent {
  Key key;
  bool down = true;
  bool repeat = false;  // the system's key repeat while the key is held
  bool shift = false;
};

// Where the menu items lie on the screen: `count` cells of `cellWidth`
// pixels from the left edge, in the band from `top` to `bottom`.
struct MenuCells {
  int cellWidth;
  int count;
  int top;
  int bottom;
};

class KeyPointer {
 public:
  explicit KeyPointer(MenuCells menu) : menu_(menu) {}

  // The mouse is at screen pixel (x, y) (outside the screen in a window's
  // border) with `buttons` held: the state for the lesson's pointer.
  runtime::PointerState handleMouse(int x, int y, std::uint8_t buttons);
  // The states a key makes at lesson clock `now`, in order; none when it
  // changes nothing (yet).
  std::vector<runtime::PointerState> handleKey(const KeyEvent& event, runtime::Micros now);
  // Takes the states whose time has come by `now`: the rest of a digit's
  // click, and the keys that came while it went on.
  std::vector<runtime::PointerState> takeDue(runtime::Micros now);

  // The screen pixel the pointer is at, for a cursor or a mark to show (a
  // digit's click comes back here).
  int x() const { return x_; }
  int y() const { return y_; }
  std::uint8_t buttons() const { return mouseButtons_ | keyButtons(); }
  // A digit's click is under way: more states are due.
  bool clicking() const { return click_.has_value(); }

 private:
  std::uint8_t keyButtons() const;
  runtime::PointerState state() const { return runtime::pointerAtPixel(x_, y_, buttons()); }
  std::vector<runtime::PointerState> apply(const KeyEvent& event, runtime::Micros now);

  MenuCells menu_;
  struct Click {
    runtime::Micros pressAt;
    runtime::PointerState at;  // the middle of the cell
  };
  std::optional<Click> click_;
  std::deque<KeyEvent> waiting_;  // keys that came during a click
  // Clamped to the screen. The keys start from the middle of the canvas, not
  // from the menu in the corner, until the mouse says where it is.
  int x_ = runtime::kScreenWidth / 2, y_ = runtime::kScreenHeight / 2;
  std::uint8_t mouseButtons_ = 0;
  std::uint8_t keysDown_ = 0;  // bits: Space, Enter, Backspace, Delete
};

}  // namespace session
