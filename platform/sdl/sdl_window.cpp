// The lesson window on SDL2. The lesson clock runs ahead of real time between
// event checks; sync() waits for events until real time has caught up, turns
// mouse and key events into pointer states and window changes, and presents
// changed, finished frames at most once per refresh.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/pacer.h"
#include "session/pointer_mark.h"
#include "platform/sdl/sdl_beep.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_view.h"
#include "platform/sdl/window_icon.h"

namespace platform {
namespace {

using runtime::Micros;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr const char* kTitle = "３点から等しい距離にある点 — Equidistant";
constexpr const char* kBeepingTitle = "♪ ３点から等しい距離にある点 — Equidistant";

// While the lesson runs, look at events once per kPollInterval of real time;
// while it waits, SDL_WaitEventTimeout wakes it at once on an event.
constexpr Micros kPollInterval = 1000;
constexpr int kFallbackRefreshHz = 60;
// How far a quiet lesson may run ahead, and how long after the last input
// the lesson counts as quiet (see quiet()).
constexpr Micros kQuietLead = 500'000;
constexpr Micros kQuietAfterInput = 100'000;
// How much lesson clock may pass without a look at the real clock and at
// events while the lesson is quiet: a few passes of the main loop.
constexpr Micros kQuietStretch = 4000;
// How long the sign of a beep shows: as long as the tone.
constexpr Micros kBeepSignTime = Micros{SdlBeep::kToneMs} * 1000;

// Set by SIGHUP and SIGQUIT: the lesson ends as when the window is closed.
volatile std::sig_atomic_t hungUp = 0;
extern "C" void onHangUp(int) { hungUp = 1; }

Micros realMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The largest whole factor at which the screen fits the usable display.
int fittingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

std::uint8_t buttonBits(Uint32 sdlMask) {
  std::uint8_t bits = 0;
  if (sdlMask & SDL_BUTTON_LMASK) bits |= runtime::bitOf(runtime::Button::k0);
  if (sdlMask & SDL_BUTTON_RMASK) bits |= runtime::bitOf(runtime::Button::k1);
  return bits;
}

// The first and the last+1 row in which two frames differ; {0, 0} if none.
std::pair<int, int> changedRows(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  constexpr std::size_t kRow = std::size_t{kScreenWidth} * 3;
  auto rowDiffers = [&](int row) { return std::memcmp(&a[row * kRow], &b[row * kRow], kRow) != 0; };
  int first = 0;
  while (first < kScreenHeight && !rowDiffers(first)) ++first;
  if (first == kScreenHeight) return {0, 0};
  int last = kScreenHeight;
  while (!rowDiffers(last - 1)) --last;
  return {first, last};
}

class SdlWindow final : public LessonWindow {
 public:
  explicit SdlWindow(const WindowOptions& options) : keyboard_(options.menu), replay_(options.replay) {}
  ~SdlWindow() override {
    view_.reset();
    if (window_) SDL_DestroyWindow(window_);
  }

  // Expects SDL's video to be up; false, with the reason, if the window
  // cannot be made.
  bool open(const WindowOptions& options, std::string& error) {
    visualBeep_ = options.visualBeep;
    const int fit = fittingScale();
    int scale = options.scale > 0 ? options.scale : fit;
    if (scale > fit) {
      std::cerr << "equidistant: --scale " << scale << " does not fit the display; using " << fit << '\n';
      scale = fit;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                               kScreenHeight * scale, flags);
    if (!window_) {
      error = std::string("cannot open the lesson window (") + SDL_GetError() + ")";
      return false;
    }
    setWindowIcon(window_);
    // Smaller than the screen, the window would cut the picture off.
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    view_ = std::make_unique<SdlView>(window_, options.scale > 0);
    if (std::string why; !view_->canDraw(why)) {
      error = "cannot draw into the lesson window: " + why;
      return false;
    }
    keyboard_.attach(window_, view_.get());
    SDL_DisplayMode mode;
    const bool knowsRate = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
                           mode.refresh_rate > 0;
    refreshInterval_ = 1'000'000 / (knowsRate ? mode.refresh_rate : kFallbackRefreshHz);
    return true;
  }

