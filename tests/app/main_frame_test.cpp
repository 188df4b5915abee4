#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/ranuvelo_view.h"
#include "platform/glyph_cache.h"
#include "platform/raster_dc.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/temp_dir.h"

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
  EXPECT_EQ(DrawTarget(nullptr, xrgb), nullptr);
  for (SDL_Surface* s : {xrgb, argb, rgb565, bgr})
    SDL_FreeSurface(s);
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
};

namespace {

void Type(CMainFrame& frame, const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  MainFrameProbe::Handle(frame, e);
}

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
    CMainFrame frame;
    ASSERT_TRUE(frame.Create("test", error)) << error;
    CRanuveloView view;
    MainFrameProbe::Attach(frame, view, glyphs);
    Type(frame, " ");  // the title screen gives way to the main menu
    ASSERT_EQ(CurrentMenu, MainMenu);

    MainFrameProbe::LoseSurface(frame);
    Type(frame, "1");
    EXPECT_EQ(CurrentMenu, PositionMenu) << "the key reached the screen without a surface";
    Type(frame, "9");
    Type(frame, "3");
    EXPECT_EQ(CurrentMenu, WordMenu);

    // The first event with a surface again paints the screen as it now is; another
    // exposure shows it again.
    MainFrameProbe::GiveSurfaceBack(frame);
    for (int i = 0; i < 2; ++i) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = i == 0 ? back : static_cast<Uint8>(SDL_WINDOWEVENT_EXPOSED);
      MainFrameProbe::Handle(frame, e);
      SDL_Surface* shown = SDL_GetWindowSurface(frame.Window());
      ASSERT_NE(shown, nullptr);
      std::vector<std::uint32_t> expected(static_cast<size_t>(shown->w * shown->h));
      RasterDc dc(expected.data(), shown->w, shown->h, shown->w, &glyphs);
      view.OnDraw(dc, shown->w, shown->h);
      int differing = 0;
      for (int y = 0; y < shown->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(shown->pixels) + y * shown->pitch);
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
