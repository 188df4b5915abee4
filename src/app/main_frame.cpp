#include "app/main_frame.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "app/icon.h"
#include "app/key_input.h"
#include "app/ranuvelo_view.h"
#include "app/termination.h"
#include "app/trace.h"
#include "app/x11_window.h"
#include "platform/frame_diff.h"
#include "platform/glyph_cache.h"
#include "platform/raster_dc.h"
#include "platform/speed_work.h"
#include "textscreen/text_screen.h"

namespace {

constexpr int BaseWidth = 642;  // 640 x 400 logical units and a 1-pixel margin
constexpr int BaseHeight = 402;

double MsSince(std::chrono::steady_clock::time_point& t) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - t).count();
  t = now;
  return ms;
}

void TraceEvent(const char* kind, double dispatchMs, double drawMs, double presentMs, long written,
                long presented) {
  std::fprintf(stderr,
               "ranuvelo: trace: %-6s dispatch %.3f ms  draw %.3f ms  present %.3f ms  "
               "written %ld px  presented %ld px\n",
               kind, dispatchMs, drawMs, presentMs, written, presented);
}

}  // namespace

bool NeedsShadow(const SDL_Surface* window) {
  const Uint32 f = window->format->format;
  return f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888;
}

SDL_Surface* DrawTarget(SDL_Surface* window, SDL_Surface* shadow) {
  if (!window) return nullptr;
  if (!NeedsShadow(window)) return window;
  return shadow && !NeedsShadow(shadow) ? shadow : nullptr;
}

CMainFrame::~CMainFrame() {
  SDL_EventFilter filter = nullptr;
  void* frame = nullptr;
  if (SDL_GetEventFilter(&filter, &frame) && frame == this) SDL_SetEventFilter(nullptr, nullptr);
  if (shadow_) SDL_FreeSurface(shadow_);
  if (window_) SDL_DestroyWindow(window_);
}

int DefaultWindowScale(int usableWidth, int usableHeight) {
  return std::max(1, std::min((usableWidth - 16) / BaseWidth, (usableHeight - 64) / BaseHeight));
}

