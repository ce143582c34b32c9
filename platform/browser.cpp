// The lesson in a web page. The page's half is `lessonPage` in web/page.js,
// which the EM_JS functions below call.
#include "platform/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {
namespace {

using runtime::Micros;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr std::size_t kPixels = std::size_t{kScreenWidth} * kScreenHeight;

// While a frame waits for the next animation frame, a long pause yields in
// slices so the frame is not held up.
constexpr Micros kFrameWaitSlice = 4000;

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
EM_JS(int, pageWantsFrame, (), { return lessonPage.wantsFrame(); });
EM_JS(void, pagePresent, (const std::uint8_t* rgba, int bytes), {
  lessonPage.present(HEAPU8.subarray(rgba, rgba + bytes));
});
EM_JS(void, pageBeep, (), { lessonPage.beep(); });
EM_JS(void, pageShowError, (const char* message), { lessonPage.showError(UTF8ToString(message)); });
EM_JS(void, pageShowEnded, (), { lessonPage.showEnded(); });
EM_JS(void, pageShowPointerMark, (int x, int y, int buttons), { lessonPointerMark.show(x, y, buttons); });
EM_JS(void, pageTellLessonClock, (double micros), { lessonPage.lessonClock = micros; });

Micros realMicros() { return static_cast<Micros>(emscripten_get_now() * 1000); }

}  // namespace

// Left uninitialized: present() fills the frame before every use.
BrowserPage::BrowserPage(MenuCells menu) : pacer_(realMicros), keys_(menu), frame_(new std::uint8_t[kPixels * 4]) {}

bool BrowserPage::sync(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
  now_ = now;
  pushKeyStates(keys_.due(now), pointer);
  Micros ahead = pacer_.ahead(now);
  // The page's events and animation frames can only come while the lesson
  // has yielded. A finished frame goes out when the page has asked for one
  // since the last; the canvas shows it at the next yield.
  if (frameWaiting(screen) && pageWantsFrame()) present(screen);
  if (ahead < kYieldAhead) return true;
  do {
    if (frameWaiting(screen) && pageWantsFrame()) present(screen);
    const Micros slice = frameWaiting(screen) ? std::min(ahead, kFrameWaitSlice) : ahead;
    pageTellLessonClock(static_cast<double>(now));
    emscripten_sleep(static_cast<unsigned>((slice + 999) / 1000));
    takePointerEvents(pointer);
    ahead = pacer_.ahead(now);
  } while (ahead > 0);
  return true;  // closing the tab ends the page, lesson and all
}

void BrowserPage::beep() { pageBeep(); }

void BrowserPage::showError(std::string_view message) { pageShowError(std::string(message).c_str()); }

void BrowserPage::showLastScreen(const runtime::Screen& screen) {
  if (screen.generation() != shownGeneration_) present(screen);
}

void BrowserPage::showEnded() { pageShowEnded(); }

void BrowserPage::takePointerEvents(runtime::Pointer& pointer) {
  std::array<int, kEventFields * kEventBatch> events;
  int count;
  do {
    count = pageTakePointerEvents(events.data(), static_cast<int>(events.size()));
    for (int i = 0; i < count; ++i) {
      const int* event = &events[i * kEventFields];
      if (event[0] == kPointerEvent) {
        pointer.push(keys_.mouse(event[1], event[2], std::uint8_t(event[3])));
      } else if (event[0] == kKeyEvent && event[1] >= 0 && event[1] <= static_cast<int>(Key::kDigit0)) {
        const int flags = event[2];
        pushKeyStates(keys_.key({static_cast<Key>(event[1]), (flags & kKeyDown) != 0, (flags & kKeyRepeat) != 0,
                                 (flags & kKeyShift) != 0},
                                now_),
                      pointer);
      }
    }
  } while (count == kEventBatch);
}

void BrowserPage::pushKeyStates(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer) {
  if (states.empty()) return;
  for (const runtime::PointerState& state : states) pointer.push(state);
  pageShowPointerMark(keys_.x(), keys_.y(), keys_.buttons());
}

// compose() writes RGB into the last three quarters of the frame, which is
// then spread out in place to RGBA, front to back: pixel i goes to 4i and
// comes from kPixels + 3i, never before 4i, so no pixel is overwritten before
// it has been read.
void BrowserPage::present(const runtime::Screen& screen) {
  std::uint8_t* const rgba = frame_.get();
  const std::uint8_t* const rgb = rgba + kPixels;
  screen.compose(std::span<std::uint8_t, kPixels * 3>(rgba + kPixels, kPixels * 3));
  for (std::size_t i = 0; i < kPixels; ++i) {
    const std::uint8_t r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    rgba[i * 4] = r;
    rgba[i * 4 + 1] = g;
    rgba[i * 4 + 2] = b;
    rgba[i * 4 + 3] = 0xFF;
  }
  pagePresent(rgba, static_cast<int>(kPixels * 4));
  shownGeneration_ = screen.generation();
}

}  // namespace platform
