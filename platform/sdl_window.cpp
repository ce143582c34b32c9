// The lesson window on SDL2. The lesson clock runs ahead of real time between
// event checks; sync() sleeps it back into step, turns mouse events into
// pointer states and presents changed frames at most once per refresh.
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

#include "platform/pacer.h"
#include "platform/sdl_beep.h"

namespace platform {
namespace {

using runtime::Micros;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr const char* kTitle = "３点から等しい距離にある点 — Equidistant";

// Pacing: sleep in slices of at most kSleepSlice, so events and frames keep
// flowing during a pause; while in step, look at events once per
// kPollInterval.
constexpr Micros kPollInterval = 1000;
constexpr Micros kSleepSlice = 4000;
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

class SdlWindow final : public runtime::Platform {
 public:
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
    // Smaller than the screen, the window would cut the picture off.
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    SDL_DisplayMode mode;
    const bool knowsRate = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
                           mode.refresh_rate > 0;
    refreshInterval_ = 1'000'000 / (knowsRate ? mode.refresh_rate : kFallbackRefreshHz);

    std::string why;
    if (!beep_.open(why)) std::cerr << "equidistant: no sound (" << why << ")\n";
    return true;
  }

  bool sync(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override {
    if (closed_) return false;
    Micros ahead = pacer_.ahead(now);
    if (ahead >= kYieldAhead) {
      while (ahead > 0 && !closed_) {
        SDL_Delay(static_cast<Uint32>(std::max<Micros>(1, (nextSleep(ahead, screen) + 999) / 1000)));
        pump(screen, pointer);
        ahead = pacer_.ahead(now);
      }
    } else if (realMicros() - lastPump_ >= kPollInterval) {
      pump(screen, pointer);
    }
    return !closed_;
  }

  void beep() override { beep_.beep(); }

  void showLastScreen(const runtime::Screen& screen) override { present(screen); }

  void showError(std::string_view message) override {
    // Fails at once where no message box can be shown; the host has written
    // the message to stderr already.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, std::string(message).c_str(), window_);
  }

 private:
  static constexpr std::size_t kFrameBytes = std::size_t{kScreenWidth} * kScreenHeight * 3;

  bool frameWaiting(const runtime::Screen& screen) const {
    return stale_ || screen.generation() != shownGeneration_;
  }

  // Up to the lesson's lead, at most a slice, and no later than a waiting
  // frame is due.
  Micros nextSleep(Micros ahead, const runtime::Screen& screen) const {
    const Micros sleep = std::min(ahead, kSleepSlice);
    if (!frameWaiting(screen)) return sleep;
    return std::min(sleep, lastPresent_ + refreshInterval_ - realMicros());
  }

  void pump(const runtime::Screen& screen, runtime::Pointer& pointer) {
    lastPump_ = realMicros();
    for (SDL_Event event; SDL_PollEvent(&event);) handle(event, pointer);
    if (frameWaiting(screen) && realMicros() - lastPresent_ >= refreshInterval_) present(screen);
  }

  // Mouse events carry logical coordinates, as the renderer has a logical
  // size; outside the picture they run past its edges.
  void handle(const SDL_Event& event, runtime::Pointer& pointer) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          stale_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const std::uint8_t bit = buttonBits(SDL_BUTTON(event.button.button));
        if (!bit) break;
        buttons_ = event.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
        pointer.push(runtime::pointerAtPixel(event.button.x, event.button.y, buttons_));
        break;
      }
      case SDL_MOUSEMOTION:
        buttons_ = buttonBits(event.motion.state);
        pointer.push(runtime::pointerAtPixel(event.motion.x, event.motion.y, buttons_));
        break;
    }
  }

  void present(const runtime::Screen& screen) {
    screen.compose(std::span<std::uint8_t, kFrameBytes>(frame_));
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kScreenWidth * 3);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    shownGeneration_ = screen.generation();
    stale_ = false;
    lastPresent_ = realMicros();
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
  std::array<std::uint8_t, kFrameBytes> frame_{};

  Pacer pacer_{realMicros};
  Micros lastPump_ = 0;
  Micros refreshInterval_ = 0;
  Micros lastPresent_ = 0;
  std::uint64_t shownGeneration_ = 0;
  bool stale_ = true;  // the window needs a frame even if the screen is unchanged
  bool closed_ = false;
  std::uint8_t buttons_ = 0;
};

}  // namespace

std::unique_ptr<runtime::Platform> openWindow(const WindowOptions& options, std::string& error) {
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
  auto window = std::make_unique<SdlWindow>();
  if (!window->open(options, error)) return nullptr;
  return window;
}

}  // namespace platform
