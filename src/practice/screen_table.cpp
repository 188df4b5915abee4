/*
 * Describes the program's screens as data: a row ties one id, or a range of ids, to a menu with
 * its header or to functions that start the screen, draw it and take its keys, and may name the
 * screen that Escape leads to. ProgramScreens builds the table and InstallProgramScreens hands it
 * to the screen module, so a new screen is added here as a row and not as a branch in the key or
 * paint code.
 */
#include "practice/screen_table.h"

#include "practice/position_practice.h"
#include "practice/practice_session.h"
#include "practice/romaji_practice.h"
#include "practice/typing_practice.h"
#include "practice/weak_keys_drill.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "records/record_screen.h"
#include "screens/menus.h"
#include "screens/title_screen.h"

namespace {

// A screen that reads what it shows when it is entered.
template <void (*Open)()>
void Opened(WindowServices& /*view*/, DeviceContext& /*dc*/, const MenuItem* /*from*/, int /*id*/) {
  // The opener is a template argument, so each use becomes a plain function with the signature a
  // row's start field takes. The arguments are dropped because such an opener needs none of them.
  Open();
}

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid. Both
// ends of a range are included: 401 to 408 are eight drills sharing one row. The weak-keys drill,
// 509, follows straight after the random range that ends at 508; it has its own row because its
// start function and Escape target differ, though it draws and takes keys like the random drills.
const std::vector<ScreenRow>& ProgramScreens() {
  // clang-format off
  static const std::vector<ScreenRow> rows = {
      {.first = TitleScreen, .last = TitleScreen, .mode = 0,
       .draw = DrawTitleScreen, .key = TitleScreenKey},
      {.first = MainMenuScreen, .last = MainMenuScreen, .mode = MainMenuMode,
       .menu = MainMenu, .header = MainMenuHeader},
      {.first = 21, .last = 21, .menu = PositionMenu, .header = PositionMenuHeader,
       .escapeTo = MainMenuScreen},
      {.first = 22, .last = 22, .menu = RandomMenu, .header = RandomMenuHeader,
       .escapeTo = MainMenuScreen},
      {.first = 23, .last = 23, .menu = WordMenu, .header = WordMenuHeader,
       .escapeTo = MainMenuScreen},
      {.first = 24, .last = 24, .menu = RomajiMenu, .header = RomajiMenuHeader,
       .escapeTo = MainMenuScreen},
      {.first = 25, .last = 25, .menu = KeyStatisticsMenu, .header = KeyStatisticsMenuHeader,
       .escapeTo = MainMenuScreen},
      {.first = RecordScreen, .last = RecordScreen,
       .draw = DrawRecordScreen, .escapeTo = MainMenuScreen},
      {.first = KeyStatisticsScreen, .last = KeyStatisticsScreen,
       .start = Opened<OpenKeyStatisticsScreen>, .draw = DrawKeyStatisticsScreen,
       .key = KeyStatisticsKey, .escapeTo = 25},
      {.first = NoWeakKeysScreen, .last = NoWeakKeysScreen,
       .draw = DrawNoWeakKeysScreen, .key = NoWeakKeysKey, .escapeTo = 25},
      {.first = ProgressScreen, .last = ProgressScreen,
       .start = Opened<OpenProgressScreen>, .draw = DrawProgressScreen, .key = ProgressKey,
       .step = ProgressStep, .escapeTo = 25},
      {.first = 401, .last = 408, .mode = DrillRunning,
       .start = StartPositionDrill, .draw = DrawPositionDrill, .key = PositionDrillKey,
       .historyName = "Position Practice", .escapeTo = 21},
      {.first = 501, .last = AllRowRandomDrill, .mode = DrillRunning,
       .start = StartRandomDrill, .draw = DrawRandomDrill, .key = TypingDrillKey,
       .historyName = "Random Practice", .escapeTo = 22},
      {.first = WeakKeysDrill, .last = WeakKeysDrill, .mode = DrillRunning,
       .start = StartWeakKeysDrill, .draw = DrawRandomDrill, .key = TypingDrillKey,
       .historyName = "Weak Keys Practice", .historyNameWhole = true, .escapeTo = 25},
      {.first = 601, .last = 607, .mode = DrillRunning,
       .start = StartWordDrill, .draw = DrawWordDrill, .key = TypingDrillKey,
       .historyName = "English Word Practice", .escapeTo = 23},
      {.first = 701, .last = 702, .mode = DrillRunning,
       .start = StartRomajiDrill, .draw = DrawRomajiScreen, .key = RomajiDrillKey,
       .historyName = "Japanese Romaji Practice", .escapeTo = 24},
  };
  // clang-format on
  return rows;
}

// This is also the call that builds the table, if nothing has asked for it before.
void InstallProgramScreens() {
  InstallScreens(ProgramScreens());
}