  // Pacing. A polling lesson that does nothing still runs its main loop, a
  // few checks per pass. It may run ahead of real time by one refresh
  // interval, and then waits for an event or for real time to catch up. The
  // lead is the only error in the lesson's timing, and one refresh is far
  // below what matters: a 200 ms click still ends before the 258 ms pass of
  // a toggle, and A's steps stay 259 ms apart. While the lesson is quiet it
  // may run further ahead, so an idle lesson wakes twice a second.
  bool sync(Micros now, const runtime::Screen& screen, runtime::Pointer& lessonPointer) override {
    if (closed_) return false;
    // In a replay the recording moves the lesson's pointer, the user's goes
    // nowhere, and real time follows the replay's own clock.
    runtime::Pointer& pointer = replay_ ? ignoredPointer_ : lessonPointer;
    if (replay_) {
      if (!feedReplay(now, screen, lessonPointer)) return false;
      now = replay_->advancePacedClock(now);
    } else {
      keyboard_.sync(now, lessonPointer);
    }
    const bool paused = now - lastSyncAt_ > runtime::kCheckCost;
    // A pause marks the screen finished before the clock jumps.
    if (screen.finished() && screen.generation() != frameGeneration_) {
      frameGeneration_ = screen.generation();
      frameAt_ = paused ? lastSyncAt_ : now;
    }
    lastSyncAt_ = now;
    // In a quiet stretch nothing is due: the clock need not be read.
    if (now < quietUntil_ && !paused && screen.generation() == shownGeneration_) return !closed_;
    const Micros real = realMicros();
    if (real - lastPump_ >= kPollInterval) pump(pointer);
    presentIfDue(screen, real);
    const bool calm = !paused && !replay_ && quiet(screen, real);
    const Micros ahead = pacer_.ahead(now);
    if (ahead >= (calm ? kQuietLead : refreshInterval_)) waitForRealTime(now, screen, pointer, calm);
    quietUntil_ = calm && ahead < kQuietLead ? now + std::min(kQuietStretch, kQuietLead - ahead) : 0;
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
      if (stale_) view_->redraw(shownPixels());
      stale_ = false;
    }
  }

  void beep() override {
    beep_.beep();
    if (!visualBeep_) return;
    beepSignUntil_ = realMicros() + kBeepSignTime;
    showBeepSign(true);
  }

  void showLastScreen(const runtime::Screen& screen) override {
    screen.compose(std::span<std::uint8_t, kFrameBytes>(frame_.data(), kFrameBytes));
    showBeepSign(false);
    view_->redraw(shownPixels());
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
      presentIfDue(screen, realMicros());
    }
    return true;
  }

  // The replay's status in the title, and its mark drawn anew where it moved.
  void showReplay() {
    if (!replay_) return;
    if (replay_->takeStatusChanged()) SDL_SetWindowTitle(window_, (replay_->status() + " — " + kTitle).c_str());
    if (replay_->takeMarkMoved()) stale_ = true;
  }

  bool replayKey(const SDL_KeyboardEvent& event) {
    const std::optional<session::Key> key = keyFromSdl(event.keysym);
    return key && event.type == SDL_KEYDOWN && replay_->handleKey(*key, event.repeat != 0);
  }

  // The frame on show, with a replay's mark over a copy of it: the frame
  // itself stays the lesson's.
  const std::uint8_t* shownPixels() {
    if (!replay_) return frame_.data();
    marked_ = frame_;
    session::paintPointerMark(marked_, replay_->mark());
    return marked_.data();
  }

  bool frameWaiting(const runtime::Screen& screen) const {
    return stale_ || (screen.finished() && screen.generation() != shownGeneration_);
  }

  // A frame goes out once per refresh at most, and no sooner than one
  // refresh before its time on the lesson clock.
  void presentIfDue(const runtime::Screen& screen, Micros real) {
    if (beepSignShown_ && real >= beepSignUntil_) showBeepSign(false);
    if (frameWaiting(screen) && real >= nextFrameAt_ && (stale_ || frameLead() < refreshInterval_)) present(screen);
  }

  Micros frameLead() const { return pacer_.leadOf(frameAt_); }

