/*
 * Drives the typing drills by keys, clock and timer, and checks the generated texts, how a run
 * ends and what is stored. The generators fill the grid in PracticeSession and set its line and
 * character counts; the run tests then type from that grid, so they hold for whatever text was
 * drawn. A run goes from typing (ScreenMode 3) to its result (ScreenMode 4) when the text is
 * completed, the 60 seconds are over or Escape is pressed. A new best waits in the result until
 * Enter or Escape leaves it.
 */
#include "practice/typing_practice.h"

#include <cstring>
#include <set>
#include <string>

#include "practice/statistics.h"
#include "practice_fixture.h"

namespace {

class TypingTest : public PracticeTest {
 protected:
  char At(int p) const { return PracticeSession.practiceText[p / 40][p % 40]; }
  // Joins the lines without a break, since a word may run on across a line end, and stops at
  // totalChars, which leaves out a cut word at the end of the grid.
  std::string Text() const {
    std::string t;
    for (int p = 0; p < PracticeSession.totalChars; ++p)
      t += At(p);
    return t;
  }
  // Types the text from where the run stands, n characters, the clock moving ms each.
  void TypeText(int n, int ms = 100) {
    // Line and column are read again for each key because Key moves them. The clock moves after
    // the key, so from a fresh start the first key falls at 0 and 30 keys at 100 ms leave the
    // clock at 3000 ms.
    for (int i = 0; i < n; ++i) {
      const PracticeSessionState& s = PracticeSession;
      Key(s.practiceText[s.line][s.column]);
      clock.Advance(ms);
    }
  }
  std::string Drawn() const { return dc.Text(); }
};

}  // namespace

TEST_F(TypingTest, LinesFollowTheBestSpeedInStepsOfForty) {
  // The cases fit best / 40 rounded up, plus one, held between 3 and 10: 80 gives 2 + 1 = 3, 80.1
  // gives 3 + 1 = 4, and 1000 stops at 10.
  const struct {
    double best;
    int lines;
  } cases[] = {{0, 3},   {80, 3},  {80.1, 4},   {100, 4},  {120, 4},
               {121, 5}, {320, 9}, {320.5, 10}, {1000, 10}};
  for (const auto& c : cases)
    EXPECT_EQ(LineCountForBest(c.best), c.lines) << c.best;
}

TEST_F(TypingTest, RandomTextIsGroupsOfFiveAcrossLineEnds) {
  // The total is one short of the grid when the last cell is a space. Three lines end at cell 119,
  // and 119 % 6 is 5, a space, so 119 are typed; four lines end at cell 159, a letter, so all 160
  // are.
  const struct {
    double best;
    int total;
  } cases[] = {{0, 119}, {100, 160}, {200, 239}, {300, 359}, {330, 400}};
  for (const auto& c : cases) {
    GenerateRandomText("ASDFGHJKL", c.best);
    EXPECT_EQ(PracticeSession.totalChars, c.total) << c.best;
    // Runs over the whole grid, not just totalChars, so the untyped last space is checked too. The
    // groups count on from line to line: cell 41 is a space, not cell 45.
    for (int p = 0; p < PracticeSession.lineCount * 40; ++p) {
      if (p % 6 == 5) {
        ASSERT_EQ(At(p), ' ') << p;
      } else {
        ASSERT_NE(std::strchr("ASDFGHJKL", At(p)), nullptr) << p;
      }
    }
  }
  EXPECT_EQ(PracticeSession.lineCount, 10);
}

