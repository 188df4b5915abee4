#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/window_services.h"
#include "progress/progress_days.h"

// The Progress screen: for one drill at a time, the speed of its last days with runs as a
// chart (each day's best as a bar, its median as a mark across it), the accuracy, the runs
// and the practice time of each day beneath, and the trend.

inline constexpr int ProgressChartDays = 12;

struct ProgressShown {
  std::vector<std::string> drills;  // with history, the most recently practised first
  int drill = 0;                    // the one shown
  std::vector<ProgressDay> days;    // its days, oldest first
  std::string error;                // why the history could not be read
};
extern ProgressShown Progress;

void ResetProgressScreen();
// Reads the history added since the screen was last opened (all of it the first time, or
// when the file was replaced) and shows the most recently practised drill.
void OpenProgressScreen();
// The same reading at most the last `limit` bytes of the file (the newest runs), `chunk`
// bytes at a time; what never ends in a line's end is skipped, once.
void OpenProgressScreenWithin(std::size_t limit, std::size_t chunk);
inline constexpr std::size_t HistoryReadChunk = 4u << 20;
// Asked before each piece: true leaves the rest for the next opening.
void StopHistoryReadingWhen(bool (*stop)());
// The same from a history's text, for the tests and the benchmark.
void ShowProgressOf(const ProgressHistory& history);
void DrawProgressScreen(DeviceContext& dc);
// Digits choose a drill by its number; step is -1 or +1 from the arrow keys.
void ProgressKey(WindowServices& view, DeviceContext& dc, int key);
void ProgressStep(WindowServices& view, DeviceContext& dc, int step);

// The speed axis: four steps of 1, 2 or 5 times a power of ten that reach the highest.
double ProgressAxisStep(double highest);
// The best the axis must reach: the highest of the days' bests, or the next highest when the
// highest is more than twice it (one day's 999.9/min would flatten the rest). A bar beyond
// is cut at the top of the axis and carries its figure.
double ProgressAxisReach(const std::vector<ProgressDay>& days);