  // Quiet: nothing on show is about to change, no button is down (on the
  // mouse, or held by a key) and no input came lately. What the lesson does
  // then shows nothing and reads nothing new, so it may run ahead; input
  // forgives the lead (see waitForRealTime), and a frame that changes waits
  // for its time.
  bool quiet(const runtime::Screen& screen, Micros real) const {
    return (buttons_ | keyboard_.buttons()) == 0 && !stale_ && !beepSignShown_ &&
           screen.generation() == shownGeneration_ && real - lastInputAt_ >= kQuietAfterInput;
  }

  // Waits until real time catches up with the lesson clock `now`, presenting
  // a finished frame when it is due. Input cuts the wait short once the lead
  // is under one refresh, so the lesson reacts to a click at once; in a long
  // pause the lesson stays paused, the input waiting for it in the pointer.
  // In a `calm` wait the lead is idle running alone, and input forgives it.
  void waitForRealTime(Micros now, const runtime::Screen& screen, runtime::Pointer& pointer, bool calm) {
    bool input = false;
    for (;;) {
      const Micros real = realMicros();
      presentIfDue(screen, real);
      if (hungUp) closed_ = true;
      const Micros ahead = pacer_.ahead(now);
      if (closed_ || ahead <= 0) return;
      if (input && calm) {
        pacer_.catchUp(now);
        return;
      }
      if (input && ahead < refreshInterval_) return;
      Micros timeout = input ? ahead - refreshInterval_ + 1 : ahead;
      if (frameWaiting(screen))
        timeout = std::min(timeout, std::max(nextFrameAt_ - real, frameLead() - refreshInterval_ + 1));
      if (beepSignShown_) timeout = std::min(timeout, beepSignUntil_ - real);
      // The sound device rests while the lesson is quiet, and opens again
      // once the pupil moves, when the lesson waits anyway: before a beep,
      // and not in the way of the input itself.
      if (calm)
        beep_.rest();
      else if (real - lastInputAt_ < kQuietAfterInput)
        beep_.wake();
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
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        return handleKey(event.key, pointer);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const std::uint8_t bit = buttonBits(SDL_BUTTON(event.button.button));
        if (!bit) return false;
        buttons_ = event.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
        pushPointer(pointer, event.button.x, event.button.y, false);
        return true;
      }
      case SDL_MOUSEMOTION:
        buttons_ = buttonBits(event.motion.state);
        pushPointer(pointer, event.motion.x, event.motion.y, true);
        return true;
    }
    return false;
  }

  // Mouse events come in window pixels.
  void pushPointer(runtime::Pointer& pointer, int x, int y, bool motion) {
    const SDL_Point at = windowToScreen(view_->picture(), x, y);
    if (const auto state = keyboard_.mouse(at.x, at.y, buttons_, motion)) pointer.push(*state);
    noteInput();
  }

  void noteInput() { lastInputAt_ = realMicros(); }

  // F11 toggles full screen, Esc leaves it; neither reaches the lesson. The
  // other keys are the keyboard pointer's.
  bool handleKey(const SDL_KeyboardEvent& key, runtime::Pointer& pointer) {
    const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    if (key.keysym.sym == SDLK_F11) {
      if (key.type == SDL_KEYDOWN && !key.repeat)
        SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      return false;
    }
    if (key.keysym.sym == SDLK_ESCAPE) {
      if (key.type == SDL_KEYDOWN && fullscreen) SDL_SetWindowFullscreen(window_, 0);
      return false;
    }
    if (replay_) return replayKey(key);
    if (!keyboard_.key(key, pointer)) return false;
    noteInput();
    return true;
  }

  // Shows the screen if it is finished and looks different from the frame
  // on show (a held menu item redraws itself plain and highlighted again on
  // every pass): only the rows that changed. Where the window lost its
  // picture or changed its size, all of it.
  void present(const runtime::Screen& screen) {
    std::pair<int, int> rows{0, 0};
    if (screen.finished() && screen.generation() != shownGeneration_) {
      shownGeneration_ = screen.generation();
      screen.compose(std::span<std::uint8_t, kFrameBytes>(composed_.data(), kFrameBytes));
      rows = everShown_ ? changedRows(composed_, frame_) : std::pair{0, kScreenHeight};
      if (rows.first != rows.second) std::swap(composed_, frame_);
    }
    const bool whole = stale_ || !everShown_;
    stale_ = false;
    if (rows.first == rows.second && !(whole && everShown_)) return;
    if (whole)
      view_->redraw(shownPixels());
    else
      view_->drawRows(shownPixels(), rows.first, rows.second);
    nextFrameAt_ = realMicros() + refreshInterval_;
    if (!everShown_) {
      everShown_ = true;
      // Opening the audio device takes a while; the first frame goes first.
      std::string why;
      if (!beep_.open(why)) std::cerr << "equidistant: no sound (" << why << ")\n";
    }
  }

  // The sign of a beep, outside the lesson's picture: the title and the
  // border around the picture.
  void showBeepSign(bool on) {
    if (on == beepSignShown_) return;
    beepSignShown_ = on;
    SDL_SetWindowTitle(window_, on ? kBeepingTitle : kTitle);
    view_->lightBorder(on);
  }

  // Declared first, so SDL shuts down after everything else, the beep's audio
  // device included.
  struct SdlShutdown {
    ~SdlShutdown() { SDL_Quit(); }
  } shutdown_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlView> view_;
  SdlBeep beep_;
  SdlKeyboardPointer keyboard_;
  session::Replay* replay_;
  runtime::Pointer ignoredPointer_;  // takes the user's pointer during a replay
  std::vector<std::uint8_t> marked_;  // the frame on show with a replay's mark
  std::vector<std::uint8_t> frame_ = std::vector<std::uint8_t>(kFrameBytes);     // the frame on show
  std::vector<std::uint8_t> composed_ = std::vector<std::uint8_t>(kFrameBytes);  // the next one, to compare

  session::Pacer pacer_{realMicros};
  Micros lastPump_ = 0;
  Micros lastSyncAt_ = 0;  // the lesson clock at the last sync
  Micros quietUntil_ = 0;  // the lesson clock up to which a quiet stretch goes
  Micros lastInputAt_ = 0;
  Micros refreshInterval_ = 0;
  Micros nextFrameAt_ = 0;  // real time from which the next frame may go out
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  std::uint64_t frameGeneration_ = ~std::uint64_t{0};  // the latest finished frame
  Micros frameAt_ = 0;  // and its time on the lesson clock
  bool everShown_ = false;
  bool stale_ = false;  // the window lost its picture and needs it again
  bool closed_ = false;
  std::uint8_t buttons_ = 0;
  bool visualBeep_ = true;
  bool beepSignShown_ = false;
  Micros beepSignUntil_ = 0;
};

