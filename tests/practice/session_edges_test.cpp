// The life of a drill session at its edges: the first key of a drill, a lit key left over
// from the drill before, a best set in under a second, the congratulation, the title's row.
#include <cstring>
#include <set>
#include <string>

#include "practice/practice_fixture.h"

namespace {

class SessionEdgesTest : public PracticeTest {
 protected:
  void TypeAll(int ms) {
    while (ScreenMode == 3) {
      const PracticeSessionState& s = PracticeSession;
      Key(s.practiceText[s.line][s.column]);
      clock.Advance(ms);
    }
  }
};

TEST_F(SessionEdgesTest, ADrillsFirstKeyIsAnyKeyOfItsSetWhateverCameBefore) {
  std::set<int> firsts;
  for (int run = 0; run < 300; ++run) {
    Choose(21, '8');  // All Row: 36 keys, so the last position can be past a short set
    Key(27);
    Choose(21, '1');
    ASSERT_NE(std::strchr("ASDFGHJKL", Expected()), nullptr) << static_cast<char>(Expected());
    firsts.insert(Expected());
    Key(27);
  }
  EXPECT_EQ(firsts.size(), 9u) << "A, the first of the set, too";
  EXPECT_EQ(firsts.count('A'), 1u);
}

TEST_F(SessionEdgesTest, AKeyLitInTheDrillBeforeIsNotLitWhenTheGuideIsHidden) {
  Choose(21, '1');
  Key(' ');  // hide the guide
  clock.Advance(3000);
  Tick(static_cast<unsigned>(Expected()));  // the delay lights the key
  ASSERT_NE(PracticeSession.highlightedKey, 0);
  Key(27);
  Key(27);
  Choose(21, '2');
  EXPECT_EQ(PracticeSession.highlightedKey, 0) << "nothing lit before the new delay";
}

TEST_F(SessionEdgesTest, ABestSetInUnderASecondIsSavedAtOnce) {
  Choose(22, '1');
  CheckpointDue = false;
  TypeAll(1);  // 119 keys in 0.119 s: no whole second of practice to add
  ASSERT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.result, FirstRecord);
  EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 0);
  EXPECT_TRUE(CheckpointDue) << "the best alone asks for a save";
}

TEST_F(SessionEdgesTest, ANewBestIsCongratulatedInGreen) {
  PracticeRecords.RandomRecords[0].BestSpeed = 10.0;
  Choose(22, '1');
  TypeAll(100);
  ASSERT_EQ(PracticeSession.result, NewRecord);
  EXPECT_EQ(RowFrom(320, 160, ColorGreen), "Congratulations You have updated your speed record");
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(320, 160, ColorGreen), "Congratulations You have updated your speed record")
      << "and again on a repaint of the result";
  // Not for the first best.
  SetUp();
  dc.calls.clear();
  Choose(22, '1');
  TypeAll(100);
  ASSERT_EQ(PracticeSession.result, FirstRecord);
  EXPECT_EQ(dc.Text().find("Congratulations"), std::string::npos);
}

TEST_F(SessionEdgesTest, TheTitleStandsOnTheFirstRow) {
  Choose(22, '1');
  dc.calls.clear();
  RepaintScreen(dc);
  // "●● Random Practice (Home Row) ●●" is 36 bytes, centred from x 176; its text starts
  // after the two discs and the space, at x 208.
  EXPECT_EQ(RowFrom(1, 208), " Random Practice (Home Row) ");
}

}  // namespace
