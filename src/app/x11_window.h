#pragma once

#include <SDL.h>

// Whether something will act on the window's request for full screen: a running EWMH
// window manager on X11 (always true elsewhere).
bool WindowManagerMakesFullscreen(SDL_Window* window);
