// The lesson window on SDL2, a backend of the live session: SDL's clock and
// wait, its events as the session's input, and the frame, the title and the
// beep shown in the window.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <utility>
#include <vector>

#include "messages/messages.h"
#include "platform/sdl/replay_band.h"
#include "platform/sdl/sdl_beep.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_view.h"
#include "platform/sdl/shown_frame.h"
#include "platform/sdl/window_open.h"
#include "session/beep_tone.h"
#include "session/pointer_mark.h"

namespace platform {
namespace {

using runtime::Micros;
using session::RealTime;

constexpr const char* kTitle = "３点から等しい距離にある点 — Equidistant";
// How long the sign of a beep shows: as long as the tone.
constexpr Micros kBeepSignTime = Micros{session::kBeepMs} * 1000;

std::uint8_t buttonBits(Uint32 sdlMask) {
  std::uint8_t bits = 0;
  if (sdlMask & SDL_BUTTON_LMASK) bits |= runtime::bitOf(runtime::Button::k0);
  if (sdlMask & SDL_BUTTON_RMASK) bits |= runtime::bitOf(runtime::Button::k1);
  return bits;
}

class SdlWindow final : public session::Backend {
 public:
  SdlWindow(OpenWindow open, bool visualBeep, bool replay, SavePicture savePicture)
      : window_(std::move(open)),
        band_(replay ? std::make_optional<ReplayBand>() : std::nullopt),
        savePicture_(std::move(savePicture)),
        visualBeep_(visualBeep),
        refreshInterval_(window_.refreshInterval()) {}

