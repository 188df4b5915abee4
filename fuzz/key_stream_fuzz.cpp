// Long streams of key bytes and repaints at changing window sizes through the screen flow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/glyph_cache.h"
#include "platform/raster_dc.h"
#include "platform/window_services.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "textscreen/text_screen.h"

namespace {

class NullWindow final : public WindowServices {
 public:
  void SetTimer(unsigned, unsigned) override {}
  void KillTimer(unsigned) override {}
  void PostQuitMessage(int) override { quit = true; }
  bool quit = false;
};

GlyphCache& Glyphs() {
  static GlyphCache* cache = [] {
    auto* c = new GlyphCache;
    std::string error;
    if (!c->Open(DebianFontFiles(), error)) std::abort();
    return c;
  }();
  return *cache;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetScreenState();
  ResetMenus();
  ResetKeyNormalisation();
  ResetTextScreen();
  NullWindow window;
  int w = 80, h = 50;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  ClientRect = {0, 0, w, h};
  for (std::size_t i = 0; i < size && !window.quit; ++i) {
    RasterDc dc(pixels.data(), w, h, w, &Glyphs());
    if (data[i] == 0xFF && i + 2 < size) {
      // A resize and repaint: the next two bytes are the new size.
      w = data[i + 1] % 97 + 1;
      h = data[i + 2] % 61 + 1;
      i += 2;
      pixels.assign(static_cast<size_t>(w) * h, 0);
      RasterDc resized(pixels.data(), w, h, w, &Glyphs());
      ClientRect = {0, 0, w, h};
      RepaintScreen(resized);
      continue;
    }
    DispatchKey(window, dc, data[i]);
  }
  return 0;
}
