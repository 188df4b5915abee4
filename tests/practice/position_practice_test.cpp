/*
 * Plays position practice through the same key and timer dispatch as the program, then checks the
 * session state, the records, the pending timers and the text drawn. Choose opens a drill in
 * ScreenMode 3; sixty correct keys or ESC lead to the result in mode 4, from which Enter starts
 * another run and ESC goes back to the submenu. The first correct key starts the run's time, so
 * the tests move the clock by hand only after it. With the guide hidden, the awaited key is lit by
 * a one-shot timer whose id is that key's code.
 */
#include "practice/position_practice.h"

#include <cstring>
#include <map>
#include <set>

#include "practice_fixture.h"

namespace {

class PositionTest : public PracticeTest {
 protected:
  // Types the sixty keys of a run, with the clock moving the given time in all.
  void TypeRun(int totalMs, int wrongKeys = 0) {
    // The wrong keys come before the first correct one, so they raise the error count without
    // starting the run or using up its time.
    for (int i = 0; i < wrongKeys; ++i)
      Key(WrongKey());
    const int steps = PositionRunKeys - 1;
    for (int i = 0; i < PositionRunKeys; ++i) {
      const int key = Expected();
      Key(key >= 'A' && key <= 'Z' && i % 2 ? key + 32 : key);  // small letters match too
      // Each step is the difference of two rounded-down totals, so the 59 steps add up to exactly
      // totalMs. For 41800 the totals run 708, 1416, 2125, giving steps of 708, 708 and 709.
      // Nothing is added after the sixtieth key, as the run is over by then.
      if (i < steps) clock.Advance(totalMs * (i + 1) / steps - totalMs * i / steps);
    }
  }
  // Text is recorded character by character, so neighbours of one colour are joined and a change
  // of colour ends the stretch. A string drawn in two colours is not found, and where the text
  // stands is not checked.
  bool DrewText(const std::string& text, Colorref colour) const {
    std::string run;
    for (const auto& c : dc.Of(DrawCall::Text)) {
      if (c.textColor != colour) {
        if (run.find(text) != std::string::npos) return true;
        run.clear();
        continue;
      }
      run += ToUtf8(c.ch);
    }
    // The last stretch has no change of colour after it to set off the check inside the loop.
    return run.find(text) != std::string::npos;
  }
};

}  // namespace

TEST(PickKeyPosition, NeverRepeatsAndReachesEveryKey) {
  SeedRandom(99);
  for (int set = 0; set < 8; ++set) {
    const char* keys = PracticeRowSets[set];
    const int n = static_cast<int>(std::strlen(keys));
    std::set<int> seen;
    // With -1 there is no previous key to keep away from.
    int previous = PickKeyPosition(keys, -1);
    ASSERT_GE(previous, 0);
    ASSERT_LT(previous, n);
    for (int i = 0; i < 2000; ++i) {
      const int next = PickKeyPosition(keys, previous);
      ASSERT_NE(next, previous) << keys;
      ASSERT_GE(next, 0);
      ASSERT_LT(next, n);
      seen.insert(next);
      previous = next;
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n) << keys;
  }
}

TEST_F(PositionTest, StartingADrillLightsItsFirstKey) {
  Choose(21, '3');
  EXPECT_EQ(ScreenId, 403);
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_STREQ(PracticeSession.keySet, "ASDFGHJKLQWERTYUIOP");
  EXPECT_STREQ(PracticeSession.drillTitle, "Home+Upper Row");
  EXPECT_NE(std::strchr(PracticeSession.keySet, Expected()), nullptr);
  EXPECT_EQ(PracticeSession.highlightedKey, Expected());
  // With the guide shown the key is lit at once, so no delay is pending.
  EXPECT_TRUE(window.timers.empty());
  EXPECT_TRUE(DrewText("Position Practice (Home+Upper Row)", ColorPurple));
  EXPECT_TRUE(DrewText("Press ESC key to cancel", ColorTeal));
  EXPECT_TRUE(DrewText("Press Space key to hide Keyguide", ColorTeal));
}

TEST_F(PositionTest, SixtyCorrectKeysFinishTheRun) {
  Choose(21, '1');
  // There are 41.8 s between the first and the last correct key; the fraction is dropped, giving
  // 41 and not 42.
  TypeRun(41800);
  EXPECT_EQ(ScreenMode, 4);
  // Position practice has no best speed to beat, so a finished run ends as NotImproved.
  EXPECT_EQ(PracticeSession.result, NotImproved);
  EXPECT_EQ(PracticeSession.typedCount, 60);
  EXPECT_EQ(PracticeSession.elapsed, 41.0) << "whole seconds";
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 41);
  EXPECT_EQ(PracticeCounts.position[0], 1);
  EXPECT_EQ(PracticeSession.advice, 1) << "no errors with the guide shown";
  EXPECT_TRUE(DrewText("It took  41sec to finish", ColorNavy));
  EXPECT_TRUE(DrewText("Please press Space key to hide Keyguide and try again", ColorGreen));
  EXPECT_TRUE(DrewText("Press Enter key to try again", ColorTeal));
  EXPECT_TRUE(DrewText("Practice Count   1", ColorGreen));
  // Keys on the result screen do nothing but Space, Enter and ESC.
  const double before = PracticeRecords.PositionPracticeSeconds;
  Key('a');
  EXPECT_EQ(PracticeSession.errorCount, 0);
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, before);
}

