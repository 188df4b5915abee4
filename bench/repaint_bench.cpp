// Full repaints and menu keys drawn into the raster back-end at desktop and 4K sizes.
#include <benchmark/benchmark.h>

#include <functional>

#include <cstdio>
#include <vector>

#include "keyguide/keyboard_guide.h"
#include "platform/random.h"
#include "practice/position_practice.h"
#include "practice/practice_session.h"
#include "practice/program_state.h"
#include "practice/screen_table.h"
#include "practice/typing_practice.h"
#include "progress/key_statistics.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "records/record_store.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/fake_window.h"
#include "support/raster_fixture.h"
#include "textscreen/text_screen.h"

namespace {

// The whole program as it starts, in a window w x h.
void Reset(int w, int h) {
  ResetProgramState();
  ClientRect = {0, 0, w, h};
}

// setUp puts what the screen shows in place, after the reset.
void Repaint(benchmark::State& state, int screen, const std::function<void()>& setUp = {}) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  Bitmap b(w, h);
  GlyphCache& glyphs = PinnedGlyphs();
  Reset(w, h);
  if (setUp) setUp();
  ScreenId = screen;
  {
    RasterDc warm = b.Dc(&glyphs);
    RepaintScreen(warm);
  }
  const auto before = glyphs.RasterisedCount();
  for (auto _ : state) {
    RasterDc dc = b.Dc(&glyphs);
    RepaintScreen(dc);
    benchmark::DoNotOptimize(b.pixels.data());
  }
  state.counters["rasterised"] = static_cast<double>(glyphs.RasterisedCount() - before);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}

void BM_RepaintTitle(benchmark::State& state) {
  Repaint(state, 0);
}
void BM_RepaintMainMenu(benchmark::State& state) {
  Repaint(state, 1);
}

// The key statistics screen with every key judged, in each view (range 2).
void BM_RepaintKeyStatistics(benchmark::State& state) {
  Repaint(state, KeyStatisticsScreen, [&] {
    for (int i = 0; i < StatKeyCount; ++i) {
      KeyStatistics.keys[i] = {100, static_cast<std::uint32_t>(i % 30), 20000u + 300u * i, 80};
      KeyStatistics.confusions[i][(i + 1) % StatKeyCount] = static_cast<std::uint32_t>(i);
    }
    KeyStatisticsView = static_cast<int>(state.range(2));
  });
  ResetProgramState();
}

// The record screen, and the progress screen with a full chart: the same budget.
void BM_RepaintRecordScreen(benchmark::State& state) {
  Repaint(state, 29);
}

void BM_RepaintProgressScreen(benchmark::State& state) {
  ProgressHistory history;
  char line[160];
  for (int day = 1; day <= 28; ++day) {
    for (int run = 0; run < 5; ++run) {
      std::snprintf(
          line, sizeof line,
          "2026-02-%02dT1%d:00:00+01:00\tRandom Practice/Home Row\t%d.5\t%d\t%d\t98.0\t60.00\n",
          day, run, 100 + 3 * day + run, 100 + day, run);
      history.AddLines(line);
    }
  }
  Repaint(state, ProgressScreen, [&] { ShowProgressOf(history); });
  ResetProgramState();
}

// One menu key from DispatchKey to drawn pixels: "2" opens the Random submenu, ESC
// goes back; each redraws the whole screen.
void BM_MenuKey(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  Bitmap b(w, h);
  GlyphCache& glyphs = PinnedGlyphs();
  FakeWindow window;
  Reset(w, h);
  // Starts on the main menu directly, without the key that leaves the title.
  ScreenId = 1;
  ScreenMode = 1;
  {
    RasterDc warm = b.Dc(&glyphs);
    RepaintScreen(warm);
    // Visits both screens once to fill the glyph cache and ends on the main menu, where the loop's
    // first "2" is expected.
    DispatchKey(window, warm, '2');
    DispatchKey(window, warm, 27);
  }
  const auto before = glyphs.RasterisedCount();
  int key = '2';
  for (auto _ : state) {
    RasterDc dc = b.Dc(&glyphs);
    DispatchKey(window, dc, key);
    // The screen carries over from one iteration to the next, so the keys must alternate to keep
    // switching between the two menus.
    key = key == '2' ? 27 : '2';
    benchmark::DoNotOptimize(b.pixels.data());
  }
  state.counters["rasterised"] = static_cast<double>(glyphs.RasterisedCount() - before);
}

// The pixels the window would push for what dc drew: its dirty rectangles' area.
double PresentedPixels(RasterDc& dc) {
  // Adds up the rectangles as they are given, so an overlap would count twice. One from (10, 20)
  // to (110, 50) adds 100 x 30 = 3000 pixels.
  PixelRect rects[RasterDc::MaxDirtyRects];
  const int n = dc.TakeDirtyRects(rects);
  double area = 0;
  for (int i = 0; i < n; ++i) {
    area += static_cast<double>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
  }
  return area;
}

