/*
 * Turns mouse and key input into pointer states on the lesson clock. Arrows and button keys act at
 * once, while a digit starts a click in two stages: the move is returned immediately, and
 * takeDue() delivers press and release once pressAt is reached. Keys arriving in between wait in a
 * queue, so their order holds; mouse input does not wait.
 */
#include "session/key_pointer.h"

#include <algorithm>

#include "runtime/screen.h"

namespace session {

namespace {


// Which of the button keys: a bit of KeyPointer::keysDown_, or 0.
std::uint8_t buttonKeyBit(Key key) {
  switch (key) {
    case Key::kSpace: return 1;
    case Key::kEnter: return 2;
    case Key::kBackspace: return 4;
    case Key::kDelete: return 8;
    default: return 0;
  }
}

}  // namespace

runtime::PointerState KeyPointer::handleMouse(int x, int y, std::uint8_t buttons) {
  x_ = std::clamp(x, 0, runtime::kScreenWidth - 1);
  y_ = std::clamp(y, 0, runtime::kScreenHeight - 1);
  mouseButtons_ = buttons;
  return state();
}

// Two keys share each button: bits 1 and 2 press button 0, bits 4 and 8 button 1.
std::uint8_t KeyPointer::keyButtons() const {
  std::uint8_t bits = 0;
  if (keysDown_ & 3) bits |= runtime::bitOf(runtime::Button::k0);
  if (keysDown_ & 12) bits |= runtime::bitOf(runtime::Button::k1);
  return bits;
}

std::vector<runtime::PointerState> KeyPointer::handleKey(const KeyEvent& event, runtime::Micros now) {
  if (click_) {
    waiting_.push_back(event);
    return {};
  }
  return apply(event, now);
}

std::vector<runtime::PointerState> KeyPointer::takeDue(runtime::Micros now) {
  if (!click_ || now < click_->pressAt) return {};
  runtime::PointerState pressed = click_->at;
  pressed.buttons |= runtime::bitOf(runtime::Button::k0);
  // Press, release, then the pointer's own state again: the click never changed x_ and y_, so this
  // brings the pointer back from the menu cell.
  std::vector<runtime::PointerState> states{pressed, click_->at, state()};
  click_.reset();
  // A queued digit may start another click; the keys behind it then stay queued until that one is
  // done.
  while (!waiting_.empty() && !click_) {
    const auto more = apply(waiting_.front(), now);
    waiting_.pop_front();
    states.insert(states.end(), more.begin(), more.end());
  }
  return states;
}

std::vector<runtime::PointerState> KeyPointer::apply(const KeyEvent& event, runtime::Micros now) {
  if (const std::uint8_t bit = buttonKeyBit(event.key)) {
    const std::uint8_t before = buttons();
    // With Space and Enter both down (3), releasing Space leaves 2, so button 0 stays held.
    keysDown_ = event.down ? keysDown_ | bit : keysDown_ & ~bit;
    if (buttons() == before) return {};  // a repeat, or the other key of the pair
    return {state()};
  }
  if (!event.down) return {};
  const int step = event.shift ? kShiftStep : kStep;
  switch (event.key) {
    case Key::kLeft: x_ = std::max(0, x_ - step); return {state()};
    case Key::kRight: x_ = std::min(runtime::kScreenWidth - 1, x_ + step); return {state()};
    case Key::kUp: y_ = std::max(0, y_ - step); return {state()};
    case Key::kDown: y_ = std::min(runtime::kScreenHeight - 1, y_ + step); return {state()};
    case Key::kHome: return {};
    default: break;
  }
  // A digit: a quick click in the middle of its item's cell. Not while
  // button 0 is held (the click would end that press), and once per press.
  if (event.repeat || (buttons() & runtime::bitOf(runtime::Button::k0))) return {};
  // Digit 0 is item 10; the others rely on the digit keys being consecutive in Key.
  const int item = event.key == Key::kDigit0 ? 10 : static_cast<int>(event.key) - static_cast<int>(Key::kDigit1) + 1;
  if (item > menu_.count) return {};
  // With cells 64 wide, item 3 is clicked at x = 64 * 2 + 32 = 160.
  const int cellX = menu_.cellWidth * (item - 1) + menu_.cellWidth / 2;
  const int cellY = (menu_.top + menu_.bottom) / 2;
  click_ = Click{now + kPressAfterMove, runtime::pointerAtPixel(cellX, cellY, buttons())};
  return {click_->at};
}

}  // namespace session