TEST_F(PositionTest, AdviceFollowsErrorsAndTheGuide) {
  // The cases sit on both sides of two limits: with the guide shown 5 errors still bring advice 1
  // and 6 do not, and with it hidden 15 errors bring advice 2 and 14 do not.
  const struct {
    int errors;
    int mode;
    int advice;
  } cases[] = {{5, KeyguideShown, 1},   {6, KeyguideShown, 0},  {14, KeyguideHidden, 0},
               {15, KeyguideHidden, 2}, {15, KeyguideShown, 0}, {0, KeyguideHidden, 0}};
  for (const auto& c : cases) {
    // The framework calls SetUp once per test, so each case calls it again to clear the counts.
    // The mode is set afterwards, where no reset can overwrite it, and before Choose starts the
    // run.
    SetUp();
    KeyguideMode = c.mode;
    Choose(21, '8');
    // With the guide hidden the key is lit by its timer; typing does not wait for it.
    TypeRun(30000, c.errors);
    EXPECT_EQ(PracticeSession.errorCount, c.errors);
    EXPECT_EQ(PracticeSession.advice, c.advice) << c.errors << " errors, mode " << c.mode;
  }
}

TEST_F(PositionTest, AWrongKeyIsCountedAndShownRed) {
  Choose(21, '2');
  const int expected = Expected();
  const int wrong = WrongKey();
  // Dropping the earlier calls means the red fill found below was drawn for this key.
  dc.calls.clear();
  // Adding 32 sends the small letter, while lastWrongKey is expected to hold the capital.
  Key(wrong + 32);
  EXPECT_EQ(PracticeSession.errorCount, 1);
  EXPECT_EQ(PracticeSession.lastWrongKey, wrong) << "case-folded";
  EXPECT_EQ(Expected(), expected) << "the key asked for stays";
  EXPECT_EQ(PracticeSession.started, 0) << "wrong keys do not start the run";
  bool red = false;
  for (const auto& f : dc.Of(DrawCall::Fill))
    red = red || f.color == ColorRed;
  EXPECT_TRUE(red);
  EXPECT_TRUE(DrewText("Error Count  1", ColorMaroon));
  Key(13);  // Enter during a run is a wrong key too
  Key(';');
  EXPECT_EQ(PracticeSession.errorCount, 3);
}

TEST_F(PositionTest, TheHiddenGuideLightsTheKeyAfterItsDelay) {
  Choose(21, '1');
  Key(' ');  // hide before the first key: 3 s
  EXPECT_EQ(KeyguideMode, KeyguideHidden);
  EXPECT_EQ(PracticeSession.highlightedKey, 0);
  ASSERT_EQ(window.timers.size(), 1u);
  // The timer is found under the code of the awaited key, and its period is the delay in
  // milliseconds.
  EXPECT_EQ(window.timers.at(static_cast<unsigned>(Expected())), 3000u);

  Key(WrongKey());  // a wrong key before the key is lit waits 2 s again
  EXPECT_EQ(window.timers.at(static_cast<unsigned>(Expected())), 2000u);

  Tick(static_cast<unsigned>(Expected()));
  EXPECT_EQ(PracticeSession.highlightedKey, Expected());
  EXPECT_TRUE(window.timers.empty()) << "the delay is one-shot";

  Key(Expected());  // correct: the next key waits 2 s
  ASSERT_EQ(window.timers.size(), 1u);
  EXPECT_EQ(window.timers.at(static_cast<unsigned>(Expected())), 2000u);
  Key(Expected());  // correct before the delay fired: it is killed and set for the next
  ASSERT_EQ(window.timers.size(), 1u);
  // The next key differs from the one just struck, so a timer left over from the old key would
  // show up as a second entry or under the old id.
  EXPECT_EQ(window.timers.begin()->first, static_cast<unsigned>(Expected()));

  Key(' ');  // show again: the delay goes and the key is lit at once
  EXPECT_EQ(KeyguideMode, KeyguideShown);
  EXPECT_TRUE(window.timers.empty());
  EXPECT_EQ(PracticeSession.highlightedKey, Expected());

  Key(' ');  // hide after a correct key: 2 s
  EXPECT_EQ(window.timers.at(static_cast<unsigned>(Expected())), 2000u);
  Key(27);
  EXPECT_TRUE(window.timers.empty()) << "ESC kills the delay";
}

