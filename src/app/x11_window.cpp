#include "app/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The window's X11 side; false where it has none.
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version out of the struct to know its layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

// The window of a running EWMH window manager names itself in the same property as the
// root window does; only such a manager acts on a request for full screen.
bool WindowManagerMakesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return true;
  Display* dpy = info.info.x11.display;
  const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  const auto named = [&](::Window of) -> ::Window {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window w = 0;
    // A property of another type still returns Success, hence the tests on type, format and count.
    // Xlib hands over format 32 items as longs, which is why the data can be read as a Window.
    if (XGetWindowProperty(dpy, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
      w = *reinterpret_cast<::Window*>(data);
    }
    if (data) XFree(data);
    return w;
  };
  const ::Window wm = named(DefaultRootWindow(dpy));
  // A manager that has ended may leave its window's number on the root. Reading from that dead
  // window raises an X error; with OnXError installed the call returns, named gives 0, and the
  // answer is false.
  return wm != 0 && named(wm) == wm;
}

// A new background does not repaint what is already shown, so this belongs before the window is
// mapped. Nothing is flushed here; the flush in MapWithoutWaiting sends this request too.
bool SetWhiteBackground(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return false;
  Display* dpy = info.info.x11.display;
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, info.info.x11.window, &a) || a.visual == nullptr ||
      a.visual->c_class != TrueColor) {
    return false;
  }
  // White in a true-colour visual: every bit of each colour set.
  XSetWindowBackground(dpy, info.info.x11.window,
                       a.visual->red_mask | a.visual->green_mask | a.visual->blue_mask);
  return true;
}

int X11ConnectionFd(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return -1;
  return ConnectionNumber(info.info.x11.display);
}

void SyncX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (X11Of(window, info)) XSync(info.info.x11.display, False);
}