TEST_F(TypingTest, WordTextFlowsWholeWordsAndLeavesTheCutWordOut) {
  for (int list = 0; list < 7; ++list) {
    for (double best : {0.0, 150.0, 400.0}) {
      GenerateWordText(EnglishWordLists[list], best);
      const std::string text = Text();
      const int cells = PracticeSession.lineCount * 40;
      ASSERT_LE(PracticeSession.totalChars, cells);
      ASSERT_FALSE(text.empty());
      EXPECT_NE(text.back(), ' ') << "the last space is not typed";
      EXPECT_NE(text.front(), ' ');
      // Every word of the text is a whole entry of the list.
      size_t start = 0;
      while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        bool found = false;
        for (int i = 0; EnglishWordLists[list][i] && !found; ++i) {
          found = word == EnglishWordLists[list][i];
        }
        EXPECT_TRUE(found) << word;
        start = end + 1;
      }
      // Nothing that is typed is left out: what follows in the grid is a cut word or nothing.
      EXPECT_GE(PracticeSession.totalChars, cells - 15);
    }
  }
}

TEST_F(TypingTest, AWordThatEndsExactlyAtTheEndIsTyped) {
  // With a single entry in the list each draw gives the same word, so the totals do not depend on
  // the random numbers.
  const char* const words[] = {"abcdefghi", nullptr};  // nine letters and a space: 10 cells
  GenerateWordText(words, 0);
  EXPECT_EQ(PracticeSession.totalChars, 119) << "12 words; the last space is not typed";
  const char* const long4[] = {"abc", nullptr};  // 4 cells a word: 30 words fill 120 cells
  GenerateWordText(long4, 0);
  EXPECT_EQ(PracticeSession.totalChars, 119);
  const char* const seven[] = {"abcdefg", nullptr};  // 8 cells: 15 words fill 120 cells
  GenerateWordText(seven, 0);
  EXPECT_EQ(PracticeSession.totalChars, 119);
  // Eight words take 112 cells and the ninth would need 126 of the 120, so typing stops at 111.
  const char* const thirteen[] = {"abcdefghijklm", nullptr};  // 14 cells: the ninth is cut
  GenerateWordText(thirteen, 0);
  EXPECT_EQ(PracticeSession.totalChars, 8 * 14 - 1) << "the cut word and the space before it";
}

TEST_F(TypingTest, ATextCompletedBeforeTheLimit) {
  Choose(22, '1');
  const int total = PracticeSession.totalChars;
  Key(At(0) + 32);  // small letters match
  clock.Advance(100);
  TypeText(total - 2, 100);
  // Here total - 1 keys have taken 100 ms each. The rest of the wait puts the last key exactly
  // 37.25 s after the first: with 119 characters, 11800 + 25450 ms.
  clock.Advance(37250 - 100 * (total - 1));
  TypeText(1, 0);
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.finished, 1);
  EXPECT_NEAR(PracticeSession.elapsed, 37.25, 1e-9);
  EXPECT_NEAR(PracticeSession.currentSpeed, total / 37.25 * 60, 1e-9);
  EXPECT_NE(Drawn().find("Elapsed Time37.25sec"), std::string::npos);
  // Practice time is added in whole seconds, while the speed uses the full 37.25.
  EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 37);
  EXPECT_EQ(PracticeSession.result, FirstRecord);
  EXPECT_TRUE(window.timers.empty());
  Key(27);  // ESC stores the best and returns to the Random submenu
  EXPECT_NEAR(PracticeRecords.RandomRecords[0].BestSpeed, total / 37.25 * 60, 1e-9);
  EXPECT_STREQ(PracticeRecords.RandomRecords[0].Date, "97/05/23");
  EXPECT_EQ(ScreenId, 22);
  EXPECT_EQ(CurrentMenu, RandomMenu);
}

TEST_F(TypingTest, AKeyAfterSixtySecondsEndsTheRunUncounted) {
  for (int lateMs : {60200, 60400}) {
    // Starts each round from a fresh state; otherwise the seconds and the count would add up over
    // the rounds.
    SetUp();
    Choose(23, '3');
    TypeText(30, 100);
    // TypeText has already used 3000 ms, so the next key comes lateMs after the first. No tick is
    // sent in between: the key itself has to find the limit passed.
    clock.Advance(lateMs - 3000);
    Key(PracticeSession.practiceText[PracticeSession.line][PracticeSession.column]);
    EXPECT_EQ(ScreenMode, 4) << lateMs;
    EXPECT_EQ(PracticeSession.typedCount, 30) << "the late key is not counted";
    EXPECT_EQ(PracticeSession.elapsed, 60.0);
    // The time is held at 60, so 30 keys give 30.0 and not a little less.
    EXPECT_EQ(PracticeSession.currentSpeed, 30.0);
    EXPECT_EQ(PracticeRecords.WordRecords[2].PracticeSeconds, 60);
    EXPECT_EQ(PracticeCounts.word[2], 1);
  }
}

