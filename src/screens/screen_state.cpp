#include "screens/screen_state.h"

#include "platform/shift_jis.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/title_screen.h"
#include "textscreen/drawing.h"
#include "textscreen/text_screen.h"

int ScreenId = 0;
int ScreenMode = 0;
MenuItem* CurrentMenu = nullptr;
int DrillLeadsBackTo = 0;
ScreenHooks Hooks{};

namespace {

const char* PositionTitleFormat() {
  return CP932("●● Position Practice (%s) ●●");
}
const char* RandomTitleFormat() {
  return CP932("●● Random Practice (%s) ●●");
}
const char* WordTitleFormat() {
  return CP932("●●●  %s　●●●");
}

const TextItem NoWeakKeysTexts[] = {
    {160, 0, "No key statistics yet: the weak-keys drill weighs the keys you have typed."},
    {192, 0, "Press Enter key for the All Row random drill instead"},
    {208, 0, "Press ESC key to go back to Menu"},
    {0, 0, nullptr}};

void DrawNoWeakKeysScreen(DeviceContext& dc) {
  EnlargedLayout = 0;
  ClearScreen(dc);
  SetColors(dc, ColorPurple, ColorWhite);
  PutCentredText(dc, 1, CP932("●●●  Weak Keys Practice  ●●●"));
  SetColors(dc, ColorTeal, ColorWhite);
  PutCentredList(dc, NoWeakKeysTexts);
  SetColors(dc, ColorBlack, ColorWhite);
}

bool InRange(int id, int first, int last) {
  return id >= first && id <= last;
}

}  // namespace

void ResetScreenState() {
  ScreenId = 0;
  ScreenMode = 0;
  CurrentMenu = nullptr;
  DrillLeadsBackTo = 0;
}

void DispatchKey(WindowServices& view, DeviceContext& dc, int key) {
  key = CombineKeyBytes(key);
  if (key == 0) return;
  key = MapKanaKey(key);
  if (key == 0) return;

  if (ScreenId == 0) {
    ScreenId = 1;
    ScreenMode = 1;
    RepaintScreen(dc);
    return;
  }

  const int choice = SelectMenuItem(CurrentMenu, key);
  if (choice != 0) {
    const MenuItem* menu = CurrentMenu;
    CurrentMenu = nullptr;
    ScreenId = choice;
    if (choice == 9999) {
      view.PostQuitMessage(0);
      return;
    }
    if (ScreenId > 9000) ScreenId -= 9000;
    if (ScreenId > 10 && ScreenId < 100) {
      ScreenMode = 2;
      if (ScreenId == 32 && Hooks.OpenProgress) Hooks.OpenProgress();
      if (ScreenId == 30 && Hooks.OpenStatistics) Hooks.OpenStatistics();
    } else if (IsDrillScreen(ScreenId)) {
      ScreenMode = 3;
      DrillLeadsBackTo = 0;
      if (Hooks.StartDrill) Hooks.StartDrill(view, dc, menu, ScreenId);
    }
    RepaintScreen(dc);
    return;
  }

  if (key == 27 && ScreenId == 29) {
    ScreenId = 1;
    ScreenMode = 1;
    RepaintScreen(dc);
    return;
  }
  if (key == 27 && (ScreenId == 30 || ScreenId == 31 || ScreenId == 32)) {
    ScreenId = 25;  // back to the key statistics' submenu
    ScreenMode = 2;
    RepaintScreen(dc);
    return;
  }
  if (ScreenId == 30) {
    if (Hooks.StatisticsKey) Hooks.StatisticsKey(view, dc, key);
    return;
  }
  if (ScreenId == 32) {
    if (Hooks.ProgressKey) Hooks.ProgressKey(view, dc, key);
    return;
  }
  if (ScreenId == 31) {
    // No statistics for the weak-keys drill: Enter to the All Row random drill.
    if (key == 13) {
      ScreenId = 508;
      ScreenMode = 3;
      DrillLeadsBackTo = 25;  // the key statistics' submenu it was offered from
      if (Hooks.StartDrill) Hooks.StartDrill(view, dc, RandomMenu, 508);
      RepaintScreen(dc);
    }
    return;
  }

  void (*handler)(WindowServices&, DeviceContext&, int) = nullptr;
  if (InRange(ScreenId, 401, 499)) {
    handler = Hooks.PositionDrillKey;
  } else if (InRange(ScreenId, 501, 699)) {
    handler = Hooks.TypingDrillKey;
  } else if (InRange(ScreenId, 701, 799)) {
    handler = Hooks.RomajiDrillKey;
  }
  if (handler) handler(view, dc, key);
}

void RepaintScreen(DeviceContext& dc) {
  switch (ScreenId) {
    case 0:
      DrawTitleScreen(dc);
      return;
    case 1:
      DrawMenu(dc, MainMenu, MainMenuHeader());
      return;
    case 21:
      DrawMenu(dc, PositionMenu, PositionMenuHeader());
      return;
    case 22:
      DrawMenu(dc, RandomMenu, RandomMenuHeader());
      return;
    case 23:
      DrawMenu(dc, WordMenu, WordMenuHeader());
      return;
    case 24:
      DrawMenu(dc, RomajiMenu, RomajiMenuHeader());
      return;
    case 25:
      DrawMenu(dc, KeyStatisticsMenu, KeyStatisticsMenuHeader());
      return;
    default:
      break;
  }
  // A screen whose module is not installed shows as an empty screen.
  if (ScreenId == 29) {
    Hooks.DrawRecordScreen ? Hooks.DrawRecordScreen(dc) : ClearScreen(dc);
  } else if (ScreenId == 30) {
    Hooks.DrawStatisticsScreen ? Hooks.DrawStatisticsScreen(dc) : ClearScreen(dc);
  } else if (ScreenId == 31) {
    DrawNoWeakKeysScreen(dc);
  } else if (ScreenId == 32) {
    Hooks.DrawProgressScreen ? Hooks.DrawProgressScreen(dc) : ClearScreen(dc);
  } else if (InRange(ScreenId, 401, 499)) {
    Hooks.DrawPositionScreen ? Hooks.DrawPositionScreen(dc, PositionTitleFormat())
                             : ClearScreen(dc);
  } else if (InRange(ScreenId, 501, 599)) {
    Hooks.DrawTypingScreen ? Hooks.DrawTypingScreen(dc, RandomTitleFormat()) : ClearScreen(dc);
  } else if (InRange(ScreenId, 601, 699)) {
    Hooks.DrawTypingScreen ? Hooks.DrawTypingScreen(dc, WordTitleFormat()) : ClearScreen(dc);
  } else if (InRange(ScreenId, 701, 799)) {
    Hooks.DrawRomajiScreen ? Hooks.DrawRomajiScreen(dc) : ClearScreen(dc);
  }
}

void DispatchStep(WindowServices& view, DeviceContext& dc, int step) {
  if (ScreenId == 32 && Hooks.ProgressStep) Hooks.ProgressStep(view, dc, step);
}
