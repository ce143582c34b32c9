#pragma once
// The lesson in a web page: the canvas, the pointer and the beep of the page
// that web/page.js sets up around the compiled lesson. About once a frame,
// and at each input event, sync() lets the lesson catch up with real time,
// takes the events the page queued meanwhile, and shows the screen once it is
// changed and finished. A lesson that only polls an unchanging pointer waits
// for the next event instead.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "session/key_pointer.h"
#include "session/pacer.h"
#include "session/replay.h"
#include "runtime/platform.h"

namespace platform {

class BrowserPage final : public runtime::Platform {
 public:
  // `menu`: where the digit keys click.
  explicit BrowserPage(session::MenuCells menu);
  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  void beep() override;
  void showError(std::string_view message) override;

  void showLastScreen(const runtime::Screen& screen) override;
  // Tells the page that the lesson ended normally, so it offers to start again.
  void showEnded();
  // Plays `replay` instead of taking the user's pointer.
  void play(session::Replay* replay) { replay_ = replay; }
  // The replay has ended: its last screen stays, and the status says so.
  void showReplayEnded();
  // Yields until the user asks for the lesson again.
  void waitForRestart();

 private:
  bool frameWaiting(const runtime::Screen& screen) const {
    return screen.finished() && screen.generation() != shownGeneration_;
  }
  void noteActivity(runtime::Micros now, const runtime::Screen& screen);
  bool idle(runtime::Micros now, const runtime::Screen& screen) const;
  void takePointerEvents(runtime::Pointer& pointer);
  // Pushes the recording's states due by `now`, and holds the lesson while
  // the replay is paused. False once the recording has ended the run.
  bool feedReplay(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer);
  void showReplay();
  // Pushes what the keys made and shows the keys' pointer on the page, which
  // cannot move the system cursor.
  void pushKeyStates(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer);
  void present(const runtime::Screen& screen);

  session::Pacer pacer_;
  session::KeyPointer keys_;
  session::Replay* replay_ = nullptr;
  runtime::Micros now_ = 0;
  runtime::Micros runUntil_ = 0;  // the lesson clock up to which it runs before it yields
  // Since when (lesson clock) nothing happened, and what was seen at the
  // last check, to tell when the lesson is idle.
  runtime::Micros quietSince_ = 0;
  runtime::Micros lastSyncAt_ = 0;
  std::uint64_t seenGeneration_ = 0;
  bool beeped_ = false;
  // None at first: the lesson runs on until it has a whole frame to show.
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  std::unique_ptr<std::uint8_t[]> frame_;  // RGBA, as the page takes it
};

}  // namespace platform
