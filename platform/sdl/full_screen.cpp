/*
 * Switches a window in and out of full screen in one of two ways, chosen once at construction.
 * With a window manager, SDL is asked for desktop full screen, and the window's own flag is the
 * state. Without one, set() moves and sizes the window over its display itself; byHand_ is then
 * the state, and windowed_ the place to go back to.
 */
#include "platform/sdl/full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// A window manager of our time says so on the root window
// (_NET_SUPPORTING_WM_CHECK). Elsewhere than on X11, assume one.
bool hasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // True looks the atom up without creating it: None means that nobody on this display has ever
  // named it.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long items, rest;
  unsigned char* value = nullptr;
  // The call also succeeds when the property is missing, with no items, so `items` is checked too.
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &rest, &value) == Success &&
                     items == 1;
  if (value) XFree(value);
  return found;
}

}  // namespace

FullScreen::FullScreen(SDL_Window* window) : window_(window), managed_(hasWindowManager(window)) {}

bool FullScreen::on() const { return managed_ ? (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 : byHand_; }

void FullScreen::set(bool on) {
  if (managed_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // A repeated set(true) must stop here, or windowed_ would be overwritten with the full-screen
  // bounds.
  if (on == byHand_) return;
  byHand_ = on;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  } else {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

}  // namespace platform
