#pragma once

#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/window_services.h"
#include "progress/key_statistics.h"

// The Key Statistics screen: the keyboard guide with each cap's face coloured by how the
// learner does on it (error rate, or speed after Space), the worst keys and the most
// frequent confusions beside it.

// Fewer strokes (or timed strokes) than this and a key is not judged: one miss must not
// paint it red.
inline constexpr std::uint32_t MinStrokesToJudge = 10;

enum KeyStatisticsViewKind { ErrorView = 0, SpeedView = 1 };
extern int KeyStatisticsView;

// Whether the screen asks to confirm clearing the statistics (after C).
extern bool KeyStatisticsClearAsked;

void ResetKeyStatisticsScreen();
// Entered from its menu: no question left standing from before.
void OpenKeyStatisticsScreen();
void DrawKeyStatisticsScreen(DeviceContext& dc);
// Space switches the view; C asks whether to clear the statistics, and Y then clears them
// (in the file too; the weak-keys best stays), any other key keeps them. ESC is left to the
// screens.
void KeyStatisticsKey(WindowServices& view, DeviceContext& dc, int key);

struct CapColours {
  bool judged = false;  // false: the cap keeps its own colours
  Colorref fill = 0;
  Colorref text = 0;
};
// The step of the scale for a key, in either view.
CapColours ErrorRateColours(const KeyCounts& k);
CapColours SpeedColours(const KeyCounts& k);

// The judged keys, worst first (highest error rate, or slowest), at most n.
std::vector<int> WorstKeys(const KeyStatisticsStore& s, KeyStatisticsViewKind view, int n);
// "D struck for F  12 times", most frequent first, at most n.
std::vector<std::string> TopConfusions(const KeyStatisticsStore& s, int n);
