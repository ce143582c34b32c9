#pragma once
// Ties the lesson clock to real time for a platform that shows the lesson to
// a person: the lesson clock runs ahead between event checks, and the
// platform lets real time catch up (sleeping, or yielding to the browser)
// once it is far enough ahead.
#include "runtime/clock.h"

namespace session {

class Pacer {
 public:
  // `realNow` reads the platform's monotonic clock in microseconds.
  explicit Pacer(runtime::Micros (*realNow)()) : realNow_(realNow) {}

  // How far the lesson clock `now` runs ahead of real time (negative:
  // behind). The first call ties the two clocks together. A lag longer than
  // kMaxLag (a busy machine, a blocking message box, a tab in the background)
  // is forgiven rather than caught up, or the pauses after it would pass in
  // no time.
  runtime::Micros ahead(runtime::Micros now) {
    if (!started_) {
      started_ = true;
      offset_ = realNow_() - now;
    }
    const runtime::Micros lead = now + offset_ - realNow_();
    if (lead >= -kMaxLag) return lead;
    offset_ -= lead;
    return 0;
  }

  // How far lesson time `t` lies ahead of real time, as the clocks are tied
  // now.
  runtime::Micros leadOf(runtime::Micros t) const { return t + offset_ - realNow_(); }

  // Forgives the lesson clock's lead at `now`: from here on, `now` is in
  // step with real time.
  void catchUp(runtime::Micros now) { offset_ = realNow_() - now; }

 private:
  static constexpr runtime::Micros kMaxLag = 50'000;
  runtime::Micros (*realNow_)();
  bool started_ = false;
  runtime::Micros offset_ = 0;  // real time minus lesson time, while in step
};

}  // namespace session
