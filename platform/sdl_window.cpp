// The lesson window on SDL2. The lesson clock runs ahead of real time between
// event checks; sync() waits for events until real time has caught up, turns
// mouse events into pointer states and presents changed, finished frames at
// most once per refresh.
#include "platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pacer.h"
#include "platform/sdl_beep.h"
#include "platform/sdl_keyboard.h"
#include "platform/pointer_mark.h"
#include "platform/window_icon.h"

namespace platform {
namespace {

using runtime::Micros;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr const char* kTitle = "３点から等しい距離にある点 — Equidistant";

// While the lesson runs, look at events once per kPollInterval of real time;
// while it waits, SDL_WaitEventTimeout wakes it at once on an event.
constexpr Micros kPollInterval = 1000;
constexpr int kFallbackRefreshHz = 60;

Micros realMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string noDisplayError(const std::string& detail = "") {
  const char* display = std::getenv("DISPLAY");
  const std::string reason =
      display && *display ? std::string("cannot open DISPLAY ") + display : std::string("DISPLAY is not set");
  return "no display to show the lesson window on (" + reason + (detail.empty() ? "" : "; " + detail) + ")";
}

// The largest whole factor at which the screen fits the usable display.
int fittingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

std::uint8_t buttonBits(Uint32 sdlMask) {
  std::uint8_t bits = 0;
  if (sdlMask & SDL_BUTTON_LMASK) bits |= runtime::kButton0;
  if (sdlMask & SDL_BUTTON_RMASK) bits |= runtime::kButton1;
  return bits;
}

class SdlWindow final : public LessonWindow {
 public:
  explicit SdlWindow(const WindowOptions& options) : keyboard_(options.menu), replay_(options.replay) {}
  ~SdlWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // Expects SDL's video to be up; false, with the reason, if the window
  // cannot be made.
  bool open(const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    const int scale = options.scale > 0 ? options.scale : fittingScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                               kScreenHeight * scale, flags);
    if (window_) setWindowIcon(window_);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
      SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
      SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                   kScreenHeight);
    }
    if (!texture_) {
      error = std::string("cannot open the lesson window (") + SDL_GetError() + ")";
      return false;
    }
    keyboard_.attach(window_, renderer_);
    // Smaller than the screen, the window would cut the picture off.
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    SDL_DisplayMode mode;
    const bool knowsRate = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
                           mode.refresh_rate > 0;
    refreshInterval_ = 1'000'000 / (knowsRate ? mode.refresh_rate : kFallbackRefreshHz);
    maxLead_ = refreshInterval_;
    return true;
  }

  // Pacing. A polling lesson that does nothing still runs its main loop, a
  // few checks per pass. Letting it run ahead of real time by up to one
  // refresh interval and then waiting for an event or for real time to catch
  // up costs one wake-up per refresh when idle. The lead is the only error in
  // the lesson's timing, and one refresh is far below what matters: a 200 ms
  // click still ends before the 258 ms pass of a toggle, and A's steps stay
  // 259 ms apart.
  bool sync(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override {
    if (closed_) return false;
    // In a replay the recording moves the lesson's pointer, the user's goes
    // nowhere, and real time follows the replay's own clock.
    runtime::Pointer& input = replay_ ? ignoredPointer_ : pointer;
    if (replay_) {
      if (!feedReplay(now, screen, pointer)) return false;
      now = replay_->pacedClock(now);
    } else {
      keyboard_.sync(now, pointer);
    }
    if (realMicros() - lastPump_ >= kPollInterval) pump(input);
    presentIfDue(screen);
    if (pacer_.ahead(now) >= maxLead_) waitForRealTime(now, screen, input);
    return !closed_;
  }

  void showUntilClosed(const runtime::Screen& screen) override {
    if (replay_) replay_->finish();
    showReplay();
    showLastScreen(screen);
    while (!closed_) {
      SDL_Event event;
      if (SDL_WaitEvent(&event)) handle(event, ignoredPointer_);
      showReplay();
      if (stale_) show();
      stale_ = false;
    }
  }

  void beep() override { beep_.beep(); }

  void showLastScreen(const runtime::Screen& screen) override {
    screen.compose(std::span<std::uint8_t, kFrameBytes>(frame_.data(), kFrameBytes));
    show();
  }

  void showError(std::string_view message) override {
    // Fails at once where no message box can be shown; the host has written
    // the message to stderr already.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, std::string(message).c_str(), window_);
  }

 private:
  static constexpr std::size_t kFrameBytes = std::size_t{kScreenWidth} * kScreenHeight * 3;

  // Pushes the recording's states due by `now`, and holds the lesson while
  // the replay is paused. False once the recording has ended the run.
  bool feedReplay(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
    if (!replay_->feed(now, screen, pointer)) return false;
    showReplay();
    while (replay_->paused() && !closed_) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 500)) handle(event, ignoredPointer_);
      pump(ignoredPointer_);
      showReplay();
      presentIfDue(screen);
    }
    return true;
  }

  // The replay's status in the title, and its mark drawn anew where it moved.
  void showReplay() {
    if (!replay_) return;
    if (replay_->statusChanged()) SDL_SetWindowTitle(window_, (replay_->status() + " — " + kTitle).c_str());
    if (replay_->markMoved()) stale_ = true;
  }

  bool replayKey(const SDL_KeyboardEvent& event) {
    const std::optional<Key> key = keyFromSdl(event.keysym);
    return key && event.type == SDL_KEYDOWN && replay_->key(*key, event.repeat != 0);
  }

  bool frameWaiting(const runtime::Screen& screen) const {
    return stale_ || (screen.finished() && screen.generation() != shownGeneration_);
  }

  void presentIfDue(const runtime::Screen& screen) {
    if (frameWaiting(screen) && realMicros() >= nextFrameAt_) present(screen);
  }

  // Waits until real time catches up with the lesson clock `now`, presenting
  // a finished frame when it is due. Input cuts the wait short once the lead
  // is under maxLead_, so the lesson reacts to a click at once; in a long
  // pause the lesson stays paused, the input waiting for it in the pointer.
  void waitForRealTime(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
    bool input = false;
    for (;;) {
      presentIfDue(screen);
      const Micros ahead = pacer_.ahead(now);
      if (closed_ || ahead <= 0 || (input && ahead < maxLead_)) return;
      Micros timeout = input ? ahead - maxLead_ + 1 : ahead;
      if (frameWaiting(screen)) timeout = std::min(timeout, nextFrameAt_ - realMicros());
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<Micros>(1, (timeout + 999) / 1000)))) {
        input |= handle(event, pointer);
        input |= pump(pointer);
      }
    }
  }

  // Drains every pending event; true if any was input.
  bool pump(runtime::Pointer& pointer) {
    lastPump_ = realMicros();
    bool input = false;
    for (SDL_Event event; SDL_PollEvent(&event);) input |= handle(event, pointer);
    return input;
  }

  // Mouse events carry logical coordinates, as the renderer has a logical
  // size; outside the picture they run past its edges.
  // Returns true for input the lesson should see at once.
  bool handle(const SDL_Event& event, runtime::Pointer& pointer) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        return true;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          stale_ = true;
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const std::uint8_t bit = buttonBits(SDL_BUTTON(event.button.button));
        if (!bit) return false;
        buttons_ = event.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
        if (const auto state = keyboard_.mouse(event.button.x, event.button.y, buttons_, false)) pointer.push(*state);
        return true;
      }
      case SDL_MOUSEMOTION:
        buttons_ = buttonBits(event.motion.state);
        if (const auto state = keyboard_.mouse(event.motion.x, event.motion.y, buttons_, true)) pointer.push(*state);
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        return replay_ ? replayKey(event.key) : keyboard_.key(event.key, pointer);
    }
    return false;
  }

  // Shows the screen if it is finished and looks different from the frame
  // on show (a held menu item redraws itself plain and highlighted again on
  // every pass), or the frame on show again where the window lost it.
  void present(const runtime::Screen& screen) {
    bool changed = false;
    if (screen.finished() && screen.generation() != shownGeneration_) {
      shownGeneration_ = screen.generation();
      screen.compose(std::span<std::uint8_t, kFrameBytes>(composed_.data(), kFrameBytes));
      changed = !everShown_ || composed_ != frame_;
      if (changed) std::swap(composed_, frame_);
    }
    if (changed || (stale_ && everShown_)) show();
    stale_ = false;
  }

  void show() {
    const std::uint8_t* pixels = frame_.data();
    if (replay_) {
      // The mark goes over a copy: the frame on show stays the lesson's.
      marked_ = frame_;
      paintPointerMark(marked_, replay_->mark());
      pixels = marked_.data();
    }
    SDL_UpdateTexture(texture_, nullptr, pixels, kScreenWidth * 3);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    nextFrameAt_ = realMicros() + refreshInterval_;
    if (!everShown_) {
      everShown_ = true;
      // Opening the audio device takes a while; the first frame goes first.
      std::string why;
      if (!beep_.open(why)) std::cerr << "equidistant: no sound (" << why << ")\n";
    }
  }

  // Declared first, so SDL shuts down after everything else, the beep's audio
  // device included.
  struct SdlShutdown {
    ~SdlShutdown() { SDL_Quit(); }
  } shutdown_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SdlBeep beep_;
  SdlKeyboardPointer keyboard_;
  Replay* replay_;
  runtime::Pointer ignoredPointer_;  // takes the user's pointer during a replay
  std::vector<std::uint8_t> marked_;  // the frame on show with a replay's mark
  std::vector<std::uint8_t> frame_ = std::vector<std::uint8_t>(kFrameBytes);     // the frame on show
  std::vector<std::uint8_t> composed_ = std::vector<std::uint8_t>(kFrameBytes);  // the next one, to compare

  Pacer pacer_{realMicros};
  Micros lastPump_ = 0;
  Micros refreshInterval_ = 0;
  Micros maxLead_ = 0;      // how far the lesson clock may run ahead of real time
  Micros nextFrameAt_ = 0;  // real time from which the next frame may go out
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  bool everShown_ = false;
  bool stale_ = false;  // the window lost its picture and needs it again
  bool closed_ = false;
  std::uint8_t buttons_ = 0;
};

}  // namespace

std::unique_ptr<LessonWindow> openWindow(const WindowOptions& options, std::string& error) {
  // Outside a Wayland session, trying Wayland only makes its library complain
  // on stderr.
  if (!SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = noDisplayError(SDL_GetError());
    return nullptr;
  }
  // With no display SDL quietly falls back to a driver that shows nothing.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy") {
    SDL_Quit();
    error = noDisplayError();
    return nullptr;
  }
  auto window = std::make_unique<SdlWindow>(options);
  if (!window->open(options, error)) return nullptr;
  return window;
}

}  // namespace platform
