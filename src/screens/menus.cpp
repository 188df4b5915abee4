/*
 * Turns a digit, ESC or a pixel into a menu choice, and draws the menus. DrawMenu makes its table
 * CurrentMenu; DispatchKey then hands that table and the key to SelectMenuItem and acts on the
 * target it returns. The tables are writable because SelectMenuItem records the last choice in
 * them, which the next DrawMenu shows in green. MenuKeyAtPixel answers with a digit of the kind
 * SelectMenuItem takes.
 */
#include "screens/menus.h"

#include <cstring>

#include "platform/shift_jis.h"
#include "screens/screen_state.h"
#include "textscreen/text_screen.h"

MenuItem MainMenu[] = {
    {48, 160, "Position Practice", 21, 0},
    {80, 160, "Random Practice", 22, 0},
    {112, 160, "English Word Practice", 23, 0},
    {144, 160, "Practice Record", 29, 0},
    {176, 160, "Exit", 9999, 0},
    {208, 160, "Japanese Romaji Practice", 24, 0},
    {240, 160, "Key Statistics", 25, 0},  // beyond the first six: a submenu of its own

    {0, 0, nullptr, 0, 0},
};

// Eight drills numbered from base + 1, so base 500 gives 501 to 508, then the return entry. These
// nine entries fill all the digits there are.
#define ROW_MENU(base)                                                                          \
  {                                                                                             \
    {28, 160, "Home Row", base + 1, 0}, {56, 160, "Upper Row", base + 2, 0},                    \
        {84, 160, "Home+Upper Row", base + 3, 0}, {112, 160, "Lower Row", base + 4, 0},         \
        {140, 160, "Home+Lower Row", base + 5, 0},                                              \
        {168, 160, "Home+Upper+Lower Row", base + 6, 0}, {196, 160, "Number Row", base + 7, 0}, \
        {224, 160, "All Row", base + 8, 0}, {252, 160, "Return to Menu", 9001, 0}, {            \
      0, 0, nullptr, 0, 0                                                                       \
    }                                                                                           \
  }

MenuItem PositionMenu[] = ROW_MENU(400);
MenuItem RandomMenu[] = ROW_MENU(500);

MenuItem WordMenu[] = {
    {32, 160, "Basic English Word", 601, 0},
    {64, 160, "MSDOS Command", 602, 0},
    {96, 160, "C Language", 603, 0},
    {128, 160, "Pascal", 604, 0},
    {160, 160, "FORTRAN", 605, 0},
    {192, 160, "BASIC", 606, 0},
    {224, 160, "8086 Assembler", 607, 0},
    {256, 160, "Return to Menu", 9001, 0},
    {0, 0, nullptr, 0, 0},
};

// Beyond the first menus: what the key statistics show, the drill they weigh, and progress.
MenuItem KeyStatisticsMenu[] = {
    {32, 160, "Key Statistics", 30, 0},
    {64, 160, "Weak Keys Practice", 509, 0},
    {96, 160, "Progress", 32, 0},
    {128, 160, "Return to Menu", 9001, 0},
    {0, 0, nullptr, 0, 0},
};

MenuItem RomajiMenu[] = {
    {32, 160, "Japanese Romaji Random", 701, 0},
    {64, 160, "Japanese Romaji Word", 702, 0},
    {96, 160, "Return to Menu", 9001, 0},
    {0, 0, nullptr, 0, 0},
};

#define MENU_HEADER(name, utf8)                                            \
  const TextItem* name() {                                                 \
    static const TextItem list[] = {{1, 0, CP932(utf8)}, {0, 0, nullptr}}; \
    return list;                                                           \
  }

MENU_HEADER(MainMenuHeader, "●●●  Ranuvelo  ●●●")
MENU_HEADER(PositionMenuHeader, "●●●  Position Practice  ●●●")
MENU_HEADER(RandomMenuHeader, "●●●  Random Practice  ●●●")
MENU_HEADER(WordMenuHeader, "●●●  English Word Practice  ●●●")
MENU_HEADER(RomajiMenuHeader, "●●●  Japanese Romaji Practice  ●●●")
MENU_HEADER(KeyStatisticsMenuHeader, "●●●  Key Statistics  ●●●")

