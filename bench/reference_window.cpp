// The reference for the window benchmarks: the least an SDL2 window of the
// lesson window's size does. It draws its picture once, blocks in
// SDL_WaitEvent, and draws a square where it is clicked. It draws with SDL's
// software renderer, which paints the window's own surface, the surface the
// lesson window paints directly; so the figures compare the two programs' own
// work, not two ways to the display.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 800, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0x30, 0x60, 0xE8, 0xFF);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  for (SDL_Event event; SDL_WaitEvent(&event);) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      const SDL_Rect square{event.button.x - 10, event.button.y - 10, 20, 20};
      SDL_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 0xFF);
      SDL_RenderFillRect(renderer, &square);
      SDL_RenderPresent(renderer);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_RenderPresent(renderer);
    }
  }
  SDL_Quit();
  return 0;
}
