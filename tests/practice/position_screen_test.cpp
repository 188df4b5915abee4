// What position practice draws, and where: its texts, the advice after a run and how
// Space takes it away, the hands, the red key through a switch of the guide, and how
// the next key is picked.
#include <cstring>
#include <set>
#include <string>

#include "platform/random.h"
#include "practice/position_practice.h"
#include "practice_fixture.h"

namespace {

class PositionScreenTest : public PracticeTest {
 protected:
  void Step(int key) {
    dc.calls.clear();
    Key(key);
  }
  // A whole run of 60 keys with the given number of wrong keys first.
  void Run(int wrong) {
    for (int i = 0; i < wrong; ++i)
      Key(WrongKey());
    clock.Advance(30000);
    while (ScreenMode == 3)
      Key(Expected());
  }
  bool Drew(const DrawCall::Kind kind, Colorref colour) const {
    for (const DrawCall& c : dc.calls) {
      if (c.kind == kind && c.color == colour) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(PositionScreenTest, ItsTextsStandWhereTheyBelong) {
  Choose(21, '1');
  EXPECT_EQ(RowFrom(32, 304, ColorTeal), "is next key to press");
  EXPECT_EQ(RowFrom(32, 1, ColorTeal).substr(0, 23), "Press ESC key to cancel");
  EXPECT_EQ(RowFrom(16, 1, ColorTeal), "Press Space key to hide Keyguide");
  UseEnglish = 0;
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(32, 1, ColorTeal).rfind("ESCキーを押すと中断します", 0), 0u);
  UseEnglish = 1;
}

TEST_F(PositionScreenTest, AdviceAfterARunAndSpaceTakesItAway) {
  Choose(21, '1');
  Run(2);  // few errors with the guide shown: try without it
  ASSERT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.advice, 1);
  EXPECT_EQ(RowFrom(320, 80, ColorGreen), "Please press Space key to hide Keyguide and try again");
  EXPECT_TRUE(Drew(DrawCall::Fill, ColorWhite)) << "the hands put away in white";
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(320, 80, ColorGreen), "Please press Space key to hide Keyguide and try again");

  Step(' ');  // hidden now: the advice is done with
  EXPECT_EQ(PracticeSession.advice, 0);
  EXPECT_NE(RowFrom(320, 80, ColorWhite), "") << "blanked";
  EXPECT_EQ(RowFrom(16, 1, ColorTeal), "Press Space key to show Keyguide");
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(320, 80, ColorGreen), "");

  Key(13);
  Run(16);  // many errors with the guide hidden: try with it
  EXPECT_EQ(PracticeSession.advice, 2);
  EXPECT_EQ(RowFrom(320, 80, ColorGreen), "Please press Space key to show Keyguide and try again");
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(320, 80, ColorGreen), "Please press Space key to show Keyguide and try again");
  Step(' ');
  EXPECT_EQ(PracticeSession.advice, 0);
  EXPECT_NE(RowFrom(320, 80, ColorWhite), "");
  EXPECT_EQ(RowFrom(16, 1, ColorTeal), "Press Space key to hide Keyguide");

  // ESC leaves with no advice left over for the next drill.
  Key(13);
  Run(0);
  ASSERT_EQ(PracticeSession.advice, 1);
  Key(27);
  EXPECT_EQ(PracticeSession.advice, 0);
  EXPECT_EQ(PracticeSession.result, NoResult);
  dc.calls.clear();
  Choose(21, '2');
  EXPECT_EQ(RowFrom(320, 80, ColorGreen), "");
}

TEST_F(PositionScreenTest, AResultShowsItsCountsAndATypeCountOfNothingIsNotShown) {
  Choose(21, '1');
  EXPECT_EQ(RowFrom(32, 512, ColorTeal), "") << "no count before the first key";
  Key(Expected());
  Key(WrongKey());
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(32, 512, ColorTeal), "Type count   1");
  Key(27);
  EXPECT_EQ(PracticeSession.started, 0) << "stopped";
  Key(13);
  EXPECT_EQ(PracticeSession.result, NoResult);
  EXPECT_EQ(PracticeSession.typedCount, 0);
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(32, 512, ColorTeal), "");
}

