#pragma once
// Ties the lesson clock to real time: lesson time `lesson` is due at real time
// `real`, and the lesson clock runs `speed` times as fast as real time from
// there (a replay at 2x or 4x; 1 for a live session, which is tied once and
// so keeps real time for as long as it runs). Queries and the one update are
// separate functions.
#include "session/time.h"

namespace session {

class Pacing {
 public:
  bool tied() const { return tied_; }
  // The real time at which lesson time `at` is due.
  RealTime dueAt(LessonTime at) const { return tie_.real + (at - tie_.lesson) / speed_; }
  // The lesson time due at real time `at`.
  LessonTime lessonAt(RealTime at) const { return tie_.lesson + (at - tie_.real) * speed_; }
  int speed() const { return speed_; }

  // From here on, `lesson` is due at `real`, and the lesson clock runs at `speed`.
  void tie(LessonTime lesson, RealTime real, int speed = 1) {
    tie_ = {lesson, real};
    speed_ = speed;
    tied_ = true;
  }

 private:
  struct Tie {
    LessonTime lesson;
    RealTime real;
  };
  Tie tie_;
  int speed_ = 1;
  bool tied_ = false;
};

}  // namespace session
