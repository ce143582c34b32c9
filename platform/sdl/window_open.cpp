#include "platform/sdl/window_open.h"

#include <X11/Xlib.h>
#include <langinfo.h>
#include <pthread.h>

#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <thread>
#include <utility>

#include "messages/messages.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_size.h"
#include "runtime/screen.h"
#include "session/message_escape.h"

namespace platform {
namespace {

using runtime::kScreenHeight;
using runtime::kScreenWidth;

std::atomic<bool> hangUpSeen = false;

DisplayLost displayLost = nullptr;
// Xlib ends the program when this returns; the host's ending comes first.
extern "C" int onDisplayLost(Display* display) {
  if (displayLost) displayLost(XDisplayString(display));
  return 0;
}

// The usable area of the display: the display less its panels.
SDL_Rect usableArea() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {0, 0, kScreenWidth, kScreenHeight + kTitleBarRoom};
  return usable;
}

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
      display && *display ? messages::filled(_("the display is {0}"), {session::escapedForMessage(display)})
                          : std::string(_("no display: DISPLAY is not set"));
  return messages::filled(_("cannot open the lesson window: {0} ({1})"), {reason, where});
}

// SDL's wait for events does not end at a signal. The signals that close the
// window are blocked in every thread (so before SDL starts any, and in place
// of SDL's own handlers) and taken by a thread of their own, which wakes the
// wait with a quit event, as closing the window does.
void closeOnHangUp() {
  sigset_t hangUps;
  sigemptyset(&hangUps);
  for (const int signal : {SIGHUP, SIGQUIT, SIGTERM, SIGINT}) sigaddset(&hangUps, signal);
  pthread_sigmask(SIG_BLOCK, &hangUps, nullptr);
  std::thread([hangUps] {
    for (int signal; sigwait(&hangUps, &signal) == 0;) {
      hangUpSeen = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }).detach();
}

}  // namespace

bool hungUp() { return hangUpSeen; }

std::optional<OpenWindow> OpenWindow::open(const char* title, int scale, bool fullscreen, DisplayLost lost,
                                           std::string& error) {
  useUtf8Characters();
  closeOnHangUp();
  // Outside a Wayland session, trying Wayland only makes its library complain
  // on stderr.
  if (!SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = noWindowError(SDL_GetError());
    return std::nullopt;
  }
  OpenWindow opened;
  opened.sdlUp_ = true;
  // With no display SDL quietly falls back to a driver that shows nothing.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy") {
    error = noWindowError(messages::filled(_("the video driver '{0}' shows no window"), {driver}));
    return std::nullopt;
  }
  // On X11 the window's own surface, not one made by a GPU renderer: under a
  // software OpenGL that costs a hundred megabytes and as many threads.
  // Wayland has no surface of its own: SDL makes one with a renderer there.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (driver == "x11" && lost) {
    displayLost = lost;
    XSetIOErrorHandler(onDisplayLost);
  }

  const SDL_Rect usable = usableArea();
  const bool wholeScalesOnly = scale > 0;
  WindowSize size = openingSize(usable.w, usable.h);
  if (wholeScalesOnly) {
    const int fit = fittingWholeScale(usable.w, usable.h);
    if (scale > fit) {
      std::cerr << messages::fromProgram(messages::filled(_("--scale {0} does not fit the display; using {1}"),
                                                          {std::to_string(scale), std::to_string(fit)}))
                << '\n';
      scale = fit;
    }
    size = {kScreenWidth * scale, kScreenHeight * scale};
  }
  opened.window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                    SDL_WINDOW_RESIZABLE);
  if (!opened.window_) {
    error = messages::filled(_("cannot open the lesson window ({0})"), {SDL_GetError()});
    return std::nullopt;
  }
  setWindowIcon(opened.window_);
  // Smaller than the screen, the window would cut the picture off.
  SDL_SetWindowMinimumSize(opened.window_, kScreenWidth, kScreenHeight);
  opened.fullScreen_ = std::make_unique<FullScreen>(opened.window_);
  if (fullscreen) opened.fullScreen_->set(true);
  opened.view_ = std::make_unique<SdlView>(opened.window_, wholeScalesOnly);
  if (std::string why; !opened.view_->canDraw(why)) {
    error = messages::filled(_("cannot draw into the lesson window: {0}"), {why});
    return std::nullopt;
  }
  return opened;
}

OpenWindow::OpenWindow(OpenWindow&& other) noexcept
    : sdlUp_(std::exchange(other.sdlUp_, false)),
      window_(std::exchange(other.window_, nullptr)),
      view_(std::move(other.view_)),
      fullScreen_(std::move(other.fullScreen_)) {}

OpenWindow::~OpenWindow() {
  view_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) SDL_Quit();
}

}  // namespace platform