  RealTime readClock() override {
    using namespace std::chrono;
    return RealTime(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
  }

  Micros refreshInterval() const override { return refreshInterval_; }

  // Only a press beeps, so the sound device is woken by the pupil's input,
  // once the lesson has it, to be ready before the beep; and rests after a
  // while without input or beep, also while the lesson draws by itself (a
  // vertex moving). An idle window sleeps until input, the end of the
  // lesson's wait, or the moment the device is to rest.
  void waitUntil(RealTime deadline, bool) override {
    RealTime real = readClock();
    if (std::exchange(inputSinceWait_, false))
      beep_.wake();
    else
      beep_.rest();
    if (const std::optional<Uint64> ms = beep_.msUntilRest()) deadline = std::min(deadline, real + Micros(*ms) * 1000);
    if (beepSignShown_) deadline = std::min(deadline, beepSignUntil_);
    if (!closeRequested() && real < deadline) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<Micros>(1, (deadline - real + 999) / 1000))))
        handle(event);
      real = readClock();
    }
    if (beepSignShown_ && real >= beepSignUntil_) showBeepSign(false);
    redrawIfLost();
  }

  void takeInput(std::vector<session::Input>& into) override {
    for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
    redrawIfLost();
    into.insert(into.end(), input_.begin(), input_.end());
    input_.clear();
  }

  bool closeRequested() const override { return closed_ || hungUp(); }

  // Only what changed goes out: a held menu item redraws itself plain and
  // highlighted again on every pass, and looks the same.
  bool present(const runtime::Screen& screen) override {
    const FrameChanges& changes = shown_.update(screen);
    if (changes.none()) return false;
    if (!everShown_ || mark_)
      window_.view().redraw(shownPixels());
    else
      window_.view().drawChanges(shownPixels(), changes);
    if (!everShown_) {
      everShown_ = true;
      // A round trip to the X server, after the first frame rather than before.
      SDL_GetGlobalMouseState(&mouseRestedAt_.x, &mouseRestedAt_.y);
      // Opening the audio device takes a while; the first frame goes first.
      std::string why;
      if (!beep_.open(why)) std::cerr << messages::fromProgram(messages::filled(_("no sound ({0})"), {why})) << '\n';
    }
    return true;
  }

  void beep(session::LessonTime) override {
    beep_.beep();
    if (!visualBeep_) return;
    beepSignUntil_ = readClock() + kBeepSignTime;
    showBeepSign(true);
  }

  void showError(std::string_view message) override {
    // Fails at once where no message box can be shown; the host has written
    // the message to stderr already.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, std::string(message).c_str(), window_.get());
  }

  void showReplayMark(const runtime::PointerState& mark) override {
    mark_ = mark;
    stale_ = true;
    redrawIfLost();
  }

  void showReplayStatus(const std::string& status) override {
    status_ = status;
    showTitle();
  }

  void showReplayPosition(const session::ReplayPosition& position) override {
    if (band_ && band_->show(position)) window_.view().showBand(band_->pixels());
  }

  void showNotice(const std::string& notice) override {
    notice_ = notice;
    showTitle();
  }

  void showKeyPointer(int x, int y, std::uint8_t) override { cursor_.moveTo(window_.get(), window_.view().picture(), x, y); }

 private:
  void handle(const SDL_Event& event) {
    inputSinceWait_ = inputSinceWait_ || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                      event.type == SDL_MOUSEMOTION;
    switch (event.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          stale_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: handleKey(event.key); break;
      case SDL_MOUSEBUTTONDOWN:
        if (pressBandKey(event.button.x, event.button.y)) break;
        [[fallthrough]];
      case SDL_MOUSEBUTTONUP:
        if (const std::uint8_t bit = buttonBits(SDL_BUTTON(event.button.button))) {
          buttons_ = event.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
          takeMouse(event.button.x, event.button.y, false);
        }
        break;
      case SDL_MOUSEMOTION:
        buttons_ = buttonBits(event.motion.state);
        takeMouse(event.motion.x, event.motion.y, true);
        break;
    }
  }

  // Mouse events come in window pixels. A mouse resting over the window as
  // it opens reports where it rests (before the picture is laid out, as
  // nowhere): the keys' pointer stays in the middle until the mouse moves
  // from where it was when the window opened.
  void takeMouse(int x, int y, bool motion) {
    if (motion && !mouseMoved_) {
      if (window_.view().picture().w == 0) return;
      SDL_Point origin;
      SDL_GetWindowPosition(window_.get(), &origin.x, &origin.y);
      if (origin.x + x == mouseRestedAt_.x && origin.y + y == mouseRestedAt_.y) return;
    }
    mouseMoved_ = true;
    const SDL_Point at = windowToScreen(window_.view().picture(), x, y);
    if (cursor_.acceptMouse(at.x, at.y, motion)) input_.push_back(session::MouseInput{at.x, at.y, buttons_});
  }

  // A click on a key's name in a replay's band presses the key.
  bool pressBandKey(int x, int y) {
    const std::optional<SDL_Point> at = band_ ? window_.view().windowToBand(x, y) : std::nullopt;
    const std::optional<session::Key> key = at ? band_->keyAt(at->x, at->y) : std::nullopt;
    if (!key) return false;
    for (const bool down : {true, false}) input_.push_back(session::KeyEvent{.key = *key, .down = down});
    return true;
  }

  // F11 toggles full screen, Esc leaves it, P keeps a picture for print;
  // none of them reaches the lesson.
  void handleKey(const SDL_KeyboardEvent& key) {
    FullScreen& fullScreen = window_.fullScreen();
    const bool plain = !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
    if (key.keysym.sym == SDLK_p && plain && savePicture_) {
      if (key.type == SDL_KEYDOWN && !key.repeat) {
        pictureNote_ = savePicture_(shown_.pixels());
        showTitle();
      }
    } else if (key.keysym.sym == SDLK_F11) {
      if (key.type == SDL_KEYDOWN && !key.repeat) fullScreen.set(!fullScreen.on());
    } else if (key.keysym.sym == SDLK_ESCAPE) {
      if (key.type == SDL_KEYDOWN) fullScreen.set(false);
    } else if (const std::optional<session::Key> ours = keyFromSdl(key.keysym)) {
      input_.push_back(session::KeyEvent{.key = *ours,
                                         .down = key.type == SDL_KEYDOWN,
                                         .repeat = key.repeat != 0,
                                         .shift = (key.keysym.mod & KMOD_SHIFT) != 0});
    }
  }

  // Where the window lost its picture or changed its size, all of it again.
  void redrawIfLost() {
    if (!stale_ || !everShown_) return;
    stale_ = false;
    window_.view().redraw(shownPixels());
  }

  // The frame on show, with a replay's mark over a copy of it: the frame
  // itself stays the lesson's.
  const std::uint8_t* shownPixels() {
    if (!mark_) return shown_.pixels().data();
    marked_ = shown_.pixels();
    session::paintPointerMark(marked_, *mark_);
    return marked_.data();
  }

  // The sign of a beep, outside the lesson's picture: the title and the
  // border around the picture.
  void showBeepSign(bool on) {
    if (on == beepSignShown_) return;
    beepSignShown_ = on;
    showTitle();
    window_.view().lightBorder(on);
  }

  void showTitle() {
    std::string title = beepSignShown_ ? "♪ " : "";
    for (const std::string* part : {&status_, &notice_, &pictureNote_})
      if (!part->empty()) title += *part + " — ";
    SDL_SetWindowTitle(window_.get(), (title + kTitle).c_str());
  }

  // Declared first, so it closes last: SDL shuts down after everything else,
  // the beep's audio device included.
  OpenWindow window_;
  std::optional<ReplayBand> band_;  // a replay's
  SdlBeep beep_;
  SdlCursor cursor_;
  std::vector<session::Input> input_;  // taken from SDL, not yet by the session
  ShownFrame shown_;
  std::optional<runtime::PointerState> mark_;  // a replay's recorded pointer
  std::vector<std::uint8_t> marked_;           // the frame on show with the mark
  std::string status_;                         // a replay's
  std::string notice_;
  SavePicture savePicture_;
  std::string pictureNote_;  // how the last picture for print went
  bool visualBeep_;
  Micros refreshInterval_;
  bool everShown_ = false;
  bool stale_ = false;  // the window lost its picture and needs it again
  bool closed_ = false;
  std::uint8_t buttons_ = 0;
  SDL_Point mouseRestedAt_{};  // on the display, as the window showed its first frame
  bool mouseMoved_ = false;
  bool beepSignShown_ = false;
  bool inputSinceWait_ = false;  // the pupil's, for the sound device
  RealTime beepSignUntil_;
};

}  // namespace

std::unique_ptr<session::Backend> openWindow(const WindowOptions& options, std::string& error) {
  std::optional<OpenWindow> open = OpenWindow::open(kTitle, options.scale, options.replay ? ReplayBand::kRows : 0,
                                                    options.fullscreen, options.displayLost, error);
  if (!open) return nullptr;
  return std::make_unique<SdlWindow>(std::move(*open), options.visualBeep, options.replay, options.savePicture);
}

}  // namespace platform
