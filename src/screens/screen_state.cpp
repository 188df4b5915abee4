/*
 * Routes keys, arrow steps and repaints to the installed row whose id range holds ScreenId. A key
 * is first reduced to a single code, then offered to CurrentMenu, and only then to the row.
 * Changes of screen set ScreenId before RepaintScreen, which looks the row up again and, for a
 * menu, sets CurrentMenu through DrawMenu.
 */
#include "screens/screen_state.h"

#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "textscreen/text_screen.h"

int ScreenId = 0;
int ScreenMode = 0;
MenuItem* CurrentMenu = nullptr;
int DrillLeadsBackTo = 0;

namespace {

std::vector<ScreenRow> Rows;

}  // namespace

// Replaces the whole table, so pointers from an earlier FindScreen must not be kept across it.
void InstallScreens(const std::vector<ScreenRow>& rows) {
  Rows = rows;
}

const std::vector<ScreenRow>& InstalledScreens() {
  return Rows;
}

const ScreenRow* FindScreen(int id) {
  for (const ScreenRow& row : Rows) {
    if (id >= row.first && id <= row.last) return &row;
  }
  return nullptr;
}

int DrillEntry(int id) {
  const ScreenRow* row = FindScreen(id);
  return row ? id - row->first : 0;
}

// Asks the row's mode, not ScreenMode, so this stays true while a drill's result is shown.
bool IsDrillScreen(int id) {
  const ScreenRow* row = FindScreen(id);
  return row && row->mode == DrillRunning;
}

void ResetScreenState() {
  ScreenId = TitleScreen;
  ScreenMode = 0;
  CurrentMenu = nullptr;
  DrillLeadsBackTo = 0;
}

void EnterScreen(WindowServices& view, DeviceContext& dc, int id, const MenuItem* from) {
  ScreenId = id;
  if (const ScreenRow* row = FindScreen(id)) {
    ScreenMode = row->mode;
    // Cleared before start runs, so that a start function can set it for this drill.
    if (row->mode == DrillRunning) DrillLeadsBackTo = 0;
    if (row->start) row->start(view, dc, from, id);
  }
  RepaintScreen(dc);
}

// The screen returned to is only repainted; its start function is not run.
void LeaveDrill(DeviceContext& dc) {
  const ScreenRow* row = FindScreen(ScreenId);
  ScreenId = DrillLeadsBackTo != 0 ? DrillLeadsBackTo : row ? row->escapeTo : MainMenuScreen;
  ScreenMode = ScreenShowing;
  RepaintScreen(dc);
}

void DispatchKey(WindowServices& view, DeviceContext& dc, int key) {
  key = CombineKeyBytes(key);
  // 0 here means the first byte of a two-byte character; the next call completes it.
  if (key == 0) return;
  key = MapKanaKey(key);
  if (key == 0) return;

  const int choice = SelectMenuItem(CurrentMenu, key);
  if (choice != 0) {
    const MenuItem* menu = CurrentMenu;
    // Cleared so that keys on a screen without a menu are not taken as choices.
    CurrentMenu = nullptr;
    if (choice == ExitTarget) {
      ScreenId = choice;
      view.PostQuitMessage(0);
      return;
    }
    if (choice > ReturnTargets) {
      // "Return to Menu" leaves the mode as it was.
      ScreenId = choice - ReturnTargets;
      RepaintScreen(dc);
      return;
    }
    EnterScreen(view, dc, choice, menu);
    return;
  }

  const ScreenRow* row = FindScreen(ScreenId);
  if (row == nullptr) return;
  // A running drill's row gets ESC through its own key function instead.
  if (key == 27 && row->mode != DrillRunning && row->escapeTo != 0) {
    EnterScreen(view, dc, row->escapeTo, nullptr);
    return;
  }
  if (row->key) row->key(view, dc, key);
}

void RepaintScreen(DeviceContext& dc) {
  const ScreenRow* row = FindScreen(ScreenId);
  if (row == nullptr) return;
  if (row->menu) {
    DrawMenu(dc, row->menu, row->header());
  } else if (row->draw) {
    row->draw(dc);
  } else {
    ClearScreen(dc);
  }
}

void DispatchStep(WindowServices& view, DeviceContext& dc, int step) {
  const ScreenRow* row = FindScreen(ScreenId);
  if (row && row->step) row->step(view, dc, step);
}
