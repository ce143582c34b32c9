#include "app/window_host.h"

#include "app/lesson_run.h"
#include "platform/sdl/sdl_window.h"

namespace app {

namespace {

class SdlWindowHost : public WindowHost {
 public:
  explicit SdlWindowHost(std::unique_ptr<platform::LessonWindow> window) : window_(std::move(window)) {}
  runtime::Platform& platform() override { return *window_; }
  void showUntilClosed(const runtime::Screen& screen) override { window_->showUntilClosed(screen); }

 private:
  std::unique_ptr<platform::LessonWindow> window_;
};

}  // namespace

std::unique_ptr<WindowHost> openWindowHost(const WindowChoice& choice, session::Replay* replay, std::string& error) {
  std::unique_ptr<platform::LessonWindow> window = platform::openWindow(
      {.scale = choice.scale, .fullscreen = choice.fullscreen, .visualBeep = choice.visualBeep, .menu = kLessonMenu,
       .replay = replay},
      error);
  return window ? std::make_unique<SdlWindowHost>(std::move(window)) : nullptr;
}

}  // namespace app
