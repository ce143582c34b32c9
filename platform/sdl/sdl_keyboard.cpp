/*
 * Translates SDL key symbols into session keys and tells the cursor's own moves from the user's.
 * moveTo() records each target before it warps the cursor, and acceptMouse() checks motions
 * against that record. What matches is swallowed; any other report updates the position that
 * moveTo() compares with.
 */
#include "platform/sdl/sdl_keyboard.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/screen.h"

namespace platform {

using session::Key;

std::optional<Key> keyFromSdl(const SDL_Keysym& key) {
  if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
  switch (key.sym) {
    case SDLK_LEFT: return Key::kLeft;
    case SDLK_RIGHT: return Key::kRight;
    case SDLK_UP: return Key::kUp;
    case SDLK_DOWN: return Key::kDown;
    case SDLK_SPACE: return Key::kSpace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::kEnter;
    case SDLK_BACKSPACE: return Key::kBackspace;
    case SDLK_DELETE: return Key::kDelete;
    case SDLK_0: return Key::kDigit0;
    case SDLK_HOME: return Key::kHome;
    default:
      // Digits map by offset, so the nine Key values from kDigit1 on must stay in digit order:
      // SDLK_3 gives kDigit1 + 2.
      if (key.sym >= SDLK_1 && key.sym <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::kDigit1) + (key.sym - SDLK_1));
      return std::nullopt;
  }
}

// Enough for the arrows' moves a busy machine may be behind by.
constexpr std::size_t kWarpsKept = 32;

bool SdlCursor::acceptMouse(int x, int y, bool motion) {
  if (motion) {
    const auto own = std::find_if(warps_.begin(), warps_.end(), [&](const SDL_Point& to) {
      return std::abs(x - to.x) <= 1 && std::abs(y - to.y) <= 1;
    });
    // The motions of the moves before it were folded into this one.
    if (own != warps_.end()) {
      warps_.erase(warps_.begin(), own + 1);
      return false;
    }
  }
  // A mouse over the border counts as on the nearest edge pixel, so a later moveTo() to that pixel
  // sends no warp.
  at_ = SDL_Point{std::clamp(x, 0, runtime::kScreenWidth - 1), std::clamp(y, 0, runtime::kScreenHeight - 1)};
  return true;
}

void SdlCursor::moveTo(SDL_Window* window, const PictureRect& picture, int x, int y) {
  if (at_ && at_->x == x && at_->y == y) return;
  const SDL_Point inWindow = screenToWindow(picture, x, y);
  at_ = SDL_Point{x, y};
  warps_.push_back(*at_);
  if (warps_.size() > kWarpsKept) warps_.pop_front();
  SDL_WarpMouseInWindow(window, inWindow.x, inWindow.y);
}

}  // namespace platform
