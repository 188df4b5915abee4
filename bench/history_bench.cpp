// Reading a long history: years of daily practice, parsed and summed up by day.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/durable_file.h"
#include "progress/progress_days.h"
#include "progress/progress_screen.h"
#include "progress/run_history.h"
#include "support/raster_fixture.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

namespace {

std::string LongHistory(int runs, int drills = 0) {
  std::string text = std::string(HistoryHeader) + "\n";
  char when[40];
  for (int i = 0; i < runs; ++i) {
    const int day = i / 20;  // twenty runs a day
    std::snprintf(when, sizeof when, "%04d-%02d-%02dT%02d:%02d:00+01:00", 2010 + day / 360,
                  day / 30 % 12 + 1, day % 30 + 1, 8 + i % 20 / 2, i % 2 * 30);
    HistoryRun r;
    r.when = when;
    r.drill = drills > 0 ? "Your Drill/" + std::to_string(i % drills)
              : i % 3    ? "Random Practice/Home Row"
                         : "English Word Practice/C Language";
    r.speed = 100 + i % 50;
    r.keys = 200 + i % 40;
    r.errors = i % 7;
    r.accuracy = Accuracy(r.keys, r.errors);
    r.seconds = 60;
    text += FormatHistoryLine(r);
  }
  return text;
}

// The text is built before the loop; each iteration parses it all again into an empty vector.
void BM_LoadHistoryAndSumDays(benchmark::State& state) {
  const std::string text = LongHistory(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<HistoryRun> runs;
    // Room for every run at once, so that growing the vector is not part of the measured time.
    runs.reserve(static_cast<size_t>(state.range(0)));
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      // A last line without a newline runs to the end of the text; at then passes the size and the
      // loop ends.
      if (end == std::string::npos) end = text.size();
      HistoryRun r;
      // The header line goes through the parser like the others; whatever it refuses is left out.
      if (ParseHistoryLine(std::string_view(text).substr(at, end - at), r)) runs.push_back(r);
      at = end + 1;
    }
    const std::vector<ProgressDay> days = ProgressByDay(runs, "Random Practice/Home Row");
    benchmark::DoNotOptimize(days.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

// What opening the progress screen costs the first time: the history file read, every run
// added to its drill's day, and the screen drawn at the window's size.
void BM_OpenProgressScreen(benchmark::State& state) {
  InTempDir dir;
  const std::string text = LongHistory(static_cast<int>(state.range(0)));
  WriteFile(HistoryFileName, text);
  const int w = static_cast<int>(state.range(1));
  const int h = static_cast<int>(state.range(2));
  Bitmap b(w, h);
  ResetTextScreen();
  ClientRect = {0, 0, w, h};
  for (auto _ : state) {
    // Forgets the previous iteration's history, so that each opening is a first one.
    ResetProgressScreen();
    OpenProgressScreen();
    RasterDc dc = b.Dc(&PinnedGlyphs());
    DrawProgressScreen(dc);
    benchmark::DoNotOptimize(b.pixels.data());
  }
  // Read before the reset below, while the last iteration's days are still held.
  state.counters["days"] = static_cast<double>(Progress.days.size());
  ResetProgressScreen();
}

// A history of a million runs over many drills' names: the cost grows with the runs, not
// with the square of the names.
void BM_OpenProgressScreenManyDrills(benchmark::State& state) {
  InTempDir dir;
  WriteFile(HistoryFileName, LongHistory(1000000, static_cast<int>(state.range(0))));
  ResetTextScreen();
  for (auto _ : state) {
    ResetProgressScreen();
    OpenProgressScreen();
    benchmark::DoNotOptimize(Progress.drills.data());
  }
  state.counters["drills"] = static_cast<double>(Progress.drills.size());
  ResetProgressScreen();
}

// Opening it again after a run: only the line appended since is read.
void BM_ReopenProgressScreenAfterARun(benchmark::State& state) {
  InTempDir dir;
  WriteFile(HistoryFileName, LongHistory(static_cast<int>(state.range(0))));
  const int w = static_cast<int>(state.range(1));
  const int h = static_cast<int>(state.range(2));
  Bitmap b(w, h);
  ResetTextScreen();
  ClientRect = {0, 0, w, h};
  ResetProgressScreen();
  // The long read happens here, outside the timing.
  OpenProgressScreen();
  HistoryRun r;
  // Later than every generated run: 100000 runs make 5000 days, which end in 2023.
  r.when = "2030-01-01T10:00:00+01:00";
  r.drill = "Random Practice/Home Row";
  r.speed = 150;
  r.keys = 150;
  r.accuracy = 100;
  r.seconds = 60;
  const std::string line = FormatHistoryLine(r);
  std::string reason;
  for (auto _ : state) {
    // The append is timed too, and the file grows by one line per iteration. Nothing is reset in
    // this loop, or each opening would read the whole file again.
    AppendKeptFile(HistoryFileName, line, reason);
    OpenProgressScreen();
    RasterDc dc = b.Dc(&PinnedGlyphs());
    DrawProgressScreen(dc);
    benchmark::DoNotOptimize(b.pixels.data());
  }
  ResetProgressScreen();
}

}  // namespace

BENCHMARK(BM_LoadHistoryAndSumDays)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProgressScreen)->Args({100000, 1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProgressScreenManyDrills)
    ->Arg(10)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReopenProgressScreenAfterARun)
    ->Args({100000, 1920, 1080})
    ->Unit(benchmark::kMillisecond);