TEST_F(TypingTest, EnterStoresTheBestAndALongerTextFollows) {
  PracticeRecords.RandomRecords[7].BestSpeed = 70.0;
  Choose(22, '8');
  EXPECT_EQ(PracticeSession.lineCount, 3);
  // The 100 keys must stay below the 119 of a three-line text, or the run would end as completed
  // before the tick.
  TypeText(100, 10);  // 100 keys in ~1 s, then the tick at the limit
  clock.Advance(60000);
  Tick(ClockTimerId);
  ASSERT_EQ(PracticeSession.result, NewRecord);
  EXPECT_EQ(PracticeRecords.RandomRecords[7].BestSpeed, 70.0) << "not stored yet";
  // The best has to be stored before the new text is made: the old 70 would give three lines
  // again, 100 gives four.
  Key(13);
  EXPECT_EQ(PracticeRecords.RandomRecords[7].BestSpeed, 100.0);
  EXPECT_EQ(PracticeSession.lineCount, 4) << "a best of 100 gives four lines";
  EXPECT_EQ(PracticeSession.totalChars, 160);
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_EQ(PracticeSession.result, NoResult);
  EXPECT_NE(Drawn().find("Maximum Type Speed 100.0/min"), std::string::npos);
}

TEST_F(TypingTest, WrongKeysCountAndMarkTheCharacterUntilItIsTyped) {
  Choose(22, '7');
  const char expected = At(0);
  // Picks a digit that differs from the expected character, whatever was drawn.
  const char wrong = expected == '1' ? '2' : '1';
  for (int key : {int{wrong}, 13, 8})
    Key(key);  // Enter and Backspace are wrong keys too
  EXPECT_EQ(PracticeSession.errorCount, 3);
  EXPECT_EQ(PracticeSession.started, 0) << "wrong keys do not start the clock";
  EXPECT_TRUE(window.timers.empty());
  EXPECT_EQ(PracticeSession.wrongPending, 1);
  // Cleared so that the red background found below can only come from the repaint.
  dc.calls.clear();
  RepaintScreen(dc);
  bool red = false;
  for (const auto& t : dc.Of(DrawCall::Text))
    red = red || t.bkColor == ColorRed;
  EXPECT_TRUE(red);
  EXPECT_NE(Drawn().find("Error Count  3"), std::string::npos);
  dc.calls.clear();
  Key(expected);
  EXPECT_EQ(PracticeSession.wrongPending, 0);
  // The first right key starts the clock and its timer, even after wrong ones.
  EXPECT_EQ(window.timers.count(ClockTimerId), 1u);
  const auto lines = dc.Of(DrawCall::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, ColorBlue);
  EXPECT_EQ(lines[0].x1, ToPixelX(1)) << "under the first character";
}

TEST_F(TypingTest, EscapeCancelsWithoutARecord) {
  Choose(23, '1');
  TypeText(5, 500);
  Key(27);
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.result, NoResult);
  // A cancelled run still adds its practice time, 2.5 s cut to 2, but it is not counted as a run.
  EXPECT_EQ(PracticeRecords.WordRecords[0].PracticeSeconds, 2);
  EXPECT_EQ(PracticeCounts.word[0], 0);
  EXPECT_TRUE(window.timers.empty());
  Key(13);
  EXPECT_EQ(PracticeSession.typedCount, 0);
  // The first Escape stops the run that Enter began, the second leaves its result.
  Key(27);
  Key(27);
  EXPECT_EQ(ScreenId, 23);
  EXPECT_EQ(PracticeRecords.WordRecords[0].BestSpeed, 0.0);
}

