#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keyguide/keyboard_guide.h"
#include "platform/random.h"
#include "practice/position_practice.h"
#include "practice/practice_session.h"
#include "practice/program_state.h"
#include "practice/screen_table.h"
#include "progress/key_statistics.h"
#include "records/practice_logs.h"
#include "records/record_store.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/fake_clock.h"
#include "support/fake_window.h"
#include "support/recording_dc.h"
#include "support/temp_dir.h"
#include "support/text_rows.h"
#include "textscreen/text_screen.h"

// The drills as the running program has them, with a clock and a window set by hand.
class PracticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    SeedRandom(1234);
    ClientRect = {0, 0, 642, 402};
    PracticeRecords.StartTimestamp = clock.now.seconds;
  }
  void TearDown() override { ResetProgramState(); }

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
  std::string Row(int y, int x, const Colorref* colour) const { return TextRow(dc, y, x, colour); }

  InTempDir dir;
  FakeClock clock;
  FakeWindow window;
  RecordingDc dc;
};
