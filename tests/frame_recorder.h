#pragma once
// A platform that keeps every frame a window would present: the screen at
// each sync where it is finished and changed since the last kept frame, with
// the lesson clock at that sync. Pointer input comes from a script, as in
// the headless player.
#include <memory>
#include <string>
#include <vector>

#include "session/headless_player.h"
#include "runtime/platform.h"

namespace testing_support {

struct Frame {
  runtime::Micros at;
  std::shared_ptr<const runtime::Screen> screen;
};

class FrameRecorder final : public runtime::Platform {
 public:
  explicit FrameRecorder(const std::string& script)
      : player_(std::make_unique<session::TextSource>(script), "test") {}

  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override {
    if (screen.finished() && (frames.empty() || screen.generation() != lastGeneration_)) {
      frames.push_back({now, std::make_shared<runtime::Screen>(screen)});
      lastGeneration_ = screen.generation();
    }
    return player_.sync(now, screen, pointer);
  }
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

  std::vector<Frame> frames;

 private:
  session::HeadlessPlayer player_;
  std::uint64_t lastGeneration_ = 0;
};

}  // namespace testing_support
