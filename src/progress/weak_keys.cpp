#include "progress/weak_keys.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

bool HasKeyStatistics(const KeyStatisticsStore& s) {
  return std::any_of(std::begin(s.keys), std::end(s.keys),
                     [](const KeyCounts& k) { return k.strokes != 0; });
}

int WeakKeyWeight(const KeyCounts& k) {
  // A struck key weighs at least 2 and gains with its misses and its slowness:
  //   2 + 30 * (errors + 1) / (strokes + 10)         the error rate, pulled towards 10 % by
  //                                                  ten imagined strokes while it has few,
  //                                                  so evidence moves it gradually
  //     + min(8, max(0, (mean ms - 200) / 100))      a point per 100 ms slower than 200 ms,
  //                                                  once five strokes are timed
  // rounded, at most MaxWeakKeyWeight. A clean, quick key weighs 2; one missed every other
  // time about 16; a slow one (1 s a key) 8 more.
  if (k.strokes == 0) return 0;
  const double errors = 30.0 * (k.errors + 1.0) / (k.strokes + 10.0);
  double slowness = 0;
  if (k.intervals >= 5) {
    const double mean = static_cast<double>(k.intervalMs) / k.intervals;
    slowness = std::clamp((mean - 200.0) / 100.0, 0.0, 8.0);
  }
  const int w = 2 + static_cast<int>(std::lround(errors + slowness));
  return std::min(w, MaxWeakKeyWeight);
}

namespace {

bool Countable(char c) {
  const int code = static_cast<unsigned char>(c);
  return code >= StatKeyFirst && code < StatKeyFirst + StatKeyCount;
}

}  // namespace

void BuildWeakKeyPool(const KeyStatisticsStore& s, const char* keys, char* pool) {
  std::vector<std::pair<char, int>> weighed;  // each countable key and its weight
  std::size_t total = 0, fresh = 0;
  for (const char* k = keys; *k; ++k) {
    if (!Countable(*k)) continue;
    const int w = WeakKeyWeight(s.keys[static_cast<unsigned char>(*k) - StatKeyFirst]);
    weighed.emplace_back(*k, w);
    if (w == 0) {
      ++fresh;
    } else {
      total += static_cast<std::size_t>(w);
    }
  }
  // Struck keys stand scale times their weight, so that the new keys, once each, are at most
  // NewKeysInTen in ten of the pool, as far as it holds.
  std::size_t scale = 1;
  if (fresh > 0 && total > 0) {
    scale = ((10 - NewKeysInTen) * fresh + NewKeysInTen * total - 1) / (NewKeysInTen * total);
    while (scale > 1 && total * scale + fresh >= WeakKeyPoolSize)
      --scale;
  }
  std::size_t n = 0;
  for (const auto& [key, w] : weighed) {
    const std::size_t copies = w == 0 ? 1 : static_cast<std::size_t>(w) * scale;
    if (n + copies >= WeakKeyPoolSize) break;
    for (std::size_t i = 0; i < copies; ++i)
      pool[n++] = key;
  }
  pool[n] = '\0';
}
