#pragma once
// The program's icon on the lesson window, as the desktop shows it in the
// task bar and the window switcher.
#include <SDL.h>

namespace platform {

void setWindowIcon(SDL_Window* window);

}  // namespace platform
