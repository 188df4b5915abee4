// Events as the program draws them: into a frame as large as the window, through the
// frame that draws only what changed, with the caches emptied before each event (the
// program's frame is shared with the X server and is cold when a key comes). Each reports
// the pixels an event wrote into the frame and the pixels it presented.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keyguide/keyboard_guide.h"
#include "platform/frame_diff.h"
#include "platform/random.h"
#include "platform/speed_work.h"
#include "practice/position_practice.h"
#include "practice/practice_session.h"
#include "practice/program_state.h"
#include "practice/screen_table.h"
#include "practice/statistics.h"
#include "progress/key_statistics.h"
#include "progress/key_statistics_screen.h"
#include "records/record_store.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/fake_window.h"
#include "support/raster_fixture.h"
#include "textscreen/text_screen.h"

namespace {

// More than the last-level cache: writing it leaves none of the frame there.
void EvictCaches() {
  static std::vector<std::uint32_t> sweep(48u << 18);
  for (size_t i = 0; i < sweep.size(); i += 16)
    sweep[i] += 1;
  benchmark::DoNotOptimize(sweep.data());
}

// The piece of speed work a benchmark's third argument names (-1 none) turned off while it
// runs, its name the benchmark's label: each event is measured beside itself without it.
struct Without {
  explicit Without(benchmark::State& state) : piece(static_cast<int>(state.range(2))) {
    if (piece < 0) return;
    SetSpeedWork(static_cast<SpeedWork>(piece), false);
    state.SetLabel(std::string("without ") + SpeedWorkName(static_cast<SpeedWork>(piece)));
  }
  ~Without() {
    if (piece >= 0) SetSpeedWork(static_cast<SpeedWork>(piece), true);
  }
  Without(const Without&) = delete;
  Without& operator=(const Without&) = delete;
  int piece;
};

struct Program {
  Program(int w, int h) : frame(w, h) {
    ResetProgramState();
    SeedRandom(7);
    ClientRect = {0, 0, w, h};
    Draw([](DeviceContext& dc) { RepaintScreen(dc); });
  }
  ~Program() { ResetProgramState(); }
  void Draw(const std::function<void(DeviceContext&)>& event) {
    // Without the frame diff, each event draws the whole screen, as the window then does.
    if (!Uses(SpeedWork::FrameDiff)) state.Invalidate();
    DiffDc dc(state, frame.pixels.data(), frame.width, frame.height, frame.width, &PinnedGlyphs());
    event(dc);
    dc.Finish();
    written = dc.PixelsWritten();
    presented = dc.PixelsPresented();
  }
  void Key(int key) {
    Draw([&](DeviceContext& dc) { DispatchKey(window, dc, key); });
  }

