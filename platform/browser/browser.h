#pragma once
// The lesson in a web page, a backend of the live session: the page's clock
// and timers, the input its handlers queued, the canvas, the beep and the
// status line of `lessonPage` in web/page.js. At its start it hands the page
// what both halves must agree on (page_protocol.h).
#include <cstdint>
#include <memory>
#include <string_view>

#include "session/backend.h"

namespace platform {

class BrowserPage final : public session::Backend {
 public:
  BrowserPage();

  session::RealTime readClock() override;
  runtime::Micros refreshInterval() const override;
  void waitUntil(session::RealTime deadline, bool idle) override;
  void takeInput(std::vector<session::Input>& into) override;
  // Closing the tab ends the page, lesson and all.
  bool closeRequested() const override { return false; }
  bool present(const runtime::Screen& screen) override;
  void beep(session::LessonTime at) override;
  void showError(std::string_view message) override;
  void showReplayMark(const runtime::PointerState& mark) override;
  void showReplayStatus(const std::string& status) override;
  void showKeyPointer(int x, int y, std::uint8_t buttons) override;
  void noteLessonClock(session::LessonTime now) override;

  // Tells the page that the lesson ended normally, so it offers to start again.
  void showEnded();
  // Yields until the user asks for the lesson again.
  void waitForRestart();

 private:
  std::unique_ptr<std::uint8_t[]> frame_;  // RGBA, as the page takes it
};

}  // namespace platform
