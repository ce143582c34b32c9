// The lesson in a web page. The page's half is `lessonPage` in web/page.js,
// which the EM_JS functions below call.
#include "platform/browser/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "session/pointer_mark.h"

namespace platform {
namespace {

using runtime::Micros;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr std::size_t kPixels = std::size_t{kScreenWidth} * kScreenHeight;

// Past its time, a redraw in progress (or the first one) may run on this much
// longer, so that the frame shows it whole. The runtime finishes every screen
// well within it; this only bounds a frame that never finishes.
constexpr Micros kMaxOverrun = 50'000;

// The lesson counts as idle once, for this long on its clock, no input
// came, no button is held, the screen did not change, nothing beeped and
// nothing paused: longer than anything the lesson does after a click without
// drawing (its longest wait, the counted delay, lasts 250 ms) and than the
// pointer keeps a click latched (300 ms). Then it only polls the same
// pointer in the same way, pass after pass, and may as well stand still
// until the next event.
constexpr Micros kQuietBeforeIdle = 500'000;

// Woken by an input event, the lesson runs on this far at once, so that the
// frame being drawn shows what the event did, as soon as on a page that
// draws in its event handler; but never more than kMaxLead ahead of real
// time, the only error this adds to the lesson's timing, and one that does
// not matter (a 200 ms click still ends before a toggle's 258 ms pass). A
// pause runs to its end all the same.
constexpr Micros kInputLead = 16'000;
constexpr Micros kMaxLead = 32'000;

// The page queues its input as four numbers an event: kPointerEvent, x, y
// (canvas pixels, possibly off the canvas while a button is held) and the
// button bits; or kKeyEvent, the Key, its flags (kKeyDown, kKeyRepeat,
// kKeyShift) and 0.
constexpr int kEventFields = 4;
constexpr int kPointerEvent = 0;
constexpr int kKeyEvent = 1;
constexpr int kKeyDown = 1, kKeyRepeat = 2, kKeyShift = 4;
constexpr int kEventBatch = 32;

// Fills `events` with as many whole events as fit; returns how many.
EM_JS(int, pageTakePointerEvents, (int* events, int length), {
  return lessonPage.takePointerEvents(HEAP32.subarray(events >> 2, (events >> 2) + length));
});
// Resolves once real time has caught up with a lesson clock `aheadMs` ahead
// of it and a frame's time more has passed, or at an input event that comes
// before; when `idle`, at an input event alone. Returns 1 for an event.
EM_ASYNC_JS(int, pageWaitForTurn, (double aheadMs, int idle), {
  return await lessonPage.waitForTurn(aheadMs, idle);
});
EM_JS(void, pagePresent, (const std::uint8_t* rgba, int bytes), {
  lessonPage.present(HEAPU8.subarray(rgba, rgba + bytes));
});
EM_JS(void, pageBeep, (double lessonMs), { lessonPage.beep(lessonMs); });
EM_JS(void, pageShowError, (const char* message), { lessonPage.showError(UTF8ToString(message)); });
EM_JS(void, pageShowEnded, (), { lessonPage.showEnded(); });
EM_ASYNC_JS(void, pageWaitForRestart, (), { await lessonPage.waitForRestart(); });
EM_JS(void, pageShowPointerMark, (int x, int y, int buttons), { lessonPointerMark.show(x, y, buttons); });
EM_JS(void, pageShowReplayStatus, (const char* text), { lessonReplay.showStatus(UTF8ToString(text)); });
EM_JS(void, pageTellLessonClock, (double micros), { lessonPage.lessonClock = micros; });

Micros realMicros() { return static_cast<Micros>(emscripten_get_now() * 1000); }

}  // namespace

// Left uninitialized: present() fills the frame before every use.
BrowserPage::BrowserPage(session::MenuCells menu) : pacer_(realMicros), keys_(menu), frame_(new std::uint8_t[kPixels * 4]) {}

// The lesson runs in one go up to real time (about a frame's time at each
// wake-up), presents the finished screen, and yields until it has another
// frame's time to run, which after a pause is the pause's end, or until the
// next input event: one wake-up per frame or event at most. An idle lesson
// yields until the next event alone: no wake-up at all.
bool BrowserPage::sync(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
  now_ = now;
  // In a replay the recording moves the lesson's pointer, and from here on the
  // page paces the replay's own clock.
  if (replay_) {
    if (!feedReplay(now, screen, pointer)) return false;
    now = replay_->advancePacedClock(now);
  } else {
    pushKeyStates(keys_.takeDue(now), pointer);
  }
  noteActivity(now, screen);
  if (now < runUntil_) return true;
  if (screen.generation() != shownGeneration_ && !screen.finished() && now < runUntil_ + kMaxOverrun) return true;
  if (frameWaiting(screen)) present(screen);
  const bool wasIdle = idle(now, screen);
  pageTellLessonClock(static_cast<double>(now_));
  const bool byEvent = pageWaitForTurn(static_cast<double>(pacer_.ahead(now)) / 1000, wasIdle) != 0;
  // An idle lesson stood still while it waited, so its clock starts out from
  // here anew rather than catch up with the time spent waiting.
  if (wasIdle) pacer_.catchUp(now);
  const Micros ahead = pacer_.ahead(now);
  const Micros lead = byEvent ? std::min(std::max<Micros>(ahead, 0) + kInputLead, kMaxLead) : 0;
  runUntil_ = now - ahead + lead;
  takePointerEvents(pointer);
  return true;  // closing the tab ends the page, lesson and all
}

void BrowserPage::noteActivity(Micros now, const runtime::Screen& screen) {
  const bool paused = now - lastSyncAt_ > runtime::kCheckCost;
  if (paused || beeped_ || screen.generation() != seenGeneration_) {
    quietSince_ = now;
    seenGeneration_ = screen.generation();
    beeped_ = false;
  }
  lastSyncAt_ = now;
}

bool BrowserPage::idle(Micros now, const runtime::Screen& screen) const {
  // A replay's input comes from its recording, never from an event.
  return !replay_ && now - quietSince_ >= kQuietBeforeIdle && keys_.buttons() == 0 && screen.generation() == shownGeneration_;
}

void BrowserPage::beep() {
  beeped_ = true;
  pageBeep(static_cast<double>(now_) / 1000);
}

void BrowserPage::showError(std::string_view message) { pageShowError(std::string(message).c_str()); }

void BrowserPage::showLastScreen(const runtime::Screen& screen) {
  if (screen.generation() != shownGeneration_) present(screen);
}

void BrowserPage::showEnded() { pageShowEnded(); }

void BrowserPage::showReplayEnded() {
  replay_->finish();
  showReplay();
}

bool BrowserPage::feedReplay(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
  if (!replay_->feed(now, screen, pointer)) return false;
  showReplay();
  while (replay_->paused()) {
    if (frameWaiting(screen)) present(screen);
    emscripten_sleep(50);
    takePointerEvents(pointer);
    showReplay();
  }
  return true;
}

void BrowserPage::showReplay() {
  if (replay_->takeStatusChanged()) pageShowReplayStatus(replay_->status().c_str());
  if (replay_->takeMarkMoved()) {
    const runtime::PointerState& mark = replay_->mark();
    pageShowPointerMark(mark.x, session::screenRowOf(mark.y), mark.buttons);
  }
}

void BrowserPage::waitForRestart() { pageWaitForRestart(); }

void BrowserPage::takePointerEvents(runtime::Pointer& pointer) {
  std::array<int, kEventFields * kEventBatch> events;
  int count;
  do {
    count = pageTakePointerEvents(events.data(), static_cast<int>(events.size()));
    for (int i = 0; i < count; ++i) {
      const int* event = &events[i * kEventFields];
      quietSince_ = now_;
      const int flags = event[2];
      const bool isKey = event[0] == kKeyEvent && event[1] >= 0 && event[1] <= static_cast<int>(session::Key::kDigit0);
      if (replay_) {
        // The user's pointer does nothing to a replay; its keys steer it.
        if (isKey && (flags & kKeyDown)) replay_->handleKey(static_cast<session::Key>(event[1]), (flags & kKeyRepeat) != 0);
      } else if (event[0] == kPointerEvent) {
        pointer.push(keys_.handleMouse(event[1], event[2], std::uint8_t(event[3])));
      } else if (isKey) {
        pushKeyStates(keys_.handleKey({static_cast<session::Key>(event[1]), (flags & kKeyDown) != 0, (flags & kKeyRepeat) != 0,
                                 (flags & kKeyShift) != 0},
                                now_),
                      pointer);
      }
    }
  } while (count == kEventBatch);
}

void BrowserPage::pushKeyStates(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer) {
  if (states.empty()) return;
  quietSince_ = now_;
  for (const runtime::PointerState& state : states) pointer.push(state);
  pageShowPointerMark(keys_.x(), keys_.y(), keys_.buttons());
}

// compose() writes RGB into the last three quarters of the frame, which is
// then spread out in place to RGBA, front to back, four pixels at a time
// (three little-endian words in, four out): pixels i to i + 3 come from
// kPixels + 3i and are read before they go to 4i, and the four after them
// come from kPixels + 3i + 12, never before 4i + 16, where these end; so no
// pixel is overwritten before it has been read. Words rather than bytes: the
// first presents after the start run before the browser has optimized the
// loop, and a click waits for them.
void BrowserPage::present(const runtime::Screen& screen) {
  static_assert(kPixels % 4 == 0);
  constexpr std::uint32_t kOpaque = 0xFF00'0000;
  std::uint8_t* const rgba = frame_.get();
  const std::uint8_t* const rgb = rgba + kPixels;
  screen.compose(std::span<std::uint8_t, kPixels * 3>(rgba + kPixels, kPixels * 3));
  for (std::size_t i = 0; i < kPixels; i += 4) {
    std::uint32_t in[3];
    std::memcpy(in, rgb + i * 3, sizeof in);
    const std::uint32_t out[4] = {in[0] | kOpaque, (in[0] >> 24) | (in[1] << 8) | kOpaque,
                                  (in[1] >> 16) | (in[2] << 16) | kOpaque, (in[2] >> 8) | kOpaque};
    std::memcpy(rgba + i * 4, out, sizeof out);
  }
  pagePresent(rgba, static_cast<int>(kPixels * 4));
  shownGeneration_ = screen.generation();
}

}  // namespace platform