bool CMainFrame::Create(const char* caption, std::string& error) {
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = DefaultWindowScale(usable.w, usable.h);
  window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             BaseWidth * scale, BaseHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  if (!AcquireSurface()) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

void CMainFrame::SetIcon() {
  // On the window itself, so that a window manager without the icon theme shows it too.
  constexpr int Size = 48;  // about 2 ms to draw
  std::vector<std::uint32_t> pixels = RenderIcon(Size);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Size, Size, 32, Size * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void CMainFrame::SetCaption(const char* caption) {
  SDL_SetWindowTitle(window_, caption);
}

bool CMainFrame::AcquireSurface() {
  // A new surface holds none of the pixels the flash took.
  flashRects_.clear();
  if (shadow_) {
    SDL_FreeSurface(shadow_);
    shadow_ = nullptr;
  }
  // A new surface holds nothing the frame knows of.
  frame_.Invalidate();
  surface_ = windowSurface_(window_);
  if (!surface_) return false;
  if (NeedsShadow(surface_)) {
    shadow_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_RGB888);
  }
  // Never 32-bit pixels into a surface of another format: without a shadow, no surface.
  if (!DrawTarget(surface_, shadow_)) surface_ = nullptr;
  return surface_ != nullptr;
}

void CMainFrame::ToggleFullscreen() {
  if (ownFullscreen_) {
    ownFullscreen_ = false;
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    return;
  }
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
    return;
  }
  if (WindowManagerMakesFullscreen(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Without a manager SDL would draw for the screen's size into the unchanged window: the
  // window itself is made to cover the screen, and its new size comes back as a resize.
  SDL_Rect screen;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  ownFullscreen_ = true;
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
}

namespace {

// Where an event draws while the window has no surface: nothing is drawn, but the event
// still changes the state, and the next paint shows it.
class NoSurfaceDc final : public DeviceContext {
 public:
  void FillRect(const PixelRect&, Colorref) override {}
  void Ellipse(const PixelRect&, Colorref, int, Colorref) override {}
  void Line(int, int, int, int, int, Colorref) override {}
  void TextOut(int, int, char32_t, const FontSpec&) override {}
};

}  // namespace

DiffDc CMainFrame::FrameDc(SDL_Surface* target) {
  return DiffDc(frame_, static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
                target->pitch / 4, glyphs_);
}

template <typename F>
void CMainFrame::WithDc(const char* kind, F&& draw) {
  EndFlash();
  if (!Uses(SpeedWork::FrameDiff)) frame_.Invalidate();
  // A surface lost with the last resize is asked for again; once there is one, the whole
  // screen is painted, which also shows what happened meanwhile.
  if (!surface_ && AcquireSurface()) Paint(true);
  if (!surface_) {
    NoSurfaceDc dc;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    draw(dc, w, h);
    frame_.Invalidate();
    view_->AfterPresent();
    return;
  }
  auto t = std::chrono::steady_clock::now();
  SDL_Surface* target = DrawTarget(surface_, shadow_);
  DiffDc dc = FrameDc(target);
  draw(dc, target->w, target->h);
  const double dispatchMs = Tracing() ? MsSince(t) : 0;
  const std::vector<PixelRect>& rects = dc.Finish();
  const double drawMs = Tracing() ? MsSince(t) : 0;
  Present(rects);
  if (Tracing()) {
    TraceEvent(kind, dispatchMs, drawMs, MsSince(t), dc.PixelsWritten(), dc.PixelsPresented());
  }
  // Whatever the event left to save is saved once its frame is on the screen.
  view_->AfterPresent();
}

void CMainFrame::Paint(bool whole) {
  // Nothing to paint into: the paint after the next surface shows the screen.
  if (!surface_) return;
  if (whole) frame_.Invalidate();
  WithDc(whole ? "paint" : "repaint",
         [&](DeviceContext& dc, int w, int h) { view_->OnDraw(dc, w, h); });
}

void CMainFrame::Expose() {
  // The frame still holds the screen; it is drawn again only when it is not known (a
  // surface lost, or got again).
  if (!surface_ && !AcquireSurface()) return;
  if (!frame_.Valid()) {
    Paint(true);
    return;
  }
  EndFlash();
  auto t = std::chrono::steady_clock::now();
  exposed_.assign(1, PixelRect{0, 0, surface_->w, surface_->h});
  Present(exposed_);
  if (Tracing()) TraceEvent("expose", 0, 0, MsSince(t), 0, PixelsIn(exposed_));
}

void CMainFrame::ShowWindow() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) return;
  SDL_ShowWindow(window_);
  TraceStartup("window shown");
}

void CMainFrame::Present(const std::vector<PixelRect>& rects) {
  present_.clear();
  for (const PixelRect& r : rects) {
    SDL_Rect out{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (shadow_) SDL_BlitSurface(shadow_, &out, surface_, &out);
    present_.push_back(out);
  }
  if (!present_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, present_.data(), static_cast<int>(present_.size()));
    if (Flashing()) StartFlash();
  }
}

void CMainFrame::StartFlash() {
  EndFlash();
  const int bytes = surface_->format->BytesPerPixel;
  const Uint32 magenta = SDL_MapRGB(surface_->format, 255, 0, 255);
  for (SDL_Rect r : present_) {
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    if (!SDL_IntersectRect(&r, &whole, &r)) continue;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface_->pitch + r.x * bytes;
      flashSaved_.insert(flashSaved_.end(), row, row + r.w * bytes);
    }
    SDL_FillRect(surface_, &r, magenta);
    flashRects_.push_back(r);
  }
  if (flashRects_.empty()) return;
  SDL_UpdateWindowSurfaceRects(window_, flashRects_.data(), static_cast<int>(flashRects_.size()));
  flashEndsMs_ = SDL_GetTicks64() + FlashMs;
}

