#include "app/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The window's X11 side; false where it has none.
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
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
    if (XGetWindowProperty(dpy, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
      w = *reinterpret_cast<::Window*>(data);
    }
    if (data) XFree(data);
    return w;
  };
  const ::Window wm = named(DefaultRootWindow(dpy));
  return wm != 0 && named(wm) == wm;
}

bool MapWithoutWaiting(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return false;
  XMapRaised(info.info.x11.display, info.info.x11.window);
  XFlush(info.info.x11.display);
  return true;
}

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

WindowPixelSender::WindowPixelSender(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return;
  Display* dpy = info.info.x11.display;
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, info.info.x11.window, &a) || a.visual == nullptr ||
      a.visual->c_class != TrueColor || a.depth != 24 || a.visual->red_mask != 0xFF0000 ||
      a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF) {
    return;
  }
  // The server keeps such pixels in 32 bits too, so that they go as they are.
  int count = 0;
  bool same = false;
  if (XPixmapFormatValues* formats = XListPixmapFormats(dpy, &count)) {
    for (int i = 0; i < count; ++i)
      same = same || (formats[i].depth == 24 && formats[i].bits_per_pixel == 32);
    XFree(formats);
  }
  if (!same) return;
  XWindowAttributes root;
  mapsAtOnce_ = XGetWindowAttributes(dpy, DefaultRootWindow(dpy), &root) &&
                (root.all_event_masks & SubstructureRedirectMask) == 0;
  display_ = dpy;
  window_ = info.info.x11.window;
  gc_ = XCreateGC(dpy, window_, 0, nullptr);
}

WindowPixelSender::~WindowPixelSender() {
  if (!gc_) return;
  Display* dpy = static_cast<Display*>(display_);
  XFreeGC(dpy, gc_);
  XFlush(dpy);
}

void WindowPixelSender::Send(const std::uint32_t* pixels, int pitch, const PixelRect& r) {
  if (!gc_ || r.right <= r.left || r.bottom <= r.top) return;
  XImage image{};
  image.width = pitch;
  image.height = r.bottom - r.top;
  image.format = ZPixmap;
  image.data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
  image.byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = 24;
  image.bytes_per_line = pitch * 4;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  if (!XInitImage(&image)) return;
  XPutImage(static_cast<Display*>(display_), window_, gc_, &image, 0, 0, r.left, r.top,
            static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(image.height));
}

void WindowPixelSender::Flush() {
  if (gc_) XFlush(static_cast<Display*>(display_));
}

unsigned long WindowPixelSender::NextSerial() const {
  return gc_ ? XNextRequest(static_cast<Display*>(display_)) : 0;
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

bool IsExposure(const SDL_Event& e, SDL_Window* window, unsigned long& serial) {
  if (e.type != SDL_SYSWMEVENT || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type != Expose) return false;
  SDL_SysWMinfo info;
  if (!X11Of(window, info) || x.xexpose.window != info.info.x11.window) return false;
  serial = x.xexpose.serial;
  return true;
}