TEST_F(TypingTest, TheScreenInBothWordings) {
  PracticeRecords.RandomRecords[0].BestSpeed = 123.4;
  // Nine bytes: the eight characters and the closing zero.
  std::memcpy(PracticeRecords.RandomRecords[0].Date, "97/05/23", 9);
  Choose(22, '1');
  const std::string english = Drawn();
  EXPECT_NE(english.find("Random Practice (Home Row)"), std::string::npos);
  EXPECT_NE(english.find("Time Limit 60sec"), std::string::npos);
  EXPECT_NE(english.find("Maximum Type Speed 123.4/min"), std::string::npos);
  EXPECT_NE(english.find("Date 97/05/23"), std::string::npos);
  EXPECT_NE(english.find("Press ESC key to cancel"), std::string::npos);
  UseEnglish = 0;
  dc.calls.clear();
  RepaintScreen(dc);
  const std::string japanese = Drawn();
  EXPECT_NE(japanese.find("制限時間60秒"), std::string::npos);
  EXPECT_NE(japanese.find("最高入力速度 123.4文字／分"), std::string::npos);
  EXPECT_NE(japanese.find("達成日 97/05/23"), std::string::npos);
}

// The word text against a model of its rule: words flow with one space between them and
// the run types up to the last letter of the last whole word. Over many seeds and every
// list each ending occurs: on a space, on a word's last letter, and in a word.
TEST_F(TypingTest, TheWordTextEndsOnItsLastWholeWord) {
  int onSpace = 0, onLast = 0, cut = 0;
  for (int list = 0; list < 7; ++list) {
    const WordList words = EnglishWordLists[list];
    const int n = CountEntries(words);
    for (unsigned seed = 1; seed <= 60; ++seed) {
      for (double best : {0.0, 100.0}) {
        // Model and generator start from the same seed, so the model must draw one number for each
        // word and scale it in the same way, or the two texts part.
        SeedRandom(seed);
        const int cells = 40 * LineCountForBest(best);
        std::string stream;
        int total = 0;
        for (;;) {
          const std::string w = words[static_cast<int>(n * NextRandom() / 32768.0)];
          const int start = static_cast<int>(stream.size());
          stream += w + " ";
          // Say 115 of 120 cells are filled. A word of four letters and its space end at 120,
          // total 119; five letters fill the last cell, total 120; six do not fit, total 114.
          if (static_cast<int>(stream.size()) < cells) continue;
          if (static_cast<int>(stream.size()) == cells) {
            total = cells - 1;  // the last cell holds the space after the word
            ++onSpace;
          } else if (start + static_cast<int>(w.size()) == cells) {
            total = cells;  // the word's last letter fills the last cell
            ++onLast;
          } else {
            total = start - 1;  // cut: up to the word before, without its space
            ++cut;
          }
          break;
        }
        SeedRandom(seed);
        GenerateWordText(words, best);
        ASSERT_EQ(PracticeSession.totalChars, total) << list << " " << seed << " " << best;
        for (int p = 0; p < total; ++p)
          ASSERT_EQ(At(p), stream[p]) << list << " " << seed << " cell " << p;
      }
    }
  }
  // Without these checks the test could pass though one of the endings never came up.
  EXPECT_GT(onSpace, 0);
  EXPECT_GT(onLast, 0);
  EXPECT_GT(cut, 0);
}

TEST_F(TypingTest, ARandomTextUsesTheWholeKeySet) {
  // A fixed seed makes the outcome repeatable. Of the 119 places 19 are spaces, which leaves 100
  // draws to meet all nine keys.
  SeedRandom(99);
  GenerateRandomText("ASDFGHJKL", 0.0);
  std::set<char> keys;
  for (int p = 0; p < PracticeSession.totalChars; ++p) {
    if (At(p) != ' ') keys.insert(At(p));
  }
  EXPECT_EQ(keys.size(), 9u) << "119 places drawn from nine keys";
}
