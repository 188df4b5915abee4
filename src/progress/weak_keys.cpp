#include "progress/weak_keys.h"

#include <algorithm>
#include <cmath>
#include <iterator>

bool HasKeyStatistics(const KeyStatisticsStore& s) {
  return std::any_of(std::begin(s.keys), std::end(s.keys),
                     [](const KeyCounts& k) { return k.strokes != 0; });
}

int WeakKeyWeight(const KeyCounts& k) {
  // A key never practised weighs 1, so it is met now and then; one practised weighs at
  // least 2 and gains with its misses and its slowness:
  //   2 + 30 * (errors + 1) / (strokes + 10)         the error rate, pulled towards 10 % by
  //                                                  ten imagined strokes while it has few
  //     + min(8, max(0, (mean ms - 200) / 100))      a point per 100 ms slower than 200 ms,
  //                                                  once five strokes are timed
  // rounded, at most MaxWeakKeyWeight. A clean, quick key weighs 2; one missed every other
  // time about 16; a slow one (1 s a key) 8 more.
  if (k.strokes == 0) return 1;
  const double errors = 30.0 * (k.errors + 1.0) / (k.strokes + 10.0);
  double slowness = 0;
  if (k.intervals >= 5) {
    const double mean = static_cast<double>(k.intervalMs) / k.intervals;
    slowness = std::clamp((mean - 200.0) / 100.0, 0.0, 8.0);
  }
  const int w = 2 + static_cast<int>(std::lround(errors + slowness));
  return std::min(w, MaxWeakKeyWeight);
}

void BuildWeakKeyPool(const KeyStatisticsStore& s, const char* keys, char* pool) {
  std::size_t n = 0;
  for (const char* k = keys; *k && n + MaxWeakKeyWeight < WeakKeyPoolSize; ++k) {
    const int code = static_cast<unsigned char>(*k);
    if (code < StatKeyFirst || code >= StatKeyFirst + StatKeyCount) continue;
    const int w = WeakKeyWeight(s.keys[code - StatKeyFirst]);
    for (int i = 0; i < w; ++i)
      pool[n++] = *k;
  }
  pool[n] = '\0';
}
