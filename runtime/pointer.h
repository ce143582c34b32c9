#pragma once
// The pointer as the lesson polls it. Platforms push what happened; the lesson
// reads states. No click is lost: a press latches its button, so a press that
// is released before any read of the button saw it still reads as held, at
// the place where it was pressed, until a read has seen it and a short hold
// has passed. Only a read of a button ends the hold, never a read of x or y:
// the menu test reads x twice for each of the ten items, and a click that
// ended within that loop would choose the item under wherever the pointer
// went since. Each button latches on its own, so a click that the lesson does
// not look for (button 1 while vertex A moves) holds up nothing else.
//
// The lesson reads the pointer one value at a time (the probe routine tests
// y, then the button, then reads x and y), so a press that comes with a jump
// of the pointer would be seen half at the old place. The pointer therefore
// moves first: a press that comes with a jump while the lesson is reading the
// pointer shows only a few ms of lesson clock later.
//
// A new press while the lesson still sees an earlier click (a quick click on
// the menu, then one on the canvas, within one pass of the menu test) waits,
// with all that comes after it, until a read of a button has ended that
// click's hold: otherwise the twenty reads of x in that pass could see the
// click's place and then the new one, and pick an item under neither.
//
// A latch stands in for a press the lesson had no chance to see. Once a read
// finds a button down, the lesson acts on that button, so the other button's
// unseen press is not kept for later: both buttons pressed together place a
// probe point (button 0 is read first) and do not erase it after release.
#include <cstdint>
#include <deque>
#include <iterator>

#include "runtime/clock.h"

namespace runtime {

// The lesson names its buttons 0 (left) and 1 (right).
enum class Button : std::uint8_t { k0, k1 };
inline constexpr Button kButtons[] = {Button::k0, Button::k1};

// A button's bit in PointerState::buttons: 1 for button 0, 2 for button 1, as
// in a script's BUTTONS.
constexpr std::uint8_t bitOf(Button button) { return std::uint8_t(1u << static_cast<unsigned>(button)); }

struct PointerState {
  std::int16_t x = 0;        // world units
  std::int16_t y = 0;        // units of 1/1.09 world unit
  std::uint8_t buttons = 0;  // the bitOf() each button held
  bool operator==(const PointerState&) const = default;
};

// How long a seen quick click stays held: longer than a whole pass of the
// main loop without a pause (the menu test takes about 7 ms), so every read
// of that pass sees the same click.
inline constexpr Micros kMinimumHold = 30'000;
// A latched press that no read looks at (button 1 while A moves) is dropped
// after this. The lesson reads button 0 at least every 260 ms.
inline constexpr Micros kUnseenLatchLife = 300'000;
// How long after a jump of the pointer a press that came with it shows: more
// than the few reads between the probe routine's test of y and its read of
// the button, well under any click.
inline constexpr Micros kPressAfterJump = 5'000;
// Raised whenever a change to the rules above makes the lesson read other
// states from the same pushes: a recording names the rules it was made with.
inline constexpr int kPointerRulesRevision = 1;

// The pointer over screen pixel (x, y), as the lesson reads it: clamped to the
// screen (a click in a window's border counts at the edge), and y in units of
// 1/1.09, so that the lesson's division by 1.09 gives the row back.
PointerState pointerAtPixel(int x, int y, std::uint8_t buttons);

class InputRecorder;

class Pointer {
 public:
  // `recorder`, if set, hears every change pushed from then on.
  void record(InputRecorder* recorder) { recorder_ = recorder; }
  // The lesson clock; the runtime sets it before the platform pushes events.
  void setTime(Micros now) { now_ = now; }
  void push(PointerState next);

  // The lesson's reads, which change what later reads give: a read of x or y
  // notes that the lesson is reading the pointer (a press with a jump then
  // shows later); a read of a button ends the holds that are over, lets in
  // what waited for them, marks its button's click as seen and, when the
  // button is down, spends the other button's unseen press.
  std::int16_t readX();
  std::int16_t readY();
  bool readButton(Button button);
  // The state last pushed, as the platform reported it.
  const PointerState& lastPushed() const { return reported_; }

 private:
  struct Latch;

 public:
  // All that the reads depend on and change, taken at the top of a pass of
  // the lesson's loop, so that the runtime can tell a pass that changed
  // nothing here (runtime.h): equal marks but for the time of the last read
  // of x or y, which a pass that reads them moves on by its length.
  struct Mark;
  Mark mark() const;
  // Passes of `length` lesson time each that repeat the last one go on for
  // `passes` more: the last read of x or y moves with them if `positionRead`.
  // The time moves on at the next setTime().
  void passRepeatedTime(Micros passes, Micros length, bool positionRead);

 private:
  struct Latch {
    bool active = false;
    Micros visibleAt = 0;  // a press that came with a jump shows from then
    std::int16_t x = 0, y = 0;  // where the button was pressed, or last held
    Micros pressedAt = 0;
    std::uint64_t order = 0;  // presses in the order they came
    Micros seenAt = -1;  // when a read first saw it; negative: not yet
    bool seen() const { return seenAt >= 0; }
    bool operator==(const Latch&) const = default;
  };
  // Whether the reads give what they give now at every later time until the
  // next push: no state waits to be let in, no press is still to show, and
  // no latch can expire (each one active is held).
  bool settled() const;
  void apply(PointerState next);
  void expire();
  // Whether x and y still give a click that a read has seen.
  bool seenClickHolds() const;
  void applyDeferred();
  bool physicallyHeld(Button button) const { return state_.buttons & bitOf(button); }
  Latch& latchOf(Button button) { return latches_[static_cast<int>(button)]; }
  const Latch& latchOf(Button button) const { return latches_[static_cast<int>(button)]; }
  bool shown(Button button) const { return now_ >= latchOf(button).visibleAt; }
  // The latched click that stands in for the pointer: the latest one, while
  // no button is held.
  const Latch* pendingClick() const;

  PointerState state_;     // as the lesson's reads take it
  PointerState reported_;  // as last pushed
  // Pushed while a seen click holds; a run of moves with the same buttons
  // keeps only its last place, as no read comes between them.
  std::deque<PointerState> deferred_;
  Latch latches_[std::size(kButtons)];  // by Button
  Micros now_ = 0;
  std::uint64_t presses_ = 0;
  InputRecorder* recorder_ = nullptr;
  Micros movedAt_ = 0;
  Micros positionReadAt_ = -kPressAfterJump;  // the lesson's last read of x or y
};

struct Pointer::Mark {
  PointerState state, reported;
  Latch latches[std::size(kButtons)];
  std::uint64_t presses = 0;
  Micros movedAt = 0;
  Micros positionReadAt = 0;
  bool settled = false;
  // Whether a pass from `before` to this one, `length` long, left the
  // pointer as it found it, and so will every pass after it until a push.
  bool repeats(const Mark& before, Micros length) const;
};

}  // namespace runtime
