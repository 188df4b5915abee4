#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keyguide/keyboard_guide.h"
#include "platform/random.h"
#include "practice/drill_hooks.h"
#include "practice/position_practice.h"
#include "practice/practice_session.h"
#include "records/practice_logs.h"
#include "records/record_store.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/fake_clock.h"
#include "support/fake_window.h"
#include "support/recording_dc.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

// The drills as the running program has them, with a clock and a window set by hand.
class PracticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ResetScreenState();
    ResetMenus();
    ResetKeyNormalisation();
    ResetRecords();
    ResetLogs();
    ResetPractice();
    BuildKeyPositions();
    SeedRandom(1234);
    ClientRect = {0, 0, 642, 402};
    InstallScreenHooks();
    PracticeRecords.StartTimestamp = clock.now.seconds;
  }
  void TearDown() override {
    Hooks = {};
    ResetMenus();
    ResetPractice();
    ResetTextScreen();
  }

  // Chooses a drill from its submenu, as the user does.
  void Choose(int submenu, char digit) {
    ScreenId = submenu;
    ScreenMode = 2;
    RepaintScreen(dc);
    Key(digit);
  }
  void Key(int key) { DispatchKey(window, dc, key); }
  void Tick(unsigned id) { DispatchTimer(window, dc, id); }
  int Expected() const { return PracticeSession.expectedKey; }
  // Any key of the set other than the one asked for.
  int WrongKey() const {
    for (const char* k = PracticeSession.keySet; *k; ++k) {
      if (*k != Expected()) return *k;
    }
    return '?';
  }

  // The characters drawn in a colour on the text row whose top is y, from x on, left to
  // right, at scale 1 in the 640 x 400 layout.
  std::string RowFrom(int y, int x, Colorref colour) const { return Row(y, x, &colour); }
  std::string RowFrom(int y, int x) const { return Row(y, x, nullptr); }
  std::string Row(int y, int x, const Colorref* colour) const {
    const FontUnitsResult fu = FontUnits(1.0);
    const int py = ToPixelY(y) + fu.ch - fu.u;
    std::vector<const DrawCall*> row;
    for (const DrawCall& c : dc.calls) {
      if (c.kind == DrawCall::Text && c.y1 == py && c.x1 >= ToPixelX(x) &&
          (!colour || c.textColor == *colour))
        row.push_back(&c);
    }
    std::stable_sort(row.begin(), row.end(),
                     [](const DrawCall* a, const DrawCall* b) { return a->x1 < b->x1; });
    // The text must start at its own cell, drawn narrow or folded wide.
    if (!row.empty() && row[0]->x1 != ToPixelX(x) + fu.cw - fu.u &&
        row[0]->x1 != ToPixelX(x) + fu.cw - static_cast<int>(0.8 * fu.u)) {
      return "(starts at pixel " + std::to_string(row[0]->x1) + ")";
    }
    std::string out;
    for (const DrawCall* c : row)
      out += ToUtf8(c->ch);
    return out;
  }

  InTempDir dir;
  FakeClock clock;
  FakeWindow window;
  RecordingDc dc;
};
