// What counting one keystroke costs a drill's key path.
#include <benchmark/benchmark.h>

#include "progress/key_statistics.h"

namespace {

void BM_RecordKeystroke(benchmark::State& state) {
  ResetKeyStatistics();
  StartKeyRun();
  // A typist's mix: mostly right, one in eight wrong, keys all over the printable range.
  std::int64_t now = 0;
  int i = 0;
  for (auto _ : state) {
    const int expected = 'A' + (i * 7) % 26;
    const int struck = (i & 7) == 0 ? 'A' + (i * 11) % 26 : expected;
    RecordKeystroke(expected, struck, now);
    now += 180;
    ++i;
  }
  benchmark::DoNotOptimize(KeyStatistics.keys[0].strokes);
}

}  // namespace

BENCHMARK(BM_RecordKeystroke)->Unit(benchmark::kNanosecond);
