#pragma once

#include <SDL.h>

// Whether something will act on the window's request for full screen: a running EWMH
// window manager on X11 (always true elsewhere).
bool WindowManagerMakesFullscreen(SDL_Window* window);

// Makes the window's background white, which the X server then paints wherever the window
// is shown or exposed, before the program draws. False where that cannot be done (not X11,
// a visual without true colour).
bool SetWhiteBackground(SDL_Window* window);

// The file descriptor of the window's X connection; -1 where there is none (not X11).
int X11ConnectionFd(SDL_Window* window);
// Waits until the server has sent every event it has for the connection (nothing elsewhere).
void SyncX11(SDL_Window* window);
