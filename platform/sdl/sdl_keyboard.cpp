#include "platform/sdl/sdl_keyboard.h"

#include <cstdlib>

namespace platform {

std::optional<session::Key> keyFromSdl(const SDL_Keysym& key) {
  if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
  switch (key.sym) {
    case SDLK_LEFT: return session::Key::kLeft;
    case SDLK_RIGHT: return session::Key::kRight;
    case SDLK_UP: return session::Key::kUp;
    case SDLK_DOWN: return session::Key::kDown;
    case SDLK_SPACE: return session::Key::kSpace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return session::Key::kEnter;
    case SDLK_BACKSPACE: return session::Key::kBackspace;
    case SDLK_DELETE: return session::Key::kDelete;
    case SDLK_0: return session::Key::kDigit0;
    default:
      if (key.sym >= SDLK_1 && key.sym <= SDLK_9)
        return static_cast<session::Key>(static_cast<int>(session::Key::kDigit1) + (key.sym - SDLK_1));
      return std::nullopt;
  }
}

std::optional<runtime::PointerState> SdlKeyboardPointer::mouse(int x, int y, std::uint8_t buttons, bool motion) {
  if (motion && warpedTo_ && std::abs(x - warpedTo_->x) <= 1 && std::abs(y - warpedTo_->y) <= 1) {
    warpedTo_.reset();
    return std::nullopt;
  }
  warpedTo_.reset();
  const runtime::PointerState state = keys_.handleMouse(x, y, buttons);
  cursorAt_ = SDL_Point{keys_.x(), keys_.y()};
  return state;
}

void SdlKeyboardPointer::sync(runtime::Micros now, runtime::Pointer& pointer) {
  now_ = now;
  push(keys_.takeDue(now), pointer);
}

bool SdlKeyboardPointer::key(const SDL_KeyboardEvent& event, runtime::Pointer& pointer) {
  const std::optional<session::Key> key = keyFromSdl(event.keysym);
  if (!key) return false;
  push(keys_.handleKey({*key, event.type == SDL_KEYDOWN, event.repeat != 0, (event.keysym.mod & KMOD_SHIFT) != 0}, now_),
       pointer);
  return true;
}

// Moves the cursor to the middle of the window pixels that show the pointer's
// screen pixel, when the keys moved it.
void SdlKeyboardPointer::push(const std::vector<runtime::PointerState>& states, runtime::Pointer& pointer) {
  if (states.empty()) return;
  for (const runtime::PointerState& state : states) pointer.push(state);
  const SDL_Point at{keys_.x(), keys_.y()};
  if (!window_ || !view_ || (cursorAt_ && cursorAt_->x == at.x && cursorAt_->y == at.y)) return;
  const SDL_Point inWindow = screenToWindow(view_->picture(), at.x, at.y);
  warpedTo_ = cursorAt_ = at;
  SDL_WarpMouseInWindow(window_, inWindow.x, inWindow.y);
}

}  // namespace platform
