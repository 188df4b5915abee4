#pragma once

#include "platform/device_context.h"
#include "textscreen/drawing.h"

// One menu entry; positions are in the enlarged layout (512 x 320). A table ends
// with an entry without label.
struct MenuItem {
  int y;
  int x;
  const char* label;
  int target;    // ScreenId, ReturnTargets + a screen back to it, or ExitTarget
  int selected;  // 1 on the entry chosen last from this menu
};

// Targets beyond the screens: back to a menu without a change of mode, or the end of the run.
inline constexpr int ReturnTargets = 9000;
inline constexpr int ExitTarget = 9999;

extern MenuItem MainMenu[];
extern MenuItem PositionMenu[];
extern MenuItem RandomMenu[];
extern MenuItem WordMenu[];
extern MenuItem RomajiMenu[];
extern MenuItem KeyStatisticsMenu[];  // screen 25

const TextItem* MainMenuHeader();
const TextItem* PositionMenuHeader();
const TextItem* RandomMenuHeader();
const TextItem* WordMenuHeader();
const TextItem* RomajiMenuHeader();
const TextItem* KeyStatisticsMenuHeader();

void ResetMenus();
int SelectMenuItem(MenuItem* menu, int key);
void DrawMenu(DeviceContext& dc, MenuItem* menu, const TextItem* header);
// The digit key of the entry drawn at the pixel (its digit, its label or between them) in
// the client area of the last repaint, or 0.
int MenuKeyAtPixel(const MenuItem* menu, int px, int py);