TEST_F(PositionScreenTest, TheRedKeyStaysRedThroughASwitchOfTheGuide) {
  Choose(21, '1');
  const int wrong = WrongKey();
  Key(wrong);
  for (int switches = 0; switches < 2; ++switches) {
    Step(' ');
    bool red = false;
    for (const DrawCall& c : dc.Of(DrawCall::Fill))
      red = red || c.color == ColorRed;
    EXPECT_TRUE(red) << "switch " << switches << ": the wrong key drawn red again";
  }
  // A right key puts the red key back to rest.
  Step(Expected());
  bool red = false;
  for (const DrawCall& c : dc.Of(DrawCall::Fill))
    red = red || c.color == ColorRed;
  EXPECT_FALSE(red);
  EXPECT_EQ(PracticeSession.lastWrongKey, 0);
}

TEST_F(PositionScreenTest, TheNextKeyIsNeverTheKeyBeforeAndEveryKeyComes) {
  const char* set = "ASDFGHJKL";
  std::set<int> seen;
  int previous = PickKeyPosition(set, -1);
  for (int i = 0; i < 2000; ++i) {
    const int next = PickKeyPosition(set, previous);
    ASSERT_GE(next, 0);
    ASSERT_LT(next, 9);
    EXPECT_NE(next, previous);
    seen.insert(next);
    previous = next;
  }
  EXPECT_EQ(seen.size(), 9u);
  // Two keys take turns; one key is all there is.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(PickKeyPosition("AB", 0), 1);
    EXPECT_EQ(PickKeyPosition("AB", 1), 0);
  }
  EXPECT_EQ(PickKeyPosition("A", 0), 0);
  // With three keys, the one after the previous comes as often as the one before it.
  int after = 0;
  for (int i = 0; i < 3000; ++i)
    after += PickKeyPosition("ABC", 0) == 1;
  EXPECT_GT(after, 1200);
  EXPECT_LT(after, 1800);
}

TEST_F(PositionScreenTest, ARunCountsItsWholeSecondsAndAtLeastOneAtNoTime) {
  const struct {
    int afterMs;
    bool finish;
    int seconds;
  } cases[] = {{0, false, 1}, {500, false, 0}, {500, true, 0}, {0, true, 1}};
  for (const auto& c : cases) {
    ResetRecords();
    Choose(21, '1');
    Key(Expected());
    clock.Advance(c.afterMs);
    if (c.finish) {
      while (ScreenMode == 3)
        Key(Expected());
    } else {
      Key(27);
    }
    EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, c.seconds) << c.afterMs << " " << c.finish;
    Key(27);
  }
}

namespace {

// The fill of the key's label area as the step left it (the last fill over its middle),
// or white when the step did not touch it.
Colorref LabelFillOf(const RecordingDc& dc, int key) {
  const KeyPos p = KeyPosition(key);
  const KeyAnchor a = KeyOrigin(p.row, p.column);
  EnlargedLayout = 0;
  const int px = ToPixelX(a.x0 + 16), py = ToPixelY(a.y0 + 24);
  Colorref fill = ColorWhite;
  for (const DrawCall& c : dc.calls) {
    if (c.kind == DrawCall::Fill && c.rect.left <= px && px < c.rect.right && c.rect.top <= py &&
        py < c.rect.bottom)
      fill = c.color;
  }
  return fill;
}

}  // namespace

