#pragma once

#include <vector>

#include "platform/device_context.h"
#include "platform/window_services.h"
#include "textscreen/drawing.h"

struct MenuItem;

// Which screen is showing and in what state; the routing of keys and repaints.

extern int ScreenId;
extern int ScreenMode;
extern MenuItem* CurrentMenu;
// Where leaving the drill showing leads when that is not its row's (0 for its row's): the
// All Row drill offered in place of the weak-keys drill leads back to where it was.
extern int DrillLeadsBackTo;

inline constexpr int TitleScreen = 0;
inline constexpr int MainMenuScreen = 1;

// ScreenMode once a screen is entered; 0 and 1 and 2 are never told apart by the drills.
inline constexpr int MainMenuMode = 1;
inline constexpr int ScreenShowing = 2;
inline constexpr int DrillRunning = 3;  // waiting for the first key or timing a run
inline constexpr int DrillStopped = 4;  // the run's result is shown

// One screen, or a family of drills whose ids make a range, and all the screen flow does
// with it. A function left empty does nothing; a screen without draw shows empty.
struct ScreenRow {
  int first = 0;
  int last = 0;
  int mode = ScreenShowing;
  // A menu is drawn under its header, and digits and ESC choose its entries.
  MenuItem* menu = nullptr;
  const TextItem* (*header)() = nullptr;
  // When entered, before the first repaint; `from` is the menu it was chosen on (a drill
  // takes its name from there). It may show another screen instead by setting ScreenId
  // and ScreenMode (the repaint that follows draws that one).
  void (*start)(WindowServices& view, DeviceContext& dc, const MenuItem* from, int id) = nullptr;
  void (*draw)(DeviceContext& dc) = nullptr;
  void (*key)(WindowServices& view, DeviceContext& dc, int key) = nullptr;
  // An arrow key: -1 left or up, +1 right or down.
  void (*step)(WindowServices& view, DeviceContext& dc, int step) = nullptr;
  // A drill's runs in the history: this name, then "/" and the menu entry's label unless
  // the name is whole. Screens that are not drills keep no history.
  const char* historyName = nullptr;
  bool historyNameWhole = false;
  // Where ESC leads: from a screen at once, from a drill once its result is shown (the
  // drill's key function leaves with LeaveDrill).
  int escapeTo = 0;
};

// The rows are copied; the last row of a range that two rows share is not looked at.
void InstallScreens(const std::vector<ScreenRow>& rows);
const std::vector<ScreenRow>& InstalledScreens();
const ScreenRow* FindScreen(int id);
// A drill's place in its family, from 0: the menu entry it is named after.
int DrillEntry(int id);
bool IsDrillScreen(int id);

void ResetScreenState();
void DispatchKey(WindowServices& view, DeviceContext& dc, int key);
void RepaintScreen(DeviceContext& dc);
void DispatchStep(WindowServices& view, DeviceContext& dc, int step);
// Shows a screen as choosing it does: its mode, its start, then a repaint.
void EnterScreen(WindowServices& view, DeviceContext& dc, int id, const MenuItem* from);
// From a drill to where ESC leads from it, repainted.
void LeaveDrill(DeviceContext& dc);
