#pragma once
// The lesson in a web page: the canvas, the pointer and the beep of the page
// that web/page.js sets up around the compiled lesson. The lesson clock runs
// ahead of real time between event checks; sync() then yields to the browser
// (Asyncify) until real time has caught up, takes the pointer events the page
// queued meanwhile, and shows a changed, finished screen at most once per
// animation frame.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/key_pointer.h"
#include "platform/pacer.h"
#include "runtime/platform.h"

namespace platform {

class BrowserPage final : public runtime::Platform {
 public:
  // `menu`: where the digit keys click.
  explicit BrowserPage(MenuCells menu);
  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  void beep() override;
  void showError(std::string_view message) override;

  void showLastScreen(const runtime::Screen& screen) override;
  // Tells the page that the lesson ended normally, so it offers to start again.
  void showEnded();

 private:
  bool frameWaiting(const runtime::Screen& screen) const {
    return screen.finished() && screen.generation() != shownGeneration_;
  }
  void takePointerEvents(runtime::Pointer& pointer);
  // Pushes what the keys made and shows the keys' pointer on the page, which
  // cannot move the system cursor.
  void pushKeyStates(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer);
  void present(const runtime::Screen& screen);

  Pacer pacer_;
  KeyPointer keys_;
  runtime::Micros now_ = 0;
  std::uint64_t shownGeneration_ = 0;  // the canvas starts black, as the blank screen
  std::unique_ptr<std::uint8_t[]> frame_;  // RGBA, as the page takes it
};

}  // namespace platform
