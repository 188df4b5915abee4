#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/device_context.h"

struct _XGC;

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

// The file descriptor of the window's X connection; -1 where there is none (not X11).
int X11ConnectionFd(SDL_Window* window);
// Waits until the server has sent every event it has for the connection (nothing elsewhere).
void SyncX11(SDL_Window* window);

// Whether e is the X server's exposure of the window; then serial is the number of the
// last request of ours the server had done when it exposed the window.
bool IsExposure(const SDL_Event& e, SDL_Window* window, unsigned long& serial);

// Sends pixels to the window over its X connection, not through shared memory: for a new
// window's first screen, whose shared pages are in memory on neither side yet (making them
// so costs more than sending the pixels). Not ready where it cannot: not X11, or a window
// other than 24-bit true colour in the frame's XRGB pixels.
class WindowPixelSender {
 public:
  explicit WindowPixelSender(SDL_Window* window);
  ~WindowPixelSender();
  WindowPixelSender(const WindowPixelSender&) = delete;
  WindowPixelSender& operator=(const WindowPixelSender&) = delete;

  bool Ready() const { return gc_ != nullptr; }
  // Whether the server maps the window itself when asked, at once: no other client (a window
  // manager) has the root window's requests to map redirected to it.
  bool MapsAtOnce() const { return mapsAtOnce_; }
  // The pixels of r, its top-left one at pixels, its lines pitch pixels apart.
  void Send(const std::uint32_t* pixels, int pitch, const PixelRect& r);
  void Flush();
  // The number the X connection gives its next request.
  unsigned long NextSerial() const;

 private:
  void* display_ = nullptr;  // the SDL window's Display
  unsigned long window_ = 0;
  _XGC* gc_ = nullptr;
  bool mapsAtOnce_ = false;
};
