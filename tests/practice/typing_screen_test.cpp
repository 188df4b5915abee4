// What the random and word drills draw, and where, at each step of a run: the text in
// its cells, the marks under what is typed, the red of a wrong key, the statistics and
// the best speed with its date.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "content/practice_content.h"
#include "practice/typing_practice.h"
#include "practice_fixture.h"

namespace {

class TypingScreenTest : public PracticeTest {
 protected:
  // The Home Row random drill with a text of the given lines.
  void WithText(const std::vector<std::string>& lines) {
    Choose(22, '1');
    std::memset(PracticeSession.practiceText, 0, sizeof PracticeSession.practiceText);
    int total = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
      std::memcpy(PracticeSession.practiceText[l], lines[l].data(), lines[l].size());
      total += static_cast<int>(lines[l].size());
    }
    PracticeSession.lineCount = static_cast<int>(lines.size());
    PracticeSession.totalChars = total;
    dc.calls.clear();
    RepaintScreen(dc);
  }
  void Step(const std::string& keys) {
    dc.calls.clear();
    for (unsigned char k : keys)
      Key(k);
  }
  // The text call of the character cell at (y, x), drawn wide at scale 1.
  const DrawCall* CharAt(int y, int x) const {
    const FontUnitsResult fu = FontUnits(1.0);
    const int px = ToPixelX(x) + fu.cw - static_cast<int>(0.8 * fu.u);
    const int py = ToPixelY(y) + fu.ch - fu.u;
    const DrawCall* found = nullptr;
    for (const DrawCall& c : dc.calls) {
      if (c.kind == DrawCall::Text && c.x1 == px && c.y1 == py) found = &c;
    }
    return found;
  }
  // A blue mark with a drop of one under the character cell at (y, x); x is raised to 1.
  bool MarkUnder(int y, int x) const {
    x = std::max(x, 1);
    const int d = std::min(ToPixelY(16) - ToPixelY(0), ToPixelX(16) - ToPixelX(0));
    for (const DrawCall& c : dc.Of(DrawCall::Line)) {
      if (c.color == ColorBlue && c.y1 == 1 + ToPixelY(y) + d + 1 && c.x1 == ToPixelX(x) &&
          c.x2 == ToPixelX(x + 16)) {
        return true;
      }
    }
    return false;
  }
  int Marks() const { return static_cast<int>(dc.Of(DrawCall::Line).size()); }
};

std::vector<std::string> TwoLines() {
  return {std::string(40, 'a'), "sdf"};
}

}  // namespace

TEST_F(TypingScreenTest, TheTextStandsInItsCells) {
  WithText({"asdfg hjkl" + std::string(30, 'a'), "lkj"});
  const struct {
    int y, x;
    char32_t ch;
  } cells[] = {{112, 0, U'a'},   {112, 16, U's'}, {112, 144, U'l'},
               {112, 624, U'a'}, {132, 0, U'l'},  {132, 32, U'j'}};
  for (const auto& c : cells) {
    const DrawCall* t = CharAt(c.y, c.x);
    ASSERT_NE(t, nullptr) << c.y << "," << c.x;
    EXPECT_EQ(t->ch, c.ch) << c.y << "," << c.x;
    EXPECT_EQ(t->textColor, ColorBlack);
    EXPECT_EQ(t->bkColor, ColorWhite);
  }
  EXPECT_EQ(Marks(), 0) << "nothing typed, nothing marked";
}

TEST_F(TypingScreenTest, EachKeyMarksItsCharacterAndAWrongOneTurnsItRed) {
  WithText(TwoLines());
  Step("a");
  EXPECT_TRUE(MarkUnder(112, 0));
  EXPECT_EQ(Marks(), 1);
  EXPECT_EQ(window.timers.count(ClockTimerId), 1u);

  Step("x");
  const DrawCall* red = CharAt(112, 16);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->bkColor, ColorRed);
  EXPECT_EQ(RowFrom(80, 424, ColorMaroon), "Error Count  1");
  EXPECT_EQ(Marks(), 0);

  Step("a");  // right: marked, and the red put back to white
  EXPECT_TRUE(MarkUnder(112, 16));
  const DrawCall* back = CharAt(112, 16);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->bkColor, ColorWhite);

  // 1.5 s later: the whole second and the speed of 3 characters in 1.5 s.
  clock.Advance(1500);
  Step("a");
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 1sec");
  EXPECT_EQ(RowFrom(80, 184, ColorNavy), "Current Type Speed 120.0/min");
  EXPECT_EQ(PracticeSession.lastShownSecond, 1);

  // A wrong key in the next second brings the lines up to date too.
  clock.Advance(1000);
  Step("x");
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 2sec");
  EXPECT_EQ(RowFrom(80, 184, ColorNavy), "Current Type Speed  72.0/min") << "3 in 2.5 s";
}

