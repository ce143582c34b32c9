// The lesson in a web page. The page's half is `lessonPage` in web/page.js,
// which the imports (page_imports.h) call.
#include "platform/browser/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "platform/browser/page_imports.h"
#include "platform/browser/page_protocol.h"
#include "recording/verdict.h"
#include "session/clock_text.h"
#include "session/message_escape.h"
#include "session/pointer_mark.h"
#include "session/script.h"

namespace platform {
namespace {

using runtime::Micros;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr std::size_t kPixels = std::size_t{kScreenWidth} * kScreenHeight;
// The page paints once an animation frame.
constexpr Micros kFrameInterval = 1'000'000 / 60;
constexpr int kEventBatch = 32;

}  // namespace

// Left uninitialized: present() fills the frame before every use.
BrowserPage::BrowserPage(std::string fingerprint) : fingerprint_(std::move(fingerprint)), frame_(new std::uint8_t[kPixels * 4]) {
  pageTellProtocol(pageProtocolJson().c_str());
}

session::RealTime BrowserPage::readClock() { return session::RealTime(static_cast<Micros>(emscripten_get_now() * 1000)); }

Micros BrowserPage::refreshInterval() const { return kFrameInterval; }

void BrowserPage::waitUntil(session::RealTime deadline, bool) {
  pageWait(static_cast<double>(std::max<Micros>(deadline - readClock(), 0)) / 1000);
}

void BrowserPage::takeInput(std::vector<session::Input>& into) {
  if (const int request = pageTakeRequest()) answer(request);
  std::array<int, kEventFields * kEventBatch> events;
  int count;
  do {
    count = pageTakeEvents(events.data(), static_cast<int>(events.size()));
    for (int i = 0; i < count; ++i) {
      const int* event = &events[i * kEventFields];
      const int flags = event[2];
      if (event[0] == kPointerEvent) {
        into.push_back(session::MouseInput{event[1], event[2], std::uint8_t(event[3])});
      } else if (event[0] == kKeyEvent && event[1] >= 0 && event[1] <= static_cast<int>(session::Key::kLast)) {
        into.push_back(session::KeyEvent{.key = static_cast<session::Key>(event[1]),
                                         .down = (flags & kKeyDown) != 0,
                                         .repeat = (flags & kKeyRepeat) != 0,
                                         .shift = (flags & kKeyShift) != 0});
      } else if (event[0] == kJumpEvent) {
        into.push_back(session::ReplayJump{Micros{event[1]} * 1000});
      }
    }
  } while (count == kEventBatch);
}

// compose() writes RGB into the last three quarters of the frame, which is
// then spread out in place to RGBA, front to back, four pixels at a time
// (three little-endian words in, four out): pixels i to i + 3 come from
// kPixels + 3i and are read before they go to 4i, and the four after them
// come from kPixels + 3i + 12, never before 4i + 16, where these end; so no
// pixel is overwritten before it has been read. Words rather than bytes: the
// first presents after the start run before the browser has optimized the
// loop, and a click waits for them.
bool BrowserPage::present(const runtime::Screen& screen) {
  static_assert(kPixels % 4 == 0);
  constexpr std::uint32_t kOpaque = 0xFF00'0000;
  std::uint8_t* const rgba = frame_.get();
  const std::uint8_t* const rgb = rgba + kPixels;
  screen.compose(std::span<std::uint8_t, runtime::kRgbFrameBytes>(rgba + kPixels, runtime::kRgbFrameBytes));
  for (std::size_t i = 0; i < kPixels; i += 4) {
    std::uint32_t in[3];
    std::memcpy(in, rgb + i * 3, sizeof in);
    const std::uint32_t out[4] = {in[0] | kOpaque, (in[0] >> 24) | (in[1] << 8) | kOpaque,
                                  (in[1] >> 16) | (in[2] << 16) | kOpaque, (in[2] >> 8) | kOpaque};
    std::memcpy(rgba + i * 4, out, sizeof out);
  }
  pagePresent(rgba, static_cast<int>(kPixels * 4));
  return true;
}

void BrowserPage::beep(session::LessonTime at) { pageBeep(static_cast<double>(at.micros()) / 1000); }

void BrowserPage::showError(std::string_view message) { pageShowError(std::string(message).c_str()); }

// A recording may hold a pointer far off the picture (x = 32767): the mark
// stays on its edge, as in the window.
void BrowserPage::showReplayMark(const runtime::PointerState& mark) {
  pageShowPointerMark(std::clamp<int>(mark.x, 0, kScreenWidth - 1),
                      std::clamp(session::screenRowOf(mark.y), 0, kScreenHeight - 1), mark.buttons);
}

void BrowserPage::showReplayStatus(const std::string& status) { pageShowReplayStatus(status.c_str()); }

void BrowserPage::showReplayPosition(const session::ReplayPosition& position) {
  pageShowReplayPosition(static_cast<double>(position.at) / 1000, session::minutes(position.at).c_str(),
                         position.end ? static_cast<double>(*position.end) / 1000 : -1,
                         position.end ? session::minutes(*position.end).c_str() : "", position.paused,
                         position.finished, position.speed);
}

// The page cannot move the system cursor: it shows a mark where the keys are.
void BrowserPage::showKeyPointer(int x, int y, std::uint8_t buttons) { pageShowPointerMark(x, y, buttons); }

// A session saved while the lesson runs ends where the lesson is now, so that
// it plays back to this very screen.
void BrowserPage::noteLessonClock(session::LessonTime now, bool quiet) {
  pageNoteLessonClock(session::formatScriptClose(now.micros()).c_str(), static_cast<double>(now.micros()) / 1000, quiet);
}

void BrowserPage::showEnded() { pageShowEnded(); }

void BrowserPage::startLesson() { pageStartLesson(); }

void BrowserPage::startReplay() { pageStartReplay(); }

std::optional<NextRun> BrowserPage::takeAsked() { return std::exchange(asked_, std::nullopt); }

NextRun BrowserPage::waitForNext() {
  while (!asked_) answer(pageWaitForRequest());
  return *takeAsked();
}

// Judged while the run still goes on: a file that is not a good recording
// (a photo dropped by mistake) leaves the lesson as it is.
void BrowserPage::answer(int request) {
  if (request == kRequestLesson) {
    asked_ = NextRun{};
  } else if (request == kRequestRecording) {
    std::string error;
    std::optional<OfferedRecording> recording = checkOfferedRecording(error);
    // Made under other rules, it may replay otherwise than the pupil saw it.
    if (recording && recording::replaysHere(recording->checked.header, fingerprint_) == recording::Replays::kMayDiffer)
      error = recording::mayDifferMessage(session::escapedForMessage(recording->name), *recording->checked.header,
                                          fingerprint_);
    if (error.empty())
      asked_ = NextRun{std::move(recording)};
    else
      pageRefuseRecording(("この記録は再生できません。\n" + error).c_str());
  }
}

}  // namespace platform