// Key by key, through the drill: the next key changes and is lit, the red key goes back
// to its own colour when another is struck, a wrong key with the guide shown waits for
// nothing, and the end of the run puts the hands away.
TEST_F(PositionScreenTest, EachKeyDrawsWhatItChanges) {
  Choose(21, '1');
  for (int i = 0; i < 20; ++i) {
    const int before = Expected();
    Step(Expected());
    EXPECT_NE(Expected(), before) << "the next key is another";
    EXPECT_EQ(PracticeSession.highlightedKey, Expected());
    EXPECT_EQ(LabelFillOf(dc, Expected()), ColorBlack) << "the next key is lit";
  }
  const int first = WrongKey();
  Step(first);
  EXPECT_EQ(LabelFillOf(dc, first), ColorRed);
  EXPECT_TRUE(window.timers.empty()) << "with the guide shown nothing waits";
  int second = 0;
  for (const char* k = PracticeSession.keySet; *k && !second; ++k) {
    if (*k != Expected() && *k != first) second = *k;
  }
  Step(second);
  EXPECT_EQ(LabelFillOf(dc, second), ColorRed);
  const KeyPos p = KeyPosition(first);
  EXPECT_EQ(LabelFillOf(dc, first), IsHomeKey(p.row, p.column) ? ColorMagenta : ColorGrey)
      << "the key struck wrongly before is itself again";
  EXPECT_TRUE(window.timers.empty());
  // The last key of the run: the hands go, drawn in white, and nothing in amber.
  while (PracticeSession.typedCount < PositionRunKeys - 1)
    Key(Expected());
  Step(Expected());
  ASSERT_EQ(ScreenMode, 4);
  EXPECT_FALSE(Drew(DrawCall::Fill, ColorAmber));
  EXPECT_FALSE(Drew(DrawCall::Ellipse, ColorAmber));
  int whiteFingers = 0;
  for (const DrawCall& c : dc.Of(DrawCall::Ellipse))
    whiteFingers += c.color == ColorWhite;
  EXPECT_EQ(whiteFingers, 10) << "each finger's tip put away";
}

TEST_F(PositionScreenTest, ARepaintShowsTheCountsOnlyOnceThereAreAny) {
  Choose(21, '1');
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(dc.Text().find("Practice Count"), std::string::npos);
  EXPECT_EQ(dc.Text().find("Error Count"), std::string::npos);
  Key(WrongKey());
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(48, 512, ColorMaroon), "Error Count  1");
  Run(0);
  Key(13);  // a new run: the count of one run done, no errors yet
  ASSERT_EQ(ScreenMode, 3);
  EXPECT_EQ(LabelFillOf(dc, Expected()), ColorBlack) << "the new run's first key is lit";
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(16, 480, ColorGreen), "Practice Count   1");
  EXPECT_EQ(dc.Text().find("Error Count"), std::string::npos);
  EXPECT_EQ(LabelFillOf(dc, Expected()), ColorBlack);
}

// Over many runs every key of the set comes first, the last one of it too.
TEST_F(PositionScreenTest, EveryKeyOfTheSetCanComeFirst) {
  std::set<int> firsts;
  SeedRandom(7);
  for (int run = 0; run < 300; ++run)
    firsts.insert(PickKeyPosition("ASDFGHJKL", -1));
  EXPECT_EQ(firsts.size(), 9u);
  EXPECT_EQ(firsts.count(8), 1u) << "L, the last";
}

// With the guide hidden, once the delay has lit the key a wrong key starts no new delay:
// a timer left running would light the next key before its own delay.
TEST_F(PositionScreenTest, AWrongKeyAfterTheHiddenKeyIsLitStartsNoDelay) {
  Choose(21, '1');
  Key(' ');
  clock.Advance(3000);
  Tick(static_cast<unsigned>(Expected()));
  ASSERT_NE(PracticeSession.highlightedKey, 0);
  ASSERT_TRUE(window.timers.empty());
  Key(WrongKey());
  EXPECT_TRUE(window.timers.empty());
  // In Japanese the error count reads so, at the same place.
  UseEnglish = 0;
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(48, 512, ColorMaroon), "ミスタッチ  1回");
  UseEnglish = 1;
}