  Bitmap frame;
  FrameState state;
  FakeWindow window;
  long written = 0, presented = 0;
};

// Runs next() as one event per iteration, the caches emptied before each.
void Events(benchmark::State& state, Program& p, const std::function<void()>& next) {
  double written = 0, presented = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    next();
    written += static_cast<double>(p.written);
    presented += static_cast<double>(p.presented);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["written_px"] = written / n;
  state.counters["presented_px"] = presented / n;
}

// The main menu to the Random Practice menu and back.
void BM_EventMenuSwitch(benchmark::State& state) {
  const Without off(state);
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  p.Key('x');
  p.Key('2');
  p.Key(27);
  int key = '2';
  Events(state, p, [&] {
    p.Key(key);
    key = key == '2' ? 27 : '2';
  });
}

// The same screen drawn again (Ctrl+N): nothing to write or present.
void BM_EventUnchangedRepaint(benchmark::State& state) {
  const Without off(state);
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  p.Key('x');
  Events(state, p, [&] { p.Draw([](DeviceContext& dc) { RepaintScreen(dc); }); });
}

// From the title to a run of Position Practice, All Row.
void StartAllRowPosition(Program& p) {
  p.Key('x');
  p.Key('1');
  p.Key('8');
}

// A correct key in Position Practice, All Row.
void BM_EventPositionKey(benchmark::State& state) {
  const Without off(state);
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  StartAllRowPosition(p);
  const auto next = [&] {
    if (PracticeSession.typedCount >= PositionRunKeys - 2) PracticeSession.typedCount = 0;
    p.Key(PracticeSession.expectedKey);
  };
  for (int i = 0; i < 40; ++i)
    next();
  Events(state, p, next);
}

// A wrong key in Position Practice, All Row, the home row's keys in turn: what a typist
// off the expected key does, and what the latency probe types.
void BM_EventPositionWrongKey(benchmark::State& state) {
  const Without off(state);
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  StartAllRowPosition(p);
  constexpr std::string_view keys = "asdfghjkl";
  size_t i = 0;
  const auto next = [&] {
    char k = keys[i++ % keys.size()];
    if (UpperKey(k) == PracticeSession.expectedKey) k = keys[i++ % keys.size()];
    p.Key(k);
  };
  for (int n = 0; n < 40; ++n)
    next();
  Events(state, p, next);
}

// A correct key in Random Practice, All Row.
void BM_EventRandomKey(benchmark::State& state) {
  const Without off(state);
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  p.Key('x');
  p.Key('2');
  p.Key('8');
  PracticeSessionState& s = PracticeSession;
  const auto next = [&] {
    if (s.typedCount >= s.totalChars - 2) s.typedCount = s.line = s.column = 0;
    p.Key(static_cast<unsigned char>(s.practiceText[s.line][s.column]));
  };
  for (int i = 0; i < 3; ++i)
    next();
  Events(state, p, next);
}

// A whole repaint (an exposure) of a screen: the key statistics in either view beside the
// position drill's screen, which they must not be slower than.
void WholeRepaints(benchmark::State& state, Program& p) {
  Events(state, p, [&] {
    p.state.Invalidate();
    p.Draw([](DeviceContext& dc) { RepaintScreen(dc); });
  });
}

void BM_WholeRepaintPositionScreen(benchmark::State& state) {
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  StartAllRowPosition(p);
  WholeRepaints(state, p);
}

void BM_WholeRepaintKeyStatistics(benchmark::State& state) {
  ResetKeyStatistics();
  for (int i = 0; i < StatKeyCount; ++i) {
    KeyStatistics.keys[i] = {100, static_cast<std::uint32_t>(i % 30), 20000u + 300u * i, 80};
    KeyStatistics.confusions[i][(i + 1) % StatKeyCount] = static_cast<std::uint32_t>(i);
  }
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  KeyStatisticsView = static_cast<int>(state.range(2));
  p.Key('x');
  p.Key('7');
  p.Key('1');
  WholeRepaints(state, p);
  ResetKeyStatistics();
  ResetKeyStatisticsScreen();
}

// The first frame, into memory as new as a new window's surface (its pages not yet
// touched), drawn whole: with the glyphs already rendered (mode 0), or (1) with those of a
// cache just opened, as at a real start, each glyph rendered by FreeType when first drawn.
void BM_FirstFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int mode = static_cast<int>(state.range(2));
  Program p(w, h);
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  double written = 0, presented = 0;
  for (auto _ : state) {
    state.PauseTiming();
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
      state.SkipWithError("no memory for the frame");
      break;
    }
    FrameState frame;
    GlyphCache fresh;
    std::string error;
    if (mode == 1 && !fresh.Open(DebianFontFiles(), error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    EvictCaches();
    state.ResumeTiming();
    DiffDc dc(frame, static_cast<std::uint32_t*>(memory), w, h, w,
              mode == 1 ? &fresh : &PinnedGlyphs());
    RepaintScreen(dc);
    dc.Finish();
    state.PauseTiming();
    written += static_cast<double>(dc.PixelsWritten());
    presented += static_cast<double>(dc.PixelsPresented());
    munmap(memory, bytes);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["written_px"] = written / n;
  state.counters["presented_px"] = presented / n;
}

}  // namespace

BENCHMARK(BM_FirstFrame)
    ->Args({1284, 804, 0})
    ->Args({1284, 804, 1})
    ->Args({3210, 2010, 0})
    ->Args({3210, 2010, 1})
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRepaintPositionScreen)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRepaintKeyStatistics)
    ->Args({1920, 1080, ErrorView})
    ->Args({3840, 2160, ErrorView})
    ->Args({1920, 1080, SpeedView})
    ->Args({3840, 2160, SpeedView})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Each size with all the speed work, then without each piece of the drawing's.
void SizesAndPieces(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{642, 402}, std::pair{1284, 804}, std::pair{3840, 2160}}) {
    for (const SpeedWork off :
         {SpeedWork::Count, SpeedWork::ShownGlyphs, SpeedWork::FrameDiff, SpeedWork::TilesByRow,
          SpeedWork::Prefetch, SpeedWork::VectorCompare, SpeedWork::BlendTable,
          SpeedWork::WideFills})
      b->Args({w, h, off == SpeedWork::Count ? -1 : static_cast<int>(off)});
  }
  b->Iterations(200)->Unit(benchmark::kMicrosecond);
}
#define SIZES Apply(SizesAndPieces)
BENCHMARK(BM_EventMenuSwitch)->SIZES;
BENCHMARK(BM_EventUnchangedRepaint)->SIZES;
BENCHMARK(BM_EventPositionKey)->SIZES;
BENCHMARK(BM_EventPositionWrongKey)->SIZES;
BENCHMARK(BM_EventRandomKey)->SIZES;