TEST_F(TypingScreenTest, TheLastCellOfALineGoesOnToTheNextLine) {
  WithText(TwoLines());
  Step(std::string(40, 'a'));
  EXPECT_TRUE(MarkUnder(112, 624));
  EXPECT_EQ(PracticeSession.line, 1);
  EXPECT_EQ(PracticeSession.column, 0);
  Step("s");
  EXPECT_TRUE(MarkUnder(132, 0));
  // A repaint marks what was typed and nothing after it.
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(Marks(), 41);
  EXPECT_TRUE(MarkUnder(132, 0));
  EXPECT_FALSE(MarkUnder(132, 16)) << "the next character is not typed yet";
}

TEST_F(TypingScreenTest, ARepaintShowsTheRunAsItStands) {
  PracticeRecords.RandomRecords[0].BestSpeed = 123.4;
  std::memcpy(PracticeRecords.RandomRecords[0].Date, "26/12/01", 9);
  PracticeCounts.random[0] = 3;
  WithText(TwoLines());
  EXPECT_EQ(RowFrom(48, 184, ColorGreen), "Maximum Type Speed 123.4/minDate 26/12/01");
  EXPECT_EQ(RowFrom(48, 424, ColorGreen), "Date 26/12/01");
  EXPECT_EQ(RowFrom(16, 248, ColorGreen), "Practice Count   3");
  EXPECT_EQ(RowFrom(80, 8, ColorNavy), "") << "no time and no speed before the first key";
  Step("a");
  clock.Advance(2000);
  Step("ax");
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(80, 424, ColorMaroon), "Error Count  1");
  EXPECT_EQ(RowFrom(80, 184, ColorNavy), "Current Type Speed  60.0/min");
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 2sec");
  const DrawCall* red = CharAt(112, 32);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->bkColor, ColorRed) << "the wrong character stays red";

  UseEnglish = 0;
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(48, 160, ColorGreen).substr(0, 6), "最高");
  EXPECT_EQ(RowFrom(48, 392, ColorGreen), "達成日 26/12/01");
  UseEnglish = 1;
}

TEST_F(TypingScreenTest, AKeyPastTheLimitEndsTheRunWithoutBeingTyped) {
  WithText(TwoLines());
  Step("a");
  clock.Advance(60500);
  Step("a");
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.typedCount, 1) << "the late key does not count";
  EXPECT_TRUE(window.timers.empty());
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time60sec");
  EXPECT_EQ(RowFrom(80, 184, ColorNavy), "Current Type Speed   1.0/min");
  EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 60);
}

TEST_F(TypingScreenTest, EnterMakesANewTextOfItsOwnFamily) {
  Choose(23, '4');  // Pascal
  Key(27);
  Key(13);
  // A word text: words of the list, separated by blanks.
  const std::string first(PracticeSession.practiceText[0], 40);
  const std::string word = first.substr(0, first.find(' '));
  bool found = false;
  for (int i = 0; EnglishWordLists[3][i] && !found; ++i)
    found = word == EnglishWordLists[3][i];
  EXPECT_TRUE(found) << word;
  Key(27);
  Key(27);
  Choose(22, '7');  // Number Row
  Key(27);
  Key(13);
  for (int c = 0; c < 40; ++c) {
    const char ch = PracticeSession.practiceText[0][c];
    EXPECT_TRUE(ch == ' ' || (ch >= '0' && ch <= '9')) << c << ": " << ch;
  }
}

TEST_F(TypingScreenTest, TheClockTicksFromTheFirstKeyAndEndsTheRunAtTheLimit) {
  WithText(TwoLines());
  dc.calls.clear();
  Tick(ClockTimerId);  // before the first key: nothing to show
  EXPECT_TRUE(dc.calls.empty());
  Step("a");
  clock.Advance(1000);  // exactly a second
  dc.calls.clear();
  Tick(ClockTimerId);
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 1sec");
  clock.Advance(59500);
  dc.calls.clear();
  Tick(ClockTimerId);
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(RowFrom(16, 248, ColorGreen), "Practice Count   1")
      << "the count of a run ended by the clock";
}

TEST_F(TypingScreenTest, TheRecordScreenIsDrawnByItsModule) {
  ScreenId = 29;
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(1, 1, ColorGreen).substr(0, 18), "Past Practice Time");
}

TEST_F(TypingScreenTest, AStoppedRunCountsItsWholeSecondsAndAtLeastOneAtNoTime) {
  const struct { int afterMs, seconds; } cases[] = {{0, 1}, {500, 0}, {1500, 1}};
  for (const auto& c : cases) {
    ResetRecords();
    WithText(TwoLines());
    Step("a");
    clock.Advance(c.afterMs);
    Step(std::string(1, 27));
    EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, c.seconds) << c.afterMs;
    Key(27);
  }
}

