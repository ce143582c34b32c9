/*
 * Turns the callbacks of one run into counts and least values in the PupilFacts it was given.
 * pointerPushed numbers the presses of button 0, and that number lets itemChosen and
 * distanceTested count once what repeats while a button is held. verticesAt sets the centre and
 * the home that probePlaced measures against, and probePlaced leaves behind the pixel that
 * distanceTested may mark as beeped.
 */
#include "app/class_report/facts_gathering.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/runtime.h"

namespace app {

// For (0,0), (4,0) and (0,2), d is 16 and the centre is (32/16, 16/16), that is (2,1). d is four
// times the signed area, so the order of the corners does not matter.
lesson::Point circumcentre(lesson::Point a, lesson::Point b, lesson::Point c) {
  const double ax = double(a.x), ay = double(a.y), bx = double(b.x), by = double(b.y), cx = double(c.x),
               cy = double(c.y);
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  return {(a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d, (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d};
}

void FactsGathering::pointerPushed(runtime::Micros, const runtime::PointerState& state) {
  const bool onCanvas = state.y >= lesson::kCanvasTop;
  // Only buttons down now and up before: going from 01 to 11 gives 10, and a move with a button
  // held gives 0.
  const std::uint8_t pressed = state.buttons & ~buttons_;
  buttons_ = state.buttons;
  if (pressed & runtime::bitOf(runtime::Button::k0)) {
    // A press above the canvas takes a number too, since itemChosen tells presses apart by it.
    ++pressSerial_;
    canvasPress_ = onCanvas;
    if (onCanvas) ++facts_.presses;
  }
  if ((pressed & runtime::bitOf(runtime::Button::k1)) && onCanvas) ++facts_.erases;
}

void FactsGathering::verticesAt(lesson::Point a, lesson::Point b, lesson::Point c) {
  if (!home_) home_ = a;
  awayFromHome_ = a.x != home_->x || a.y != home_->y;
  centre_ = circumcentre(a, b, c);
}

// The menu test chooses on every pass while the press is held: one choice.
void FactsGathering::itemChosen(int item) {
  // The same item under a new press is a new choice: item 5 in two presses is listed twice.
  if (item == 0 || (item == lastItem_ && pressSerial_ == lastItemPress_)) return;
  facts_.items.push_back(item);
  lastItem_ = item;
  lastItemPress_ = pressSerial_;
}

void FactsGathering::probePlaced(lesson::Point at) {
  const double x = double(at.x), y = double(at.y);
  const double distance = std::hypot(x - double(centre_.x), y - double(centre_.y));
  if (!facts_.closest || distance < *facts_.closest) facts_.closest = distance;
  // Forgotten first, so that a beep for a point elsewhere or off the screen cannot mark an earlier
  // point's pixel.
  lastProbe_.reset();
  // A held button marks its point again on every pass: one point.
  const bool again = lastMarked_ && lastMarked_->x == at.x && lastMarked_->y == at.y;
  lastMarked_ = at;
  if (awayFromHome_) {
    facts_.probesElsewhere += !again;
    return;
  }
  const int px = int(std::lround(x)), py = int(std::lround(y));
  if (px < 0 || px >= runtime::kScreenWidth || py < 0 || py >= runtime::kScreenHeight) return;
  lastProbe_ = std::size_t(py) * runtime::kScreenWidth + std::size_t(px);
  std::uint8_t& cell = facts_.probes[*lastProbe_];
  // The greater mark stays: probing a pixel that beeped leaves it kBeeped.
  cell = std::max(cell, kProbed);
}

// The test is made on the point just placed.
void FactsGathering::distanceTested(runtime::Wide spread, bool beeped) {
  if (!facts_.leastSpread || double(spread) < *facts_.leastSpread) facts_.leastSpread = double(spread);
  if (!beeped) return;
  if (!facts_.firstBeepS) facts_.firstBeepS = double(runtime::Runtime::current().now()) / 1e6;
  if (lastProbe_) facts_.probes[*lastProbe_] = kBeeped;
  // Several beeps during one press count as one beeping press.
  if (canvasPress_ && pressSerial_ != beepedPress_) {
    ++facts_.beepingPresses;
    beepedPress_ = pressSerial_;
  }
}

}  // namespace app
