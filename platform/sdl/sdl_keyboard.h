#pragma once
// The keyboard as a pointer in the SDL window: SDL's keys go to the shared
// KeyPointer, and the system cursor follows the pointer the keys move, so
// the pupil sees it where the lesson reads it.
#include <SDL.h>

#include <optional>

#include "session/key_pointer.h"
#include "platform/sdl/sdl_view.h"
#include "runtime/pointer.h"

namespace platform {

// The key of ours that an SDL key is, if any. Keys held with Ctrl, Alt or
// the system key belong to the desktop.
std::optional<session::Key> keyFromSdl(const SDL_Keysym& key);

class SdlKeyboardPointer {
 public:
  explicit SdlKeyboardPointer(session::MenuCells menu) : keys_(menu) {}
  void attach(SDL_Window* window, const SdlView* view) {
    window_ = window;
    view_ = view;
  }

  // A mouse event at screen pixel (x, y) with `buttons`: the state to push,
  // or nothing for the motion that our own move of the cursor caused.
  std::optional<runtime::PointerState> mouse(int x, int y, std::uint8_t buttons, bool motion);
  // At every event check: pushes what has come due by lesson clock `now`.
  void sync(runtime::Micros now, runtime::Pointer& pointer);
  // A key event: pushes what the key does and moves the cursor along.
  // Returns whether it was one of the pointer's keys.
  bool key(const SDL_KeyboardEvent& event, runtime::Pointer& pointer);
  // The buttons held down, by a key or by the mouse.
  std::uint8_t buttons() const { return keys_.buttons(); }

 private:
  void push(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer);

  session::KeyPointer keys_;
  SDL_Window* window_ = nullptr;
  const SdlView* view_ = nullptr;
  runtime::Micros now_ = 0;
  // Where the cursor was sent: its motion event comes back at that pixel,
  // or, where the window's scale rounds, beside it.
  std::optional<SDL_Point> warpedTo_;
  std::optional<SDL_Point> cursorAt_;  // the screen pixel under the cursor, as far as we know
};

}  // namespace platform
