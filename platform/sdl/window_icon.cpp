#include "platform/sdl/window_icon.h"

#include <cstdint>

namespace platform {

// Drawn from the lesson's picture at build time (tools/make_icon.cpp).
extern const int kWindowIconSize;
extern const std::uint8_t kWindowIconRgba[];

void setWindowIcon(SDL_Window* window) {
  // SDL copies the pixels into the window's icon property.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32, kWindowIconSize * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the window works without its icon
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace platform
