#pragma once

#include "platform/device_context.h"
#include "platform/window_services.h"

struct MenuItem;

// Which screen is showing and in what state; the routing of keys and repaints.

extern int ScreenId;
extern int ScreenMode;
extern MenuItem* CurrentMenu;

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
  void (*DrawStatisticsScreen)(DeviceContext& dc);
  void (*StatisticsKey)(WindowServices& view, DeviceContext& dc, int key);
};

extern ScreenHooks Hooks;

void ResetScreenState();
void DispatchKey(WindowServices& view, DeviceContext& dc, int key);
void RepaintScreen(DeviceContext& dc);

// The drill families are tested by their hundreds.
inline bool IsDrillScreen(int id) {
  return id >= 401 && id <= 799 && id % 100 != 0;
}