namespace {

const TextItem MenuHint[] = {{288, 232, "Press Number key to select Menu"}, {0, 0, nullptr}};

// One entry for each digit 1 to 9. DrawMenu does not stop at this limit: a tenth entry would be
// drawn but could be neither typed nor clicked.
constexpr int MaxMenuEntries = 9;

}  // namespace

// A table left out of this list would keep its mark.
void ResetMenus() {
  for (MenuItem* menu :
       {MainMenu, PositionMenu, RandomMenu, WordMenu, RomajiMenu, KeyStatisticsMenu}) {
    for (MenuItem* e = menu; e->label != nullptr; ++e)
      e->selected = 0;
  }
}

int SelectMenuItem(MenuItem* menu, int key) {
  if (menu == nullptr) return 0;
  if (key == 27) {
    // ESC takes the return entry wherever it stands, 9001 in the submenus. The main menu has only
    // ExitTarget, which the test excludes, so ESC gives 0 there.
    for (int i = 0; i < MaxMenuEntries && menu[i].label != nullptr; ++i) {
      if (menu[i].target > ReturnTargets && menu[i].target < ExitTarget) return menu[i].target;
    }
    return 0;
  }
  if (key < '0' || key > '9') return 0;
  // '0' becomes -1 and matches no entry, so it gives 0 like a digit past the end of the table.
  const int wanted = key - '1';
  MenuItem* chosen = nullptr;
  MenuItem* previous = nullptr;
  for (int i = 0; i < MaxMenuEntries && menu[i].label != nullptr; ++i) {
    if (i == wanted) chosen = &menu[i];
    if (menu[i].selected == 1) previous = &menu[i];
  }
  if (chosen == nullptr) return 0;
  // Only an entry that leads to a screen takes over the mark; returning or exiting leaves the
  // earlier one in place.
  if (chosen->target > 0 && chosen->target < ReturnTargets) {
    if (previous != nullptr) previous->selected = 0;
    chosen->selected = 1;
  }
  return chosen->target;
}

void DrawMenu(DeviceContext& dc, MenuItem* menu, const TextItem* header) {
  EnlargedLayout = 0;
  ClearScreen(dc);
  SetColors(dc, ColorPurple, ColorWhite);
  PutCentredList(dc, header);
  EnlargedLayout = 1;
  SetColors(dc, ColorTeal, ColorWhite);
  PutTextList(dc, MenuHint);
  for (int n = 1; menu[n - 1].label != nullptr; ++n) {
    const MenuItem& e = menu[n - 1];
    SetColors(dc, e.selected == 1 ? ColorGreen : ColorNavy, ColorWhite);
    PutText(dc, e.y, e.x, e.label);
    if (e.selected == 1) Underline(dc, e.y, e.x, e.label, 0, ColorGreen);
    KeyGlyph(dc, e.y, e.x - 32, static_cast<unsigned char>('0' + n), 1.0);
  }
  // DispatchKey clears CurrentMenu once a choice is made, so drawing a menu is what lets digits
  // choose from it again.
  CurrentMenu = menu;
  EnlargedLayout = 0;
}

int MenuKeyAtPixel(const MenuItem* menu, int px, int py) {
  if (menu == nullptr) return 0;
  // Entries are drawn in the enlarged layout, but DrawMenu leaves EnlargedLayout at 0, so it is
  // switched on for the conversion and put back afterwards.
  const int saved = EnlargedLayout;
  EnlargedLayout = 1;
  int key = 0;
  for (int i = 0; i < MaxMenuEntries && menu[i].label != nullptr && key == 0; ++i) {
    const MenuItem& e = menu[i];
    // Eight units for each byte of the label: "Exit" at x 160 ends at 192, and its digit starts at
    // 128.
    const int right = e.x + 8 * static_cast<int>(std::strlen(e.label));
    if (py >= ToPixelY(e.y) && py < ToPixelY(e.y + 16) && px >= ToPixelX(e.x - 32) &&
        px < ToPixelX(right)) {
      key = '1' + i;
    }
  }
  EnlargedLayout = saved;
  return key;
}
