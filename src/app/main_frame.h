#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/frame_diff.h"
#include "platform/window_services.h"

class CRanuveloView;

// The raster back-end writes 32-bit XRGB pixels: into the window's surface when it has
// that format, else into a shadow surface blitted to it, else nowhere.
bool NeedsShadow(const SDL_Surface* window);
SDL_Surface* DrawTarget(SDL_Surface* window, SDL_Surface* shadow);
class GlyphCache;

// The window's size at start, in multiples of 642 x 402: the largest whole one that fits
// the display's usable area with room for a window frame, at least 1.
int DefaultWindowScale(int usableWidth, int usableHeight);

// The main window: owns the SDL window, its surface, the timers and the one event loop.
class CMainFrame final : public WindowServices {
 public:
  CMainFrame() = default;
  ~CMainFrame() override;
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  bool Create(const char* caption, std::string& error);
  void SetCaption(const char* caption);
  // Runs until the view asks to quit or the window is closed; shown is called once the
  // first frame is on the screen.
  void Run(CRanuveloView& view, GlyphCache& glyphs, const std::function<void()>& shown);
  SDL_Window* Window() const { return window_; }
  // The whole screen drawn again, as after the fonts changed.
  void Redraw() { Paint(true); }
  // After a message box: what was typed or clicked at this window while it was up, and is
  // still waiting to be read, is dropped, never taken for practice.
  void DropInputWhileBoxWasUp();

  void SetTimer(unsigned id, unsigned periodMs) override;
  void KillTimer(unsigned id) override;
  void PostQuitMessage(int exitCode) override;

 private:
  struct Timer {
    std::uint32_t periodMs;
    std::uint64_t dueMs;
  };

  bool AcquireSurface();
  void SetIcon();
  void ToggleFullscreen();
  // The screen drawn again: whole (a new surface) or only what differs.
  void Paint(bool whole);
  // The window showed its background again: the frame is presented where it holds more.
  void Expose();
  void Present(const std::vector<PixelRect>& rects);
  // The flash of what was presented: shown, and the window's own pixels put back (before
  // anything is drawn again, or once its time is over).
  void StartFlash();
  void EndFlash();
  // A new window's first screen, sent with the request that maps the window; false, with
  // nothing done, where that cannot be.
  void ShowWindow();
  void HandleEvent(const SDL_Event& e);
  void HandleEventNow(const SDL_Event& e);
  // SDL's filter of the events it queues (0: not queued): a key is handled there, before
  // SDL has done with it, when nothing waits before it; what is never read is dropped.
  static int EarlyEvent(void* frame, SDL_Event* e);
  void HandleEventsAsQueued() { SDL_SetEventFilter(&CMainFrame::EarlyEvent, this); }
  // The next event, waiting up to timeoutMs for one (forever when negative).
  bool NextEvent(SDL_Event& e, int timeoutMs);
  // Asked to quit, by the view, a signal or the window's loss.
  bool Ending();
  // Draws into target, the frame kept in frame_.
  DiffDc FrameDc(SDL_Surface* target);
  // kind names the event in the trace.
  template <typename F>
  void WithDc(const char* kind, F&& draw);

  // Where the window's surface comes from: a test stands in for a window that has none.
  SDL_Surface* (*windowSurface_)(SDL_Window*) = SDL_GetWindowSurface;
  friend struct MainFrameProbe;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's own surface
  SDL_Surface* shadow_ = nullptr;   // only when the window's format is not XRGB
  // Full screen made by resizing the window, where no window manager would make it; the
  // window's place and size before it.
  bool ownFullscreen_ = false;
  bool handling_ = false;   // in HandleEvent: an event SDL queues meanwhile waits its turn
  bool answered_ = false;   // an event handled as SDL queued it, since NextEvent began
  bool dropping_ = false;   // input is being read only to be dropped
  bool repeating_ = false;  // the last key press was the keyboard's repeat of a held key
  int xConnection_ = -1;    // waited on for events, where the window is an X11 one
  SDL_Rect windowed_{};
  std::map<unsigned, Timer> timers_;
  bool quit_ = false;
  CRanuveloView* view_ = nullptr;
  GlyphCache* glyphs_ = nullptr;
  FrameState frame_;               // what the window's frame holds
  std::vector<SDL_Rect> present_;  // kept: presenting allocates nothing after the first
  std::vector<PixelRect> exposed_;
  // The pixels under the flash, row after row of each of its rectangles, and when it ends.
  std::vector<std::uint8_t> flashSaved_;
  std::vector<SDL_Rect> flashRects_;
  std::uint64_t flashEndsMs_ = 0;
};