void CMainFrame::EndFlash() {
  if (flashRects_.empty()) return;
  const int bytes = surface_->format->BytesPerPixel;
  std::size_t at = 0;
  for (const SDL_Rect& r : flashRects_) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      auto* row = static_cast<std::uint8_t*>(surface_->pixels) +
                  static_cast<std::ptrdiff_t>(y) * surface_->pitch + r.x * bytes;
      std::copy_n(flashSaved_.begin() + static_cast<std::ptrdiff_t>(at), r.w * bytes, row);
      at += static_cast<std::size_t>(r.w * bytes);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, flashRects_.data(), static_cast<int>(flashRects_.size()));
  flashRects_.clear();
  flashSaved_.clear();
}

void CMainFrame::SetTimer(unsigned id, unsigned periodMs) {
  timers_[id] = {std::max<std::uint32_t>(periodMs, 1), SDL_GetTicks64() + periodMs};
}

void CMainFrame::KillTimer(unsigned id) {
  timers_.erase(id);
}

void CMainFrame::PostQuitMessage(int /*exitCode*/) {
  quit_ = true;
}

bool CMainFrame::Ending() {
  if (TerminationSignal() != 0 || X11WindowGone()) quit_ = true;
  return quit_;
}

namespace {

bool IsInput(Uint32 type) {
  return (type >= SDL_KEYDOWN && type <= SDL_TEXTINPUT) ||
         (type >= SDL_MOUSEMOTION && type <= SDL_MOUSEWHEEL);
}

}  // namespace

void CMainFrame::DropInputWhileBoxWasUp() {
  dropping_ = true;
  // Everything the server sent us before now is read, and what is input is not kept.
  if (window_) SyncX11(window_);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
  dropping_ = false;
}

int CMainFrame::EarlyEvent(void* frame, SDL_Event* e) {
  auto* self = static_cast<CMainFrame*>(frame);
  if (self->dropping_ && IsInput(e->type)) return 0;
  if (e->type == SDL_SYSWMEVENT) {
    // Only these are read, and the X11 side of every key would otherwise be queued before
    // it and keep it waiting.
    return IsWindowDestroyed(*e) ? 1 : 0;
  }
  // A key with nothing queued before it is answered as SDL reads it: its pixels go out
  // before SDL's remaining work for it (the user-time property, the reads of the
  // connection, the queue). What changes the window itself waits for SDL to be done.
  bool now = false;
  if (!Uses(SpeedWork::KeyInFilter)) {
    now = false;
  } else if (e->type == SDL_TEXTINPUT) {
    now = true;
  } else if (e->type == SDL_KEYDOWN) {
    const KeyAction a = TranslateKeyDown(e->key.keysym.sym, e->key.keysym.mod).action;
    now = a == KeyAction::Char || a == KeyAction::Step || a == KeyAction::None;
  }
  if (!now || self->handling_ || !self->view_ || self->Ending() ||
      SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 0) {
    return 1;
  }
  self->HandleEvent(*e);
  self->answered_ = true;
  return 0;
}

void CMainFrame::HandleEvent(const SDL_Event& e) {
  handling_ = true;
  HandleEventNow(e);
  handling_ = false;
}

void CMainFrame::HandleEventNow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_SYSWMEVENT:
      if (IsWindowDestroyed(e)) quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (AcquireSurface()) Paint(true);
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Expose();
      }
      break;
    case SDL_KEYDOWN: {
      // The text of a key comes after its press, and is repeated with it.
      repeating_ = e.key.repeat != 0;
      const KeyTranslation t = TranslateKeyDown(e.key.keysym.sym, e.key.keysym.mod);
      if (t.action == KeyAction::Char) {
        WithDc("key",
               [&](DeviceContext& dc, int, int) { view_->OnChar(*this, dc, t.code, repeating_); });
      } else if (t.action == KeyAction::Step) {
        WithDc("step", [&](DeviceContext& dc, int, int) { view_->OnStep(*this, dc, t.code); });
      } else if (t.action == KeyAction::Repaint) {
        Paint(false);  // the same screen drawn afresh: only what differs reaches the window
      } else if (t.action == KeyAction::ToggleFullscreen) {
        ToggleFullscreen();
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      // Events come in the window's units; the frame is drawn in pixels.
      int w = 0, h = 0, pw = 0, ph = 0;
      SDL_GetWindowSize(window_, &w, &h);
      SDL_GetWindowSizeInPixels(window_, &pw, &ph);
      const int x = w > 0 ? e.button.x * pw / w : e.button.x;
      const int y = h > 0 ? e.button.y * ph / h : e.button.y;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        view_->OnPress(x, y, e.button.clicks);
      } else {
        WithDc("click", [&](DeviceContext& dc, int, int) { view_->OnRelease(*this, dc, x, y); });
      }
      break;
    }
    case SDL_TEXTINPUT: {
      const std::string bytes = TranslateTextInput(e.text.text, SDL_GetModState());
      if (bytes.empty()) break;
      WithDc("text", [&](DeviceContext& dc, int, int) {
        for (char b : bytes) {
          if (quit_) break;
          view_->OnChar(*this, dc, static_cast<unsigned char>(b), repeating_);
        }
      });
      break;
    }
    default:
      break;
  }
}

