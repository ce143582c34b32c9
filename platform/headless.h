#pragma once
// The headless player: the lesson with no window, on the lesson clock alone,
// fed by a script. A minute of lesson runs in a fraction of a second, and a
// run is the same on every machine.
#include "platform/script.h"
#include "runtime/platform.h"

namespace platform {

class HeadlessPlayer : public runtime::Platform {
 public:
  explicit HeadlessPlayer(Script script) : script_(std::move(script)) {}

  bool sync(runtime::Micros now, const runtime::Screen&, runtime::Pointer& pointer) override {
    while (next_ < script_.steps.size() && script_.steps[next_].at <= now)
      pointer.push(script_.steps[next_++].pointer);
    return now < script_.closeAt;
  }
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

 private:
  Script script_;
  std::size_t next_ = 0;
};

}  // namespace platform
