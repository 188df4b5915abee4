#include "app/ranuvelo_view.h"

#include <cstdlib>

#include "platform/random.h"
#include "practice/practice_session.h"
#include "practice/program_state.h"
#include "progress/key_file.h"
#include "progress/key_statistics.h"
#include "progress/progress_screen.h"
#include "progress/run_history.h"
#include "records/record_file.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "textscreen/text_screen.h"

CRanuveloView::CRanuveloView() {
  ResetProgramState();
  StartProgram();
  // For measuring with the right keys: the drills' keys follow from the seed.
  if (const char* seed = std::getenv("RANUVELO_SEED"); seed && *seed)
    SeedRandom(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
}

void CRanuveloView::OnDraw(DeviceContext& dc, int width, int height) {
  ClientRect = {0, 0, width, height};
  RepaintScreen(dc);
}

void CRanuveloView::OnChar(WindowServices& window, DeviceContext& dc, int code, bool repeated) {
  KeystrokeRepeated = repeated;
  DispatchKey(window, dc, code & 0xFF);
  KeystrokeRepeated = false;
}

void CRanuveloView::OnTimer(WindowServices& window, DeviceContext& dc, unsigned id) {
  DispatchTimer(window, dc, id);
}

void CRanuveloView::OnPress(int x, int y, int clicks) {
  pressedKey_ = 0;
  const bool changed = ScreenId != clickedScreen_ || CurrentMenu != clickedMenu_;
  if (clicks >= 2 && changed) return;
  pressedKey_ = MenuKeyAtPixel(CurrentMenu, x, y);
  pressedScreen_ = ScreenId;
  pressedMenu_ = CurrentMenu;
}

void CRanuveloView::OnRelease(WindowServices& window, DeviceContext& dc, int x, int y) {
  const int key = MenuKeyAtPixel(CurrentMenu, x, y);
  const bool same =
      key != 0 && key == pressedKey_ && ScreenId == pressedScreen_ && CurrentMenu == pressedMenu_;
  pressedKey_ = 0;
  clickedScreen_ = ScreenId;
  clickedMenu_ = CurrentMenu;
  if (same) DispatchKey(window, dc, key);
}

void CRanuveloView::OnStep(WindowServices& window, DeviceContext& dc, int step) {
  DispatchStep(window, dc, step);
}

void CRanuveloView::AfterPresent() {
  if (!CheckpointWanted()) return;
  const bool records = CheckpointRecords();
  const bool keys = SaveKeyStatistics();
  // The history names a run only once the record and key files hold it: a kill at any
  // moment leaves no file claiming a run another lacks. Held, it goes with the next
  // checkpoint that succeeds, or at exit.
  if (records && keys) FlushRunHistory();
}