// Xlib hands the window's title to the window manager through the C
// library's multibyte conversion, which is right only in a UTF-8 locale.
// Only the character type is taken from the user's locale: numbers written
// by the program stay as they are.
void useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Why SDL found no window to open: its own reason, and what the display is.
std::string noWindowError(std::string_view reason) {
  const char* display = std::getenv("DISPLAY");
  const std::string where =
      display && *display ? std::string("the display is ") + display : "no display: DISPLAY is not set";
  return "cannot open the lesson window: " + std::string(reason) + " (" + where + ")";
}

}  // namespace

std::unique_ptr<LessonWindow> openWindow(const WindowOptions& options, std::string& error) {
  useUtf8Characters();
  // Outside a Wayland session, trying Wayland only makes its library complain
  // on stderr.
  if (!SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = noWindowError(SDL_GetError());
    return nullptr;
  }
  // With no display SDL quietly falls back to a driver that shows nothing.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy") {
    SDL_Quit();
    error = noWindowError("the video driver '" + std::string(driver) + "' shows no window");
    return nullptr;
  }
  // On X11 the window's own surface, not one made by a GPU renderer: under a
  // software OpenGL that costs a hundred megabytes and as many threads.
  // Wayland has no surface of its own: SDL makes one with a renderer there.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  struct sigaction hangUp{};
  hangUp.sa_handler = onHangUp;
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
  sigaction(SIGQUIT, &hangUp, nullptr);
  auto window = std::make_unique<SdlWindow>(options);
  if (!window->open(options, error)) return nullptr;
  return window;
}

}  // namespace platform
