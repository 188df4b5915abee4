#pragma once

#include "platform/device_context.h"
#include "platform/window_services.h"

struct MenuItem;

// Which screen is showing and in what state; the routing of keys and repaints.

extern int ScreenId;
extern int ScreenMode;
extern MenuItem* CurrentMenu;
// Where leaving the drill showing leads when that is not its own submenu (0 for its own):
// the All Row drill offered in place of the weak-keys drill leads back to where it was.
extern int DrillLeadsBackTo;

// The drills and the record screen sit above this module; the application installs
// their entry points here at start-up. An entry left empty does nothing.
struct ScreenHooks {
  void (*StartDrill)(WindowServices& view, DeviceContext& dc, const MenuItem* menu, int id);
  void (*PositionDrillKey)(WindowServices& view, DeviceContext& dc, int key);
  void (*TypingDrillKey)(WindowServices& view, DeviceContext& dc, int key);
  void (*RomajiDrillKey)(WindowServices& view, DeviceContext& dc, int key);
  void (*DrawPositionScreen)(DeviceContext& dc, const char* titleFormat);
  void (*DrawTypingScreen)(DeviceContext& dc, const char* titleFormat);
  void (*DrawRomajiScreen)(DeviceContext& dc);
  void (*DrawRecordScreen)(DeviceContext& dc);
  // Beyond the drills: the key statistics screen.
  void (*OpenStatistics)();
  void (*DrawStatisticsScreen)(DeviceContext& dc);
  void (*StatisticsKey)(WindowServices& view, DeviceContext& dc, int key);
  // And the progress screen, which reads the history when it is opened.
  void (*OpenProgress)();
  void (*DrawProgressScreen)(DeviceContext& dc);
  void (*ProgressKey)(WindowServices& view, DeviceContext& dc, int key);
  void (*ProgressStep)(WindowServices& view, DeviceContext& dc, int step);
};

extern ScreenHooks Hooks;

void ResetScreenState();
void DispatchKey(WindowServices& view, DeviceContext& dc, int key);
void RepaintScreen(DeviceContext& dc);
// An arrow key (-1 left or up, +1 right or down): only the progress screen uses them.
void DispatchStep(WindowServices& view, DeviceContext& dc, int step);

// The drill families are tested by their hundreds.
inline bool IsDrillScreen(int id) {
  return id >= 401 && id <= 799 && id % 100 != 0;
}