bool CMainFrame::NextEvent(SDL_Event& e, int timeoutMs) {
  if (xConnection_ < 0)
    return timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
  // SDL's own wait has the server send it a message for every event it queues meanwhile, a
  // round trip per key; waiting on the connection here costs none. SDL first takes in, and
  // sends, all that its connection holds.
  // A key answered meanwhile may have set a timer or asked to quit: the loop sees to that
  // before waiting.
  answered_ = false;
  SDL_PumpEvents();
  if (!answered_ && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    pollfd fds[] = {{xConnection_, POLLIN, 0}, {TerminationWakeFd(), POLLIN, 0}};
    poll(fds, 2, timeoutMs);  // a descriptor of -1 is left out
  }
  return SDL_PollEvent(&e);
}

void CMainFrame::Run(CRanuveloView& view, GlyphCache& glyphs, const std::function<void()>& shown) {
  view_ = &view;
  glyphs_ = &glyphs;
  // Where the window shows before it is drawn, the server paints it white, not black.
  SetWhiteBackground(window_);
  ShowWindow();
  Paint(true);
  TraceStartup("first frame presented");
  // After the first frame, which it would only delay.
  SetIcon();
  xConnection_ = Uses(SpeedWork::WaitOnX) ? X11ConnectionFd(window_) : -1;
  // SDL's own wait would go on waiting past a key answered as it was queued.
  if (xConnection_ >= 0) HandleEventsAsQueued();
  if (shown) shown();
  while (!Ending()) {
    int timeout = -1;
    const std::uint64_t now = SDL_GetTicks64();
    for (const auto& [id, t] : timers_) {
      const int wait = t.dueMs > now ? static_cast<int>(t.dueMs - now) : 0;
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    }
    if (!flashRects_.empty()) {
      const int wait = flashEndsMs_ > now ? static_cast<int>(flashEndsMs_ - now) : 0;
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    }
    SDL_Event e;
    if (NextEvent(e, timeout)) {
      HandleEvent(e);
      while (!Ending() && SDL_PollEvent(&e))
        HandleEvent(e);
    }
    if (Ending()) break;
    if (!flashRects_.empty() && SDL_GetTicks64() >= flashEndsMs_) EndFlash();
    // Ticks are serialised with keys: each due timer fires once, then waits a period.
    // A tick may kill or set timers, so the due ones are collected first.
    const std::uint64_t after = SDL_GetTicks64();
    unsigned due[16];
    size_t dueCount = 0;
    for (const auto& [id, t] : timers_) {
      if (t.dueMs <= after && dueCount < std::size(due)) due[dueCount++] = id;
    }
    for (size_t i = 0; i < dueCount && !Ending(); ++i) {
      auto it = timers_.find(due[i]);
      if (it == timers_.end()) continue;
      it->second.dueMs = after + it->second.periodMs;
      WithDc("timer", [&](DeviceContext& dc, int, int) { view_->OnTimer(*this, dc, due[i]); });
    }
  }
  SDL_SetEventFilter(nullptr, nullptr);
  view_ = nullptr;
}