// Position practice as the program runs it.
struct PositionDrill {
  PositionDrill(int w, int h) : bitmap(w, h) {
    Reset(w, h);
    SeedRandom(7);
    ScreenId = 21;
    ScreenMode = 2;
    RasterDc dc = bitmap.Dc(&PinnedGlyphs());
    RepaintScreen(dc);
    DispatchKey(window, dc, '8');  // All Row
  }
  Bitmap bitmap;
  FakeWindow window;
};

// A correct key: the lit key and the finger go back to rest, the next key is lit, its
// finger marked, the large next key and the type count drawn.
void BM_PositionCorrectKey(benchmark::State& state) {
  PositionDrill drill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 40; ++i) {  // every glyph the drill draws is rendered once before
    RasterDc warm = drill.bitmap.Dc(&PinnedGlyphs());
    DispatchKey(drill.window, warm, PracticeSession.expectedKey);
    // Going back to 0 two keys before the end keeps the run from finishing, so that every key
    // lands in a running drill.
    if (PracticeSession.typedCount >= PositionRunKeys - 2) PracticeSession.typedCount = 0;
  }
  const auto before = PinnedGlyphs().RasterisedCount();
  double presented = 0;
  for (auto _ : state) {
    if (PracticeSession.typedCount >= PositionRunKeys - 2) PracticeSession.typedCount = 0;
    RasterDc dc = drill.bitmap.Dc(&PinnedGlyphs());
    DispatchKey(drill.window, dc, PracticeSession.expectedKey);
    // Overwritten by each key: the counter shows the last key's pixels, not an average.
    presented = PresentedPixels(dc);
    benchmark::DoNotOptimize(drill.bitmap.pixels.data());
  }
  state.counters["rasterised"] = static_cast<double>(PinnedGlyphs().RasterisedCount() - before);
  state.counters["presented_px"] = presented;
}

// Repaints the screen of a drill already running, so the keyboard, the lit key and the counts are
// drawn as in the middle of a run.
void BM_RepaintPositionScreen(benchmark::State& state) {
  PositionDrill drill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  {
    RasterDc warm = drill.bitmap.Dc(&PinnedGlyphs());
    RepaintScreen(warm);
  }
  for (auto _ : state) {
    RasterDc dc = drill.bitmap.Dc(&PinnedGlyphs());
    RepaintScreen(dc);
    benchmark::DoNotOptimize(drill.bitmap.pixels.data());
  }
}

// A random drill's key: a correct key underlines one character, a wrong key draws it red.
void TypingKey(benchmark::State& state, bool correct) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  Bitmap b(w, h);
  FakeWindow window;
  Reset(w, h);
  SeedRandom(11);
  ScreenId = 22;
  ScreenMode = 2;
  RasterDc start = b.Dc(&PinnedGlyphs());
  RepaintScreen(start);
  DispatchKey(window, start, '8');
  PracticeSessionState& s = PracticeSession;
  const auto nextKey = [&] {
    const int key = static_cast<unsigned char>(s.practiceText[s.line][s.column]);
    return correct ? key : (key == '#' ? '$' : '#');
  };
  for (int i = 0; i < 3; ++i) {
    RasterDc warm = b.Dc(&PinnedGlyphs());
    DispatchKey(window, warm, nextKey());
  }
  double presented = 0;
  for (auto _ : state) {
    if (s.typedCount >= s.totalChars - 2) s.typedCount = s.line = s.column = 0;
    RasterDc dc = b.Dc(&PinnedGlyphs());
    DispatchKey(window, dc, nextKey());
    presented = PresentedPixels(dc);
    benchmark::DoNotOptimize(b.pixels.data());
  }
  state.counters["presented_px"] = presented;
}

void BM_RandomCorrectKey(benchmark::State& state) {
  TypingKey(state, true);
}
void BM_RandomWrongKey(benchmark::State& state) {
  TypingKey(state, false);
}

}  // namespace

BENCHMARK(BM_RandomCorrectKey)->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomWrongKey)->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionCorrectKey)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintPositionScreen)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintKeyStatistics)
    ->Args({1920, 1080, ErrorView})
    ->Args({3840, 2160, ErrorView})
    ->Args({1920, 1080, SpeedView})
    ->Args({3840, 2160, SpeedView})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintRecordScreen)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintProgressScreen)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintTitle)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintMainMenu)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuKey)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// Supplies main, which a program can have only once; the other benchmark sources just register
// theirs.
BENCHMARK_MAIN();
