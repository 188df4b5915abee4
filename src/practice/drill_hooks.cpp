/*
 * Fills the Hooks table with the functions of the drill, record, statistics and progress screens,
 * so that a caller going through the table need not name them.
 */
#include "practice/drill_hooks.h"

#include "practice/position_practice.h"
#include "practice/practice_session.h"
#include "practice/romaji_practice.h"
#include "practice/typing_practice.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "records/record_screen.h"
#include "screens/screen_state.h"

void InstallScreenHooks() {
  // Emptied first, so that a hook not assigned below holds its default value, not one left from
  // before this call.
  Hooks = {};
  Hooks.StartDrill = StartDrill;
  Hooks.PositionDrillKey = PositionDrillKey;
  Hooks.TypingDrillKey = TypingDrillKey;
  Hooks.RomajiDrillKey = RomajiDrillKey;
  Hooks.DrawPositionScreen = DrawPositionScreen;
  Hooks.DrawTypingScreen = DrawTypingScreen;
  Hooks.DrawRomajiScreen = DrawRomajiScreen;
  Hooks.DrawRecordScreen = DrawRecordScreen;
  Hooks.OpenStatistics = OpenKeyStatisticsScreen;
  Hooks.DrawStatisticsScreen = DrawKeyStatisticsScreen;
  Hooks.StatisticsKey = KeyStatisticsKey;
  Hooks.OpenProgress = OpenProgressScreen;
  Hooks.DrawProgressScreen = DrawProgressScreen;
  Hooks.ProgressKey = ProgressKey;
  Hooks.ProgressStep = ProgressStep;
}
