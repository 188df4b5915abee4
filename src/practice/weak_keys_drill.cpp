/*
 * Sets up a random drill whose letters come from a pool weighed by the key statistics, then leaves
 * typing and drawing to the ordinary random drill code. The session points straight at WeakKeyPool
 * and at the best speed inside KeyStatistics, so both must stay where they are while the drill is
 * in use. With no statistics, starting switches to a notice screen, from which Enter opens the All
 * Row drill.
 */
#include "practice/weak_keys_drill.h"

#include "content/keyboard.h"
#include "platform/shift_jis.h"
#include "practice/practice_session.h"
#include "practice/screen_table.h"
#include "practice/typing_practice.h"
#include "progress/key_statistics.h"
#include "progress/weak_keys.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "textscreen/drawing.h"
#include "textscreen/text_screen.h"

namespace {

// The drill's letters, and its practice time (kept for this session only: no file of the
// records has a place for it).
char WeakKeyPool[WeakKeyPoolSize];
int WeakPracticeSeconds = 0;

// The entry with a null text ends the list.
const TextItem NoWeakKeysTexts[] = {
    {160, 0, "No key statistics yet: the weak-keys drill weighs the keys you have typed."},
    {192, 0, "Press Enter key for the All Row random drill instead"},
    {208, 0, "Press ESC key to go back to Menu"},
    {0, 0, nullptr}};

}  // namespace

void ResetWeakKeysDrill() {
  WeakPracticeSeconds = 0;
}

// Rewrites the pool in place, so the session's keySet pointer sees the new letters without being
// set again.
void RefreshWeakKeyPool() {
  BuildWeakKeyPool(KeyStatistics, PracticeRowSets[7], WeakKeyPool);
}

void StartWeakKeysDrill(WindowServices& /*view*/, DeviceContext& /*dc*/, const MenuItem* /*from*/,
                        int /*id*/) {
  PracticeSessionState& s = PracticeSession;
  // Checked before the session is touched: on this path only the screen id and mode change, which
  // sends the user to the notice.
  if (!HasKeyStatistics(KeyStatistics)) {
    // Nothing to weigh yet: said so, with the plain All Row drill offered instead.
    ScreenId = NoWeakKeysScreen;
    ScreenMode = ScreenShowing;
    return;
  }
  RefreshWeakKeyPool();
  s.category = 9;
  s.keySet = WeakKeyPool;
  s.wordList = nullptr;
  s.bestSpeed = &KeyStatistics.weakBestSpeed;
  s.recordDate = KeyStatistics.weakBestDate;
  s.practiceCount = &PracticeCounts.weak;
  s.practiceTime = &WeakPracticeSeconds;
  GenerateRandomText(s.keySet, *s.bestSpeed);
  ResetSession();
  s.drillTitle = "Weak Keys";
}

// Recognised by the address of the best speed, not its value, so an equal speed in another drill
// does not match.
bool IsWeakKeysDrill() {
  return PracticeSession.bestSpeed == &KeyStatistics.weakBestSpeed;
}

void DrawNoWeakKeysScreen(DeviceContext& dc) {
  EnlargedLayout = 0;
  ClearScreen(dc);
  SetColors(dc, ColorPurple, ColorWhite);
  PutCentredText(dc, 1, CP932("●●●  Weak Keys Practice  ●●●"));
  SetColors(dc, ColorTeal, ColorWhite);
  PutCentredList(dc, NoWeakKeysTexts);
  SetColors(dc, ColorBlack, ColorWhite);
}

void NoWeakKeysKey(WindowServices& view, DeviceContext& dc, int key) {
  if (key != 13) return;
  EnterScreen(view, dc, AllRowRandomDrill, RandomMenu);
  // Set after EnterScreen so that this target stands: Escape then returns to the notice's own
  // parent, 25, and not to the random menu.
  DrillLeadsBackTo = FindScreen(NoWeakKeysScreen)->escapeTo;
}
