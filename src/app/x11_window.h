#pragma once

#include <SDL.h>

// Whether something will act on the window's request for full screen: a running EWMH
// window manager on X11 (always true elsewhere).
bool WindowManagerMakesFullscreen(SDL_Window* window);

// Makes the window's background white, which the X server then paints wherever the window
// is shown or exposed, before the program draws. False where that cannot be done (not X11,
// a visual without true colour): the window's background is then not known.
bool SetWhiteBackground(SDL_Window* window);

// Asks the X server to map the window now, without waiting for it: the server maps it and
// paints its background while the program draws the first screen. SDL_ShowWindow must still
// follow, and finds the window mapped. False where that cannot be done (not X11).
bool MapWithoutWaiting(SDL_Window* window);
