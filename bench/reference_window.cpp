// The reference for the window benchmarks: the least an SDL2 window of the
// lesson window's size does. It draws its picture once, blocks in
// SDL_WaitEvent, and draws a square where it is clicked. It draws with SDL's
// software renderer, which paints the window's own surface, the surface the
// lesson window paints directly; so the figures compare the two programs' own
// work, not two ways to the display.
//   --fullscreen  lays the window over the whole display, as the lesson does
//                 on an X server without a window manager;
//   --move        after the first click, shows a new picture every 250 ms
//                 (the pace of the lesson's moving vertex): the whole window
//                 cleared, a square one step further on.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  bool fullscreen = false, move = false;
  for (int i = 1; i < argc; ++i) {
    fullscreen = fullscreen || std::strcmp(argv[i], "--fullscreen") == 0;
    move = move || std::strcmp(argv[i], "--move") == 0;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), 1280, 800};
  if (fullscreen && SDL_GetDisplayBounds(0, &place) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", place.x, place.y, place.w, place.h, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  const auto clear = [&] {
    SDL_SetRenderDrawColor(renderer, 0x30, 0x60, 0xE8, 0xFF);
    SDL_RenderClear(renderer);
  };
  const auto square = [&](int x, int y) {
    const SDL_Rect rect{x - 10, y - 10, 20, 20};
    SDL_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 0xFF);
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderPresent(renderer);
  };
  clear();
  SDL_RenderPresent(renderer);
  bool moving = false;
  SDL_Point at{};
  Uint32 stepAt = 0;
  for (;;) {
    SDL_Event event;
    const int wait = moving ? int(stepAt - SDL_GetTicks()) : -1;
    if (moving && wait <= 0) {
      stepAt += 250;
      at.x = (at.x + 20) % place.w;
      clear();
      square(at.x, at.y);
      continue;
    }
    if (!SDL_WaitEventTimeout(&event, wait)) continue;
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      at = {event.button.x, event.button.y};
      square(at.x, at.y);
      if (move && !moving) stepAt = SDL_GetTicks() + 250;
      moving = move;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_RenderPresent(renderer);
    }
  }
  SDL_Quit();
  return 0;
}
