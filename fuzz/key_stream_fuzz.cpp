// Long streams of key bytes, timer events and repaints at changing window sizes, through
// the screen flow and every drill.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "keyguide/keyboard_guide.h"
#include "platform/random.h"
#include "practice/drill_hooks.h"
#include "practice/practice_session.h"
#include "records/record_store.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/fake_clock.h"
#include "support/fake_window.h"
#include "support/raster_fixture.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InTempDir dir;  // speed-log lines go here
  FakeClock clock;
  FakeWindow window;
  ResetScreenState();
  ResetMenus();
  ResetKeyNormalisation();
  ResetTextScreen();
  ResetRecords();
  ResetPractice();
  BuildKeyPositions();
  InstallScreenHooks();
  SeedRandom(1);
  int w = 80, h = 50;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  ClientRect = {0, 0, w, h};
  for (std::size_t i = 0; i < size && window.quitCodes.empty(); ++i) {
    if (data[i] == 0xFF && i + 2 < size) {
      // A resize and repaint: the next two bytes are the new size.
      w = data[i + 1] % 97 + 1;
      h = data[i + 2] % 61 + 1;
      i += 2;
      pixels.assign(static_cast<size_t>(w) * h, 0);
      RasterDc dc(pixels.data(), w, h, w, &PinnedGlyphs());
      ClientRect = {0, 0, w, h};
      RepaintScreen(dc);
      continue;
    }
    RasterDc dc(pixels.data(), w, h, w, &PinnedGlyphs());
    if (data[i] == 0xFE && i + 1 < size) {
      // Time passes by the next byte's tenths of a second; every running timer fires.
      clock.Advance(data[++i] * 100);
      const auto timers = window.timers;
      for (const auto& [id, period] : timers)
        DispatchTimer(window, dc, id);
      continue;
    }
    DispatchKey(window, dc, data[i]);
  }
  return 0;
}
