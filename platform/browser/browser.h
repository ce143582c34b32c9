#pragma once
// The lesson in a web page, a backend of the live session: the page's clock
// and timers, the input its handlers queued, the canvas, the beep and the
// status line of `lessonPage` in web/page.js. At its start it hands the page
// what both halves must agree on (page_protocol.h). It also hears what the
// user asks for next, while a run goes on or between runs: a run of the
// lesson, or a recording to play, which it judges before the run ends for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/browser/page_recording.h"
#include "session/backend.h"

namespace platform {

// What the user asked for: a recording to play, or (nothing) the lesson.
struct NextRun {
  std::optional<OfferedRecording> recording;
};

class BrowserPage final : public session::Backend {
 public:
  // `fingerprint`: this program's (a recording with another is refused).
  explicit BrowserPage(std::string fingerprint);

  session::RealTime readClock() override;
  runtime::Micros refreshInterval() const override;
  void waitUntil(session::RealTime deadline, bool idle) override;
  // Also takes what the user asked for.
  void takeInput(std::vector<session::Input>& into) override;
  // The user asked for another run, which ends this one. (Closing the tab
  // ends the page, lesson and all.)
  bool closeRequested() const override { return asked_.has_value(); }
  bool present(const runtime::Screen& screen) override;
  void beep(session::LessonTime at) override;
  void showError(std::string_view message) override;
  void showReplayMark(const runtime::PointerState& mark) override;
  void showReplayStatus(const std::string& status) override;
  void showReplayPosition(const session::ReplayPosition& position) override;
  void showKeyPointer(int x, int y, std::uint8_t buttons) override;
  void noteLessonClock(session::LessonTime now, bool quiet) override;

  // Tells the page that the lesson ended normally, so it offers to start again.
  void showEnded();
  // Tells the page which kind of run starts: its controls differ. A replay
  // plays the recording found good last.
  void startLesson();
  void startReplay();

  // What the user asked for during the run, which ended it; taken once.
  std::optional<NextRun> takeAsked();
  // Yields until the user asks for the lesson or offers a good recording.
  NextRun waitForNext();

 private:
  // Heeds a request of the page: a recording offered is judged now, and
  // refused on the page if it is not good.
  void answer(int request);

  std::string fingerprint_;
  std::unique_ptr<std::uint8_t[]> frame_;  // RGBA, as the page takes it
  std::optional<NextRun> asked_;
};

}  // namespace platform