// Every line of a repainted run in the Japanese wording, where the table puts it.
TEST_F(TypingScreenTest, TheJapaneseWordingStandsWhereTheTablesSay) {
  PracticeRecords.RandomRecords[0].BestSpeed = 123.4;
  std::memcpy(PracticeRecords.RandomRecords[0].Date, "26/12/01", 9);
  PracticeCounts.random[0] = 3;
  WithText(TwoLines());
  Step("a");
  clock.Advance(2000);
  Step("ax");
  UseEnglish = 0;
  dc.calls.clear();
  RepaintScreen(dc);
  const struct {
    int y, x;
    Colorref colour;
    const char* text;
  } lines[] = {
      {64, 32, ColorGreen, "制限時間60秒"},
      {16, 248, ColorGreen, "練習回数   3回"},
      {80, 392, ColorMaroon, "ミスタッチ  1回"},
      {80, 192, ColorNavy, "入力速度  60.0文字／分"},
      {80, 32, ColorNavy, "経過時間 2秒"},
      {48, 160, ColorGreen, "最高入力速度 123.4文字／分達成日 26/12/01"},
      {48, 392, ColorGreen, "達成日 26/12/01"},
  };
  for (const auto& l : lines) {
    const std::string row = RowFrom(l.y, l.x, l.colour);
    EXPECT_EQ(row.substr(0, std::strlen(l.text)), l.text) << l.y << ", " << l.x;
  }
  EXPECT_EQ(dc.Text().find("Time Limit"), std::string::npos) << "no English limit line";
  UseEnglish = 1;
}

// What a key draws at the edges of a run, and what a repaint shows of the run's lines.
TEST_F(TypingScreenTest, KeysAtTheEdgesOfARunAndTheLinesOfARepaint) {
  WithText(TwoLines());
  EXPECT_EQ(dc.Text().find("Practice Count"), std::string::npos) << "no runs yet";
  EXPECT_EQ(dc.Text().find("Maximum Type Speed"), std::string::npos) << "no best yet";
  Step("a");
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(80, 8, ColorNavy), "") << "no time before the first second";
  // At exactly 1 s a key refreshes the time and the speed.
  clock.Advance(1000);
  Step("a");
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 1sec");
  EXPECT_EQ(RowFrom(80, 184, ColorNavy), "Current Type Speed 120.0/min");
  // At exactly 60 s the key is still typed.
  clock.Advance(59000);
  Step("a");
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_EQ(PracticeSession.typedCount, 3);
  // Past it, at 61.5 s, the run ends showing 60 s.
  clock.Advance(1500);
  Step("a");
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time60sec");
  EXPECT_EQ(RowFrom(16, 248, ColorGreen), "Practice Count   1") << "the count, drawn at the end";
}

TEST_F(TypingScreenTest, TheLastKeyOfTheTextShowsTheFinalSpeed) {
  WithText({"asd"});
  Step("as");
  clock.Advance(500);  // within the first second: only the end of the run draws the speed
  Step("d");
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(RowFrom(80, 184, ColorNavy), "Current Type Speed 360.0/min");
  EXPECT_EQ(RowFrom(16, 248, ColorGreen), "Practice Count   1");
}

TEST_F(TypingScreenTest, ABestOfOneIsShownAndNothingPastTheTextIsDrawn) {
  PracticeRecords.RandomRecords[0].BestSpeed = 1.0;
  std::memcpy(PracticeRecords.RandomRecords[0].Date, "26/12/01", 9);
  WithText(TwoLines());
  EXPECT_EQ(RowFrom(48, 184, ColorGreen), "Maximum Type Speed   1.0/minDate 26/12/01");
  // A text that ends within its line: the cells after it are not drawn, even when they
  // hold something (the cut word of a word text).
  std::memcpy(PracticeSession.practiceText[1] + 3, "xyz", 3);
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_NE(CharAt(132, 32), nullptr) << "the last character of the text";
  EXPECT_EQ(CharAt(132, 48), nullptr) << "the cell after it";
  EXPECT_EQ(CharAt(152, 0), nullptr) << "the line after it";
}

TEST_F(TypingScreenTest, EnterGivesTheWordDrillANewText) {
  Choose(23, '1');
  Key(27);  // stop
  ASSERT_EQ(ScreenMode, 4);
  std::string before(&PracticeSession.practiceText[0][0], 40 * 3);
  Key(13);
  ASSERT_EQ(ScreenMode, 3);
  EXPECT_NE(std::string(&PracticeSession.practiceText[0][0], 40 * 3), before);
}

// A run stopped in its first second leaves the next run's first second to be shown.
TEST_F(TypingScreenTest, ANewRunShowsItsFirstSecondAfterARunStoppedInItsOwn) {
  WithText(TwoLines());
  Step("a");
  clock.Advance(1500);
  Tick(ClockTimerId);
  Step("\x1b");
  Step("\r");
  ASSERT_EQ(ScreenMode, 3);
  Step(std::string(1, PracticeSession.practiceText[0][0]));
  clock.Advance(1000);
  dc.calls.clear();
  Tick(ClockTimerId);
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 1sec");
}

// Within a second no clock line is drawn again; a wrong key at exactly 1 s draws them.
TEST_F(TypingScreenTest, ClockLinesOncePerSecondAlsoAfterAWrongKey) {
  WithText(TwoLines());
  Step("a");
  clock.Advance(1000);
  Step("x");  // wrong, at exactly 1 s: the first key of second 1
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 1sec");
  clock.Advance(500);
  Step("a");
  EXPECT_EQ(RowFrom(80, 8, ColorNavy), "") << "the same second";
  EXPECT_EQ(RowFrom(80, 184, ColorNavy), "");
}
