// What a key or a tick draws on top of the screen must leave exactly the pixels that a
// full repaint of the new state draws: nothing stale, nothing missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "practice_fixture.h"
#include "support/png_writer.h"
#include "support/raster_fixture.h"

namespace {

// The screen bitmap lasts for the whole test, so each step draws over what the earlier ones left,
// and a stale pixel stays until something draws over it. ScreenId and PracticeSession are shared
// with the code under test, which is how a repaint into another bitmap can show the same state.
class IncrementalFramesTest : public PracticeTest {
 protected:
  static constexpr int W = 642, H = 402;

  void SetUp() override {
    PracticeTest::SetUp();
    ClientRect = {0, 0, W, H};
  }

  // Runs step against the live bitmap, then compares it with a fresh full repaint.
  void Step(const std::string& what, const std::function<void(RasterDc&)>& step) {
    RasterDc live = screen.Dc(&PinnedGlyphs());
    // Must come before the repaint: the step moves the session on, and RepaintScreen then draws
    // the state it left.
    step(live);
    Bitmap full(W, H);
    RasterDc fresh = full.Dc(&PinnedGlyphs());
    RepaintScreen(fresh);
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        if (screen.At(x, y) == full.At(x, y)) continue;
        // True only at the first mismatch in row order, so the message names the topmost one.
        if (differ++ == 0) firstX = x, firstY = y;
      }
    }
    EXPECT_EQ(differ, 0) << what << ": first at (" << firstX << ", " << firstY << ")";
    // Only the first failing step in a test writes images, as later mismatches may be its
    // leftovers and would overwrite the same files.
    if (differ != 0 && !written) {
      // Both frames, to look at.
      WritePng("/tmp/incremental_live.png", screen.pixels.data(), W, H, W);
      WritePng("/tmp/incremental_full.png", full.pixels.data(), W, H, W);
      written = true;
    }
  }
  void Press(const std::string& what, int key) {
    Step(what, [&](RasterDc& dc) { DispatchKey(window, dc, key); });
  }
  void Fire(const std::string& what, unsigned id) {
    Step(what, [&](RasterDc& dc) { DispatchTimer(window, dc, id); });
  }
  // The submenu drawn in full, as the drills start from it.
  void ShowMenu(int id) {
    // Sets the screen without a key and compares nothing; this full drawing is the base for the
    // first step.
    ScreenId = id;
    ScreenMode = 2;
    RasterDc dc = screen.Dc(&PinnedGlyphs());
    RepaintScreen(dc);
  }
  int WrongKeyHere() const {
    // Takes the first key of the set that is not expected: from "ASDF" with 'A' expected, it gives
    // 'S'.
    for (const char* k = PracticeSession.keySet; *k; ++k) {
      if (*k != PracticeSession.expectedKey) return *k;
    }
    return '?';
  }

  Bitmap screen{W, H};
  bool written = false;
};

}  // namespace

TEST_F(IncrementalFramesTest, PositionPracticeInBothModes) {
  ShowMenu(21);
  Press("choosing Number Row", '7');  // the next-key glyph stands over this row's caps
  for (int i = 0; i < 6; ++i) {
    Press("a correct key", PracticeSession.expectedKey);
    clock.Advance(300);
  }
  Press("a wrong key", WrongKeyHere());
  Press("another wrong key", WrongKeyHere());
  Press("a correct key after wrong ones", PracticeSession.expectedKey);
  Press("Space: the labels go", ' ');
  Press("a wrong key, blind", WrongKeyHere());
  // This timer's id is the code of the key to light, so it is read from the session at this
  // moment.
  Fire("the delay lights the key", static_cast<unsigned>(PracticeSession.expectedKey));
  Press("a correct key, blind", PracticeSession.expectedKey);
  Press("a correct key before the delay", PracticeSession.expectedKey);
  Press("Space: the labels come back", ' ');
  Press("a correct key, shown", PracticeSession.expectedKey);
  Press("a wrong key before stopping", WrongKeyHere());
  Press("ESC: the run stops", 27);
  Press("Space on the result", ' ');
  Press("Space again", ' ');
  Press("Enter: a new run", 13);
}

TEST_F(IncrementalFramesTest, RandomPractice) {
  ShowMenu(22);
  Press("choosing Home Row", '1');
  // Reads the text at the cursor on each call, so it follows the typing.
  const auto expected = [] {
    const PracticeSessionState& s = PracticeSession;
    return static_cast<unsigned char>(s.practiceText[s.line][s.column]);
  };
  // In its first second a run shows no time yet, which a repaint would show as 0 s.
  {
    RasterDc dc = screen.Dc(&PinnedGlyphs());
    // Sent without Press, whose comparison would fail on the missing time. The clock then passes
    // one second, so the next tick can be compared.
    DispatchKey(window, dc, expected());
    clock.Advance(1100);
  }
  Fire("the first whole second", ClockTimerId);
  for (int i = 0; i < 7; ++i) {
    Press("a correct key", expected());
    // Ticks fall 1500, 1900 and 2300 ms after the first key, and so on, so some stay within a
    // second already shown and others start a new one.
    clock.Advance(400);
    Fire("a tick", ClockTimerId);
  }
  // 'A' is wrong unless the text asks for it, and then 'S' is used.
  Press("a wrong key", expected() == 'A' ? 'S' : 'A');
  Press("the same wrong key", expected() == 'A' ? 'S' : 'A');
  Press("the right key after it", expected());
  clock.Advance(2000);
  Fire("a tick with new lines", ClockTimerId);
  Press("ESC: the run stops", 27);
  Press("Enter: a new run", 13);
}

TEST_F(IncrementalFramesTest, RomajiPractice) {
  ShowMenu(24);
  Press("choosing the random drill", '1');
  {
    RasterDc dc = screen.Dc(&PinnedGlyphs());
    DispatchKey(window, dc, PracticeSession.expectedKey);
    clock.Advance(1100);
  }
  Fire("the first whole second", RomajiClockTimerId);
  for (int i = 0; i < 12; ++i) {
    Press("a correct key", PracticeSession.expectedKey);
    clock.Advance(300);
    // Ticks follow the 4th, 8th and 12th keys, 1200 ms apart, so each shows a new second while the
    // keys between are drawn without one.
    if (i % 4 == 3) Fire("a tick", RomajiClockTimerId);
  }
  Press("a wrong key", PracticeSession.expectedKey == 'q' ? 'x' : 'q');
  Press("the right key after it", PracticeSession.expectedKey);
  // Matching pixels alone would not show that keys were accepted. The counters do: a single error
  // means that only the deliberate wrong key was refused.
  EXPECT_GT(PracticeSession.typedCount, 5) << "the keys typed were the ones asked for";
  EXPECT_EQ(PracticeSession.errorCount, 1);
  Press("ESC: the run stops", 27);
  Press("Enter: a new run", 13);
}
