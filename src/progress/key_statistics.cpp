/*
 * Counts keystrokes into one global store, filing each under the key that was expected. A correct,
 * timed stroke also yields an interval from the previous correct one, whose time is kept between
 * strokes until a new run drops it. StartKeyRun must therefore precede a run's first key, or a
 * short break between runs would count as typing time.
 */
#include "progress/key_statistics.h"

#include <limits>

KeyStatisticsStore KeyStatistics;

namespace {

// The time of the run's previous correct key; negative before the first.
std::int64_t PreviousCorrectMs = -1;

bool Counted(int key) {
  return key >= StatKeyFirst && key < StatKeyFirst + StatKeyCount;
}

template <typename T>
void Bump(T& counter, T by = 1) {
  // Saturates rather than wraps: years of practice must not turn into few strokes.
  counter =
      counter > std::numeric_limits<T>::max() - by ? std::numeric_limits<T>::max() : counter + by;
}

}  // namespace

void ResetKeyStatisticsStore(KeyStatisticsStore& store) {
  store = KeyStatisticsStore{};
}

void ResetKeyStatistics() {
  ResetKeyStatisticsStore(KeyStatistics);
  PreviousCorrectMs = -1;
}

void StartKeyRun() {
  PreviousCorrectMs = -1;
}

std::uint64_t KeystrokesRecorded = 0;
bool KeystrokeRepeated = false;

void RecordKeystroke(int expected, int struck, std::int64_t nowMs, bool timed) {
  if (!Counted(expected) || KeystrokeRepeated) return;
  ++KeystrokesRecorded;
  KeyCounts& k = KeyStatistics.keys[expected - StatKeyFirst];
  Bump(k.strokes);
  // A miss leaves PreviousCorrectMs alone: correct at 1000, wrong at 1200, correct at 1500 records
  // 500 ms.
  if (struck != expected) {
    Bump(k.errors);
    if (Counted(struck))
      Bump(KeyStatistics.confusions[expected - StatKeyFirst][struck - StatKeyFirst]);
    return;
  }
  if (!timed) return;
  if (PreviousCorrectMs >= 0) {
    const std::int64_t interval = nowMs - PreviousCorrectMs;
    if (interval >= 0 && interval <= PauseMs) {
      Bump(k.intervalMs, static_cast<std::uint64_t>(interval));
      Bump(k.intervals);
    }
  }
  // Moved even after a pause, so that the next key is timed from here.
  PreviousCorrectMs = nowMs;
}

std::int64_t ClockMilliseconds(const ClockReading& reading) {
  return reading.seconds * 1000 + reading.milliseconds;
}
