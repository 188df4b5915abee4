#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <cctype>

#include <cstdio>
#include <vector>

#include "app/ranuvelo_view.h"
#include "app/trace.h"
#include "platform/glyph_cache.h"
#include "platform/raster_dc.h"
#include "practice/practice_session.h"
#include "practice/program_state.h"
#include "progress/key_statistics.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

// The window's own surface is taken if its pixels are 32-bit words with red above green above
// blue; otherwise the shadow is taken, if it passes the same check. Null means that there is
// nothing to draw into.
TEST(MainFrame, PixelsAreWrittenOnlyIntoA32BitXrgbSurface) {
  const auto make = [](Uint32 format) {
    return SDL_CreateRGBSurfaceWithFormat(0, 8, 8, SDL_BITSPERPIXEL(format), format);
  };
  SDL_Surface* xrgb = make(SDL_PIXELFORMAT_RGB888);
  SDL_Surface* argb = make(SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* rgb565 = make(SDL_PIXELFORMAT_RGB565);
  SDL_Surface* bgr = make(SDL_PIXELFORMAT_BGR888);
  ASSERT_TRUE(xrgb && argb && rgb565 && bgr);
  EXPECT_EQ(DrawTarget(xrgb, nullptr), xrgb);
  EXPECT_EQ(DrawTarget(argb, nullptr), argb);
  EXPECT_EQ(DrawTarget(rgb565, xrgb), xrgb) << "drawn in the shadow, then blitted";
  EXPECT_EQ(DrawTarget(rgb565, nullptr), nullptr) << "16-bit pixels are never written as 32";
  EXPECT_EQ(DrawTarget(bgr, nullptr), nullptr) << "32-bit, but not the order we write";
  EXPECT_EQ(DrawTarget(rgb565, bgr), nullptr);
  // A good shadow is no help without a window surface, as there would be nothing to blit it to.
  EXPECT_EQ(DrawTarget(nullptr, xrgb), nullptr);
  for (SDL_Surface* s : {xrgb, argb, rgb565, bgr})
    SDL_FreeSurface(s);
}

TEST(MainFrame, TheWindowStartsAtTheLargestWholeScaleThatFits) {
  const struct {
    int w, h, scale;
  } cases[] = {
      {1920, 1050, 2},  // a 1080p display below a panel: 1284 x 804
      {1280, 770, 1},  {1300, 868, 2},  {1299, 868, 1},
      {1300, 867, 1},  {3840, 2130, 5},  // 4K: 3210 x 2010
      {640, 400, 1},   {0, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultWindowScale(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

// What a test may reach inside the frame: the event handler and the surface's source.
struct MainFrameProbe {
  static void Attach(CMainFrame& f, CRanuveloView& view, GlyphCache& glyphs) {
    f.view_ = &view;
    f.glyphs_ = &glyphs;
  }
  static void LoseSurface(CMainFrame& f) {
    f.windowSurface_ = [](SDL_Window*) -> SDL_Surface* { return nullptr; };
    f.surface_ = nullptr;
  }
  static void GiveSurfaceBack(CMainFrame& f) { f.windowSurface_ = SDL_GetWindowSurface; }
  static void Handle(CMainFrame& f, const SDL_Event& e) { f.HandleEvent(e); }
  static void HandleAsQueued(CMainFrame& f) { f.HandleEventsAsQueued(); }
  static void Detach(CMainFrame& f) { f.view_ = nullptr; }
  static void EndFlash(CMainFrame& f) { f.EndFlash(); }
};

namespace {

SDL_Event TextEvent(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array; snprintf cuts longer text to fit and ends it with a
  // null.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}

void Type(CMainFrame& frame, const char* text) {
  MainFrameProbe::Handle(frame, TextEvent(text));
}

SDL_Event KeyDown(SDL_Keycode sym) {
  // Zeroing the event also leaves the modifiers at KMOD_NONE; a test that needs Ctrl sets them
  // afterwards.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

// With no array to fill, peeking returns the number of queued events and leaves them in place. It
// does not pump, so no new events are gathered.
int Queued() {
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Stands in for the program's loop: takes events from the front one at a time and handles each
// before taking the next, until the queue is empty.
void HandleQueued(CMainFrame& frame) {
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    MainFrameProbe::Handle(frame, e);
}

struct MainFrameEvents : testing::Test {
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(LocateFonts(fonts, error) && glyphs.Open(fonts, error)) << error;
  }
  void TearDown() override {
    ResetMenus();
    SDL_Quit();
  }
  // A window with the program's view in it, as the program opens it.
  void Open(CMainFrame& frame, CRanuveloView& view) {
    std::string error;
    ASSERT_TRUE(frame.Create("test", error)) << error;
    MainFrameProbe::Attach(frame, view, glyphs);
  }
  InTempDir dir;
  FontFiles fonts;
  GlyphCache glyphs;
};

}  // namespace

TEST(MainFrame, KeysWithoutASurfaceStillMoveTheScreensOn) {
  InTempDir dir;
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  FontFiles fonts;
  GlyphCache glyphs;
  std::string error;
  ASSERT_TRUE(LocateFonts(fonts, error) && glyphs.Open(fonts, error)) << error;
  // The surface comes back with a resize, or with an exposure.
  for (const Uint8 back : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED}) {
    const char* what = back == SDL_WINDOWEVENT_EXPOSED ? "exposed" : "resized";
    // Each pass has a new frame and view, and the menus are reset at its end, so both ways of
    // getting the surface back start from the title screen.
    CMainFrame frame;
    ASSERT_TRUE(frame.Create("test", error)) << error;
    CRanuveloView view;
    MainFrameProbe::Attach(frame, view, glyphs);
    Type(frame, " ");  // the title screen gives way to the main menu
    ASSERT_EQ(CurrentMenu, MainMenu);

    MainFrameProbe::LoseSurface(frame);
    Type(frame, "1");
    EXPECT_EQ(CurrentMenu, PositionMenu) << "the key reached the screen without a surface";
    // 9 goes back from the position menu to the main menu, where 3 opens the word menu. None of
    // these screens can be shown, as the surface is still lost.
    Type(frame, "9");
    Type(frame, "3");
    EXPECT_EQ(CurrentMenu, WordMenu);

    // The first event with a surface again paints the screen as it now is; another
    // exposure shows it again.
    MainFrameProbe::GiveSurfaceBack(frame);
    for (int i = 0; i < 2; ++i) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      // The first event is the one under test and the second is an exposure in either pass.
      e.window.event = i == 0 ? back : static_cast<Uint8>(SDL_WINDOWEVENT_EXPOSED);
      MainFrameProbe::Handle(frame, e);
      SDL_Surface* shown = SDL_GetWindowSurface(frame.Window());
      ASSERT_NE(shown, nullptr);
      // The same view draws once more into a buffer of the test's own, which gives the picture
      // that the window should hold.
      std::vector<std::uint32_t> expected(static_cast<size_t>(shown->w * shown->h));
      RasterDc dc(expected.data(), shown->w, shown->h, shown->w, &glyphs);
      view.OnDraw(dc, shown->w, shown->h);
      int differing = 0;
      for (int y = 0; y < shown->h; ++y) {
        // The surface's rows are pitch bytes apart, which may be more than 4 * w, while the
        // expected buffer is packed at w words a row.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(shown->pixels) + y * shown->pitch);
        // The top byte is masked off on both sides, because it holds no colour.
        for (int x = 0; x < shown->w; ++x)
          differing +=
              (row[x] & 0xFFFFFF) != (expected[static_cast<size_t>(y * shown->w + x)] & 0xFFFFFF);
      }
      EXPECT_EQ(differing, 0) << what << ", event " << i << ": the word menu is on the screen";
    }
    ResetMenus();
  }
  SDL_Quit();
}

namespace {

// The pixels of the window's surface that differ from the screen drawn whole, and those
// that are magenta.
struct Shown {
  int differing = 0;
  int magenta = 0;
};
Shown CompareWithScreen(CMainFrame& frame, CRanuveloView& view, GlyphCache& glyphs) {
  SDL_Surface* shown = SDL_GetWindowSurface(frame.Window());
  std::vector<std::uint32_t> expected(static_cast<size_t>(shown->w * shown->h));
  RasterDc dc(expected.data(), shown->w, shown->h, shown->w, &glyphs);
  view.OnDraw(dc, shown->w, shown->h);
  Shown out;
  for (int y = 0; y < shown->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(shown->pixels) + y * shown->pitch);
    for (int x = 0; x < shown->w; ++x) {
      out.differing +=
          (row[x] & 0xFFFFFF) != (expected[static_cast<size_t>(y * shown->w + x)] & 0xFFFFFF);
      out.magenta += (row[x] & 0xFFFFFF) == 0xFF00FF;
    }
  }
  return out;
}

}  // namespace

// The flash shows in magenta what an event presents, then puts the window's pixels back:
// the screens after it are drawn as without it.
TEST_F(MainFrameEvents, TheFlashShowsWhatIsPresentedAndLeavesThePixelsAsTheyWere) {
  CMainFrame frame;
  CRanuveloView view;
  ASSERT_NO_FATAL_FAILURE(Open(frame, view));
  frame.Redraw();
  Type(frame, " ");
  ASSERT_EQ(CompareWithScreen(frame, view, glyphs).differing, 0);
  SetFlashing(true);
  Type(frame, "2");  // the main menu gives way to a submenu: most of the screen changes
  const Shown flashed = CompareWithScreen(frame, view, glyphs);
  EXPECT_GT(flashed.magenta, 1000) << "what was presented shows in magenta";
  EXPECT_EQ(flashed.magenta, flashed.differing) << "nothing else differs meanwhile";
  Type(frame, "\x1b");  // the next event puts the pixels back before it draws
  Type(frame, "3");
  MainFrameProbe::EndFlash(frame);
  SetFlashing(false);
  EXPECT_EQ(CurrentMenu, WordMenu);
  const Shown after = CompareWithScreen(frame, view, glyphs);
  EXPECT_EQ(after.differing, 0) << "the screens after the flashes are drawn exactly";
  EXPECT_EQ(after.magenta, 0);
  MainFrameProbe::Detach(frame);
}

// A key held down: the drill counts each repeat, the key statistics only the first press.
TEST_F(MainFrameEvents, AKeyHeldDownCountsOnceInTheKeyStatistics) {
  CMainFrame frame;
  CRanuveloView view;
  ASSERT_NO_FATAL_FAILURE(Open(frame, view));
  Type(frame, " ");
  Type(frame, "1");
  Type(frame, "1");  // the Home Row position drill
  ASSERT_EQ(ScreenMode, 3);
  const int expected = PracticeSession.expectedKey;
  const char wrong[2] = {static_cast<char>(expected == 'X' ? 'Y' : 'X'), '\0'};
  for (int i = 0; i < 4; ++i) {
    SDL_Event down = KeyDown(static_cast<SDL_Keycode>(std::tolower(wrong[0])));
    down.key.repeat = i > 0;
    MainFrameProbe::Handle(frame, down);
    Type(frame, wrong);
  }
  EXPECT_EQ(PracticeSession.errorCount, 4) << "the drill counts every repeat, as ever";
  EXPECT_EQ(KeyStatistics.keys[expected - StatKeyFirst].strokes, 1u);
  EXPECT_EQ(KeyStatistics.keys[expected - StatKeyFirst].errors, 1u);
  EXPECT_EQ(KeyStatistics.confusions[expected - StatKeyFirst][wrong[0] - StatKeyFirst], 1u);
  ResetProgramState();
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  return e;
}

void Click(CMainFrame& frame, Uint8 button, int x0, int y0, int x1, int y1, Uint8 clicks = 1) {
  MainFrameProbe::Handle(frame, Button(SDL_MOUSEBUTTONDOWN, button, x0, y0, clicks));
  MainFrameProbe::Handle(frame, Button(SDL_MOUSEBUTTONUP, button, x1, y1, clicks));
}

// A click chooses where its press and release meet on one entry, with the first button, and
// the second half of a double click that changed the screen chooses nothing more.
TEST_F(MainFrameEvents, AClickChoosesOnlyWhereItsPressAndReleaseMeetOnOneEntry) {
  CMainFrame frame;
  CRanuveloView view;
  ASSERT_NO_FATAL_FAILURE(Open(frame, view));
  Type(frame, " ");
  ASSERT_EQ(CurrentMenu, MainMenu);
  // A point on the main menu's first entry that is on an entry of the position menu too, and
  // one on its second entry.
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(frame.Window(), &width, &height);
  ClientRect = {0, 0, width, height};
  int x = -1, y = -1, x2 = -1, y2 = -1;
  for (int py = 0; py < height && x < 0; ++py) {
    for (int px = 0; px < width && x < 0; ++px) {
      if (MenuKeyAtPixel(MainMenu, px, py) == '1' && MenuKeyAtPixel(PositionMenu, px, py) != 0) {
        x = px, y = py;
      }
    }
  }
  for (int py = 0; py < height && x2 < 0; ++py) {
    for (int px = 0; px < width && x2 < 0; ++px) {
      if (MenuKeyAtPixel(MainMenu, px, py) == '2') x2 = px, y2 = py;
    }
  }
  ASSERT_GE(x, 0);
  ASSERT_GE(x2, 0);
  Click(frame, SDL_BUTTON_LEFT, x, y, x2, y2);
  EXPECT_EQ(CurrentMenu, MainMenu) << "pressed on one entry, released on another";
  Click(frame, SDL_BUTTON_RIGHT, x, y, x, y);
  Click(frame, SDL_BUTTON_MIDDLE, x, y, x, y);
  EXPECT_EQ(CurrentMenu, MainMenu) << "only the first button chooses";
  Click(frame, SDL_BUTTON_LEFT, x, y, x, y);
  ASSERT_EQ(CurrentMenu, PositionMenu);
  Click(frame, SDL_BUTTON_LEFT, x, y, x, y, 2);
  EXPECT_EQ(CurrentMenu, PositionMenu) << "a double click's second press on the next screen";
  EXPECT_NE(ScreenMode, 3);
  Click(frame, SDL_BUTTON_LEFT, x, y, x, y, 3);
  EXPECT_EQ(ScreenMode, 3) << "a click more on the same screen chooses";
  ResetProgramState();
}

// Keys are answered as SDL queues them, so long as that keeps their order; the rest waits
// in the queue for the loop.
TEST_F(MainFrameEvents, AKeyWithNothingQueuedBeforeItIsAnsweredAsSdlQueuesIt) {
  CMainFrame frame;
  CRanuveloView view;
  ASSERT_NO_FATAL_FAILURE(Open(frame, view));
  MainFrameProbe::HandleAsQueued(frame);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event e = TextEvent(" ");
  SDL_PushEvent(&e);
  EXPECT_EQ(CurrentMenu, MainMenu) << "the title gave way before the event was taken";
  EXPECT_EQ(Queued(), 0) << "and it is not answered twice";

  // Behind a queued event, keys keep their turn.
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.sym = SDLK_1;
  SDL_PushEvent(&up);
  for (const char* key : {"1", "9", "3"}) {
    e = TextEvent(key);
    SDL_PushEvent(&e);
  }
  EXPECT_EQ(CurrentMenu, MainMenu);
  EXPECT_EQ(Queued(), 4);
  HandleQueued(frame);
  EXPECT_EQ(CurrentMenu, WordMenu) << "the position menu, back, then the word menu";

  // Escape goes at once (back to the main menu); F11 and Ctrl+N, which change or repaint
  // the window, are queued.
  e = KeyDown(SDLK_ESCAPE);
  SDL_PushEvent(&e);
  EXPECT_EQ(CurrentMenu, MainMenu);
  EXPECT_EQ(Queued(), 0);
  for (const SDL_Keycode k : {SDLK_F11, SDLK_n}) {
    e = KeyDown(k);
    e.key.keysym.mod = k == SDLK_n ? KMOD_LCTRL : KMOD_NONE;
    SDL_PushEvent(&e);
    EXPECT_EQ(Queued(), 1) << SDL_GetKeyName(k);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Without a view, nothing is answered early.
  MainFrameProbe::Detach(frame);
  e = TextEvent("2");
  SDL_PushEvent(&e);
  EXPECT_EQ(Queued(), 1);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
