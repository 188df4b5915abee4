// Every drill family counts each key struck during a run against the key it awaited.
#include <cctype>

#include "practice/practice_fixture.h"
#include "practice/statistics.h"
#include "progress/key_statistics.h"

namespace {

class KeyRecordingTest : public PracticeTest {
 protected:
  // The key the drill waits for now, as the statistics name it.
  int Awaited() const {
    const PracticeSessionState& s = PracticeSession;
    if (ScreenId >= 501 && ScreenId <= 699) {
      return UpperKey(static_cast<unsigned char>(s.practiceText[s.line][s.column]));
    }
    return s.expectedKey;
  }
  // A letter that is neither the awaited key nor its other spelling.
  int Wrong() const {
    for (int k : {'Q', 'X', 'Z', 'V'}) {
      if (k != Awaited() && k != PracticeSession.alternateKey) return k;
    }
    return 'J';
  }
  static const KeyCounts& Of(int key) { return KeyStatistics.keys[key - StatKeyFirst]; }
};

TEST_F(KeyRecordingTest, EachFamilyCountsStrokesMistakesAndIntervals) {
  const struct {
    int submenu;
    char digit;
    const char* what;
  } drills[] = {{21, '1', "position"}, {22, '1', "random"}, {23, '1', "word"}, {24, '1', "romaji"}};
  for (const auto& d : drills) {
    SCOPED_TRACE(d.what);
    ResetKeyStatistics();
    Choose(d.submenu, d.digit);
    ASSERT_EQ(ScreenMode, 3);
    const int first = Awaited();
    const int wrong = Wrong();
    Key(wrong);
    clock.Advance(100);
    Key(first);
    EXPECT_EQ(Of(first).strokes, 2u);
    EXPECT_EQ(Of(first).errors, 1u);
    EXPECT_EQ(KeyStatistics.confusions[first - StatKeyFirst][wrong - StatKeyFirst], 1u);
    EXPECT_EQ(Of(first).intervals, 0u) << "the run's first correct key is not timed";
    const int second = Awaited();
    clock.Advance(250);
    Key(second);
    // Position practice shows each key only once the one before is struck: its time is
    // reaction as well, and is not taken for the key's speed.
    const bool timed = d.submenu != 21;
    EXPECT_EQ(Of(second).strokes, first == second ? 3u : 1u);
    EXPECT_EQ(Of(second).intervals, timed ? 1u : 0u);
    EXPECT_EQ(Of(second).intervalMs, timed ? 250u : 0u);
    // A new run starts the clock afresh: back out and choose the drill again.
    Key(27);
    if (ScreenMode == 4) Key(27);
    Choose(d.submenu, d.digit);
    const int next = Awaited();
    const auto before = Of(next);
    clock.Advance(300);
    Key(next);
    EXPECT_EQ(Of(next).strokes, before.strokes + 1);
    EXPECT_EQ(Of(next).intervals, before.intervals) << "first key of the new run";
  }
}

TEST_F(KeyRecordingTest, KeysOutsideARunAreNotCounted) {
  Choose(22, '1');
  Key(27);  // the run stopped: the result screen
  ASSERT_EQ(ScreenMode, 4);
  Key('A');
  Key('S');
  for (const KeyCounts& k : KeyStatistics.keys)
    EXPECT_EQ(k.strokes, 0u);
}

// Where a kana has two spellings (si and shi), the letter struck of either is the one awaited.
TEST_F(KeyRecordingTest, ALetterOfEitherSpellingIsCountedForItself) {
  Choose(24, '1');
  const PracticeSessionState& s = PracticeSession;
  for (bool takeOther : {true, false}) {
    SCOPED_TRACE(takeOther ? "the other spelling" : "the first spelling");
    // On through the text until a letter has another spelling beside it.
    for (int n = 0; s.alternateKey == 0 && n < 2000 && ScreenMode == 3; ++n) {
      clock.Advance(100);
      Key(std::tolower(s.expectedKey));
    }
    ASSERT_NE(s.alternateKey, 0);
    const int expected = s.expectedKey, other = s.alternateKey;
    const KeyCounts e = Of(expected), o = Of(other);
    const int struck = takeOther ? other : expected;
    clock.Advance(100);
    Key(std::tolower(struck));
    EXPECT_EQ(Of(struck).strokes, (takeOther ? o : e).strokes + 1);
    EXPECT_EQ(Of(struck).errors, (takeOther ? o : e).errors);
    EXPECT_EQ(Of(takeOther ? expected : other).strokes, (takeOther ? e : o).strokes)
        << "nothing counted for the spelling not struck";
  }
}

}  // namespace