TEST_F(PositionTest, EveryOtherPathThatSetsADelayOrAClock) {
  KeyguideMode = KeyguideHidden;  // left hidden by an earlier drill
  Choose(21, '2');
  EXPECT_EQ(PracticeSession.highlightedKey, 0);
  ASSERT_EQ(window.timers.size(), 1u);
  EXPECT_EQ(window.timers.at(static_cast<unsigned>(Expected())), 3000u) << "a new drill: 3 s";
  Key(27);
  ASSERT_TRUE(window.timers.empty());
  Key(13);  // another run, still hidden
  ASSERT_EQ(window.timers.size(), 1u);
  EXPECT_EQ(window.timers.at(static_cast<unsigned>(Expected())), 3000u) << "a new run: 3 s";
  // The first ESC stops the run and the second leaves the result screen.
  Key(27);
  Key(27);

  // The timed drills' clocks tick once a second from the first correct key.
  Choose(22, '1');
  Key(PracticeSession.practiceText[0][0]);
  // The whole map is compared, so this also shows that a timed drill sets no key delay, although
  // the guide is still hidden here.
  EXPECT_EQ(window.timers, (std::map<unsigned, unsigned>{{ClockTimerId, 1000u}}));
  Key(27);
  Key(27);
  Choose(24, '1');
  Key(Expected());
  EXPECT_EQ(window.timers, (std::map<unsigned, unsigned>{{RomajiClockTimerId, 1000u}}));
}

TEST_F(PositionTest, EscapeCancelsAndLeaves) {
  Choose(21, '1');
  Key(27);  // before the first correct key: no time
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.result, NoResult);
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 0);
  EXPECT_EQ(PracticeCounts.position[0], 0);
  Key(13);
  EXPECT_EQ(ScreenMode, 3);
  Key(Expected());
  clock.Advance(7600);
  Key(27);
  // 7.6 s count as 7.
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 7);
  EXPECT_EQ(PracticeCounts.position[0], 0) << "a cancelled run does not count";
  Key(13);
  Key(Expected());
  Key(27);  // no time has passed: one second is added
  // The time adds up over runs: 7 from the run before and 1 for this one.
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 8);
  Key(27);
  EXPECT_EQ(ScreenId, 21);
  EXPECT_EQ(ScreenMode, 2);
  EXPECT_EQ(CurrentMenu, PositionMenu);
}

TEST_F(PositionTest, EnterStartsAFreshRunWithAnotherFirstKey) {
  Choose(21, '7');
  TypeRun(20000);
  // The position asked for last must not open the next run, or the same key would be wanted twice
  // in a row.
  const int last = PracticeSession.keyPos;
  Key(13);
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_NE(PracticeSession.keyPos, last);
  EXPECT_EQ(PracticeSession.typedCount, 0);
  EXPECT_EQ(PracticeSession.started, 0);
  EXPECT_EQ(PracticeSession.advice, 0);
  TypeRun(20000);
  // The counts are indexed from 0, so the drill chosen with 7 has index 6.
  EXPECT_EQ(PracticeCounts.position[6], 2);
  // Two runs of 20 s each.
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 40);
}

TEST_F(PositionTest, SpaceOnTheResultScreenRemovesTheAdviceItAskedFor) {
  Choose(21, '1');
  TypeRun(10000);
  ASSERT_EQ(PracticeSession.advice, 1);
  dc.calls.clear();
  Key(' ');
  EXPECT_EQ(PracticeSession.advice, 0);
  EXPECT_EQ(KeyguideMode, KeyguideHidden);
  EXPECT_TRUE(window.timers.empty()) << "nothing is lit after a run";
  bool erased = false;
  // Taking the advice away means drawing it again in white on white. The row at 320 and the letter
  // P, with which the advice begins, tell it from other white text.
  for (const auto& t : dc.Of(DrawCall::Text)) {
    erased = erased || (t.textColor == ColorWhite && t.bkColor == ColorWhite &&
                        t.y1 == ToPixelY(320) && t.ch == U'P');
  }
  EXPECT_TRUE(erased);
  EXPECT_TRUE(DrewText("Press Space key to show Keyguide", ColorTeal));
}

TEST_F(PositionTest, ADrillsWrongKeyDoesNotCarryIntoTheNextRun) {
  Choose(21, '1');
  Key(WrongKey());
  Key(27);
  // Enter starts the new run without choosing the drill again, so the wrong key has to be cleared
  // on this path as well.
  Key(13);
  EXPECT_EQ(PracticeSession.lastWrongKey, 0);
}

TEST_F(PositionTest, AllPositionDrillsShareOnePracticeTime) {
  Choose(21, '1');
  TypeRun(10000);
  Key(27);
  Key(27);
  Choose(21, '5');
  TypeRun(12000);
  // The 10 s and 12 s go into one total, while the practice counts stay apart for each drill.
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 22);
  EXPECT_EQ(PracticeCounts.position[0], 1);
  EXPECT_EQ(PracticeCounts.position[4], 1);
}
