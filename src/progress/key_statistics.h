#pragma once

#include <cstdint>

#include "platform/clock.h"

// Which keys cost the learner: for each key a drill expected, how often it was struck,
// how often wrongly and what was struck instead, and how long its correct strikes took.
// Recording is a few additions into fixed tables: nothing is allocated or written to
// disk while a run goes on.

inline constexpr int StatKeyFirst = 32;  // the printable ASCII keys, space to '~'
inline constexpr int StatKeyCount = 95;
// Longer than this since the previous correct key is a pause, not slowness.
inline constexpr std::int64_t PauseMs = 2000;

struct KeyCounts {
  std::uint32_t strokes = 0;  // keys struck while this one was expected
  std::uint32_t errors = 0;   // of those, wrong ones
  std::uint64_t intervalMs = 0;
  std::uint32_t intervals = 0;  // correct strikes timed into intervalMs
};

struct KeyStatisticsStore {
  KeyCounts keys[StatKeyCount];
  std::uint32_t confusions[StatKeyCount][StatKeyCount] = {};  // [expected][struck]
  // The weak-keys drill's best, kept here and never in the record file.
  double weakBestSpeed = 0;
  char weakBestDate[9] = "";  // YY/MM/DD as the record file writes dates; "" for none
};

// The file's statistics and this copy's, as the screens show them.
extern KeyStatisticsStore KeyStatistics;

void ResetKeyStatisticsStore(KeyStatisticsStore& store);
// KeyStatistics empty, and no run going.
void ResetKeyStatistics();

// The next key starts a run: the time before it is not counted.
void StartKeyRun();
// A key struck while expected was awaited; codes outside the printable keys are not
// counted. A correct key's interval is the time since the previous correct key of the run;
// untimed, as where each key is shown only after the one before, none is taken (the
// learner's reaction would be counted as slowness).
void RecordKeystroke(int expected, int struck, std::int64_t nowMs, bool timed = true);
// Every keystroke counted since the program started (never reset): whether any came since.
extern std::uint64_t KeystrokesRecorded;
// Set by the window while it hands on a key the keyboard repeats because it is held down:
// the drill counts it as ever, the lasting statistics do not.
extern bool KeystrokeRepeated;

std::int64_t ClockMilliseconds(const ClockReading& reading);
