#pragma once
// The keyboard in the SDL window: SDL's keys as the session's, and the system
// cursor sent where the keys move the pointer, so the pupil sees it where the
// lesson reads it.
#include <SDL.h>

#include <deque>
#include <optional>

#include "platform/sdl/sdl_view.h"
#include "session/key_pointer.h"

namespace platform {

// The key of ours that an SDL key is, if any. Keys held with Ctrl, Alt or
// the system key belong to the desktop.
std::optional<session::Key> keyFromSdl(const SDL_Keysym& key);

class SdlCursor {
 public:
  // The mouse reported screen pixel (x, y): false for the motion that our
  // own move of the cursor caused.
  bool acceptMouse(int x, int y, bool motion);
  // Moves the cursor to the middle of the window pixels that show screen
  // pixel (x, y), unless it is there already.
  void moveTo(SDL_Window* window, const PictureRect& picture, int x, int y);

 private:
  // Where the cursor was sent, oldest first: each move's motion event comes
  // back at that pixel (or, where the window's scale rounds, beside it), in
  // order, but on a busy machine only after the keys have moved it on.
  std::deque<SDL_Point> warps_;
  std::optional<SDL_Point> at_;  // the screen pixel under the cursor, as far as we know
};

}  // namespace platform
