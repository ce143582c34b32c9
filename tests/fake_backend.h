#pragma once
// A backend of the live session on a fake clock, for tests of its pacing:
// real time moves only while the session waits, to the wait's deadline or to
// the next scripted input, whichever is first. The lesson itself takes no
// real time at all, so every lag a test sees is the pacing's own.
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "session/backend.h"

namespace testing_support {

class FakeBackend final : public session::Backend {
 public:
  struct Wait {
    session::RealTime at;
    bool idle;
  };
  explicit FakeBackend(session::RealTime start) : clock_(start) {}

  // `input` comes at real time `at` (in order of time).
  void inputAt(session::RealTime at, session::Input input) { inputs_.emplace_back(at, input); }
  // The user asks to close (a window closed, a signal) during the first wait
  // for which `when` holds.
  void closeDuring(std::function<bool(const Wait&)> when) { closeWhen_ = std::move(when); }

  session::RealTime readClock() override { return clock_; }
  runtime::Micros refreshInterval() const override { return 16'667; }
  void waitUntil(session::RealTime deadline, bool idle) override {
    waits_.push_back({clock_, idle});
    if (closeWhen_ && !closed_ && closeWhen_(waits_.back())) {
      closed_ = true;
      return;
    }
    const session::RealTime next = inputs_.empty() ? deadline : std::min(deadline, inputs_.front().first);
    clock_ = std::max(clock_, next);
  }
  void takeInput(std::vector<session::Input>& into) override {
    while (!inputs_.empty() && inputs_.front().first <= clock_) {
      into.push_back(inputs_.front().second);
      inputs_.pop_front();
    }
  }
  bool closeRequested() const override { return closed_; }
  // `presented` hears every screen shown, with the real time it went out at.
  void onPresent(std::function<void(session::RealTime, const runtime::Screen&)> presented) {
    presented_ = std::move(presented);
  }
  bool present(const runtime::Screen& screen) override {
    shownGeneration_ = screen.generation();
    if (presented_) presented_(clock_, screen);
    return true;
  }
  void beep(session::LessonTime) override {}
  void showError(std::string_view) override {}
  void showReplayMark(const runtime::PointerState&) override {}
  void showReplayStatus(const std::string& status) override { statuses_.push_back(status); }
  void showKeyPointer(int, int, std::uint8_t) override {}
  void noteLessonClock(session::LessonTime now, bool) override { lessonAt_.emplace_back(clock_, now); }

  const std::vector<Wait>& waits() const { return waits_; }
  const std::vector<std::string>& statuses() const { return statuses_; }
  std::uint64_t shownGeneration() const { return shownGeneration_; }
  // The lesson clock at each wait, with the real time it began at.
  const std::vector<std::pair<session::RealTime, session::LessonTime>>& lessonAtWaits() const { return lessonAt_; }

 private:
  session::RealTime clock_;
  std::deque<std::pair<session::RealTime, session::Input>> inputs_;
  std::function<bool(const Wait&)> closeWhen_;
  std::function<void(session::RealTime, const runtime::Screen&)> presented_;
  bool closed_ = false;
  std::vector<Wait> waits_;
  std::vector<std::string> statuses_;  // a replay's, as shown
  std::uint64_t shownGeneration_ = 0;  // of the screen presented last
  std::vector<std::pair<session::RealTime, session::LessonTime>> lessonAt_;
};

}  // namespace testing_support
