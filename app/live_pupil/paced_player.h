#pragma once
// The headless player at a pupil's pace: the lesson clock tied to real time
// once at the start, as in the window, so a script's lines come when a pupil
// would have made them. Its waits run the link's loop. While the teacher has
// the class paused the lesson stands still and takes no input; it is tied to
// real time anew when the class resumes. The teacher's end, the server's
// refusal, or its certificate not trusted, ends the run.
#include "app/live_pupil/live_link.h"
#include "runtime/platform.h"
#include "session/headless_player.h"

namespace app {

class PacedPlayer final : public runtime::Platform {
 public:
  PacedPlayer(session::HeadlessPlayer& player, LiveLink& link) : player_(player), link_(link) {}

  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

 private:
  session::HeadlessPlayer& player_;
  LiveLink& link_;
  bool tied_ = false;
  runtime::Micros tiedLesson_ = 0;
  LiveLink::Clock::time_point tiedReal_;
  LiveLink::Clock::time_point polledAt_;
};

}  // namespace app
