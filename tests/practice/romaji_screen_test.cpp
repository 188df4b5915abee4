// What the romaji drill draws, and where, at each step of a run: the kana in their cells,
// the spelling box, the marks under what is done, the red of a wrong key, the statistics.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "content/kana_romaji.h"
#include "content/practice_content.h"
#include "practice/romaji_practice.h"
#include "practice_fixture.h"

namespace {

class RomajiScreenTest : public PracticeTest {
 protected:
  // The drill with a text of the given units (kana indexes, 0 for a separator).
  void WithUnits(const std::vector<int>& units) {
    Choose(24, '1');
    std::memset(PracticeSession.kanaText, ' ', sizeof PracticeSession.kanaText);
    int n = 0;
    for (int u : units) {
      const char* cell = u ? KanaRomajiTable()[u].kana : "\x81\x40";
      std::memcpy(PracticeSession.kanaText[n / 40] + 2 * (n % 40), cell, 2);
      PracticeSession.unitSequence[n++] = static_cast<unsigned char>(u);
    }
    PracticeSession.totalChars = n;
    PrepareUnit(0);
    dc.calls.clear();
    RepaintScreen(dc);
  }
  // Only what the next step draws is looked at.
  void Step(const std::string& keys) {
    dc.calls.clear();
    for (unsigned char k : keys)
      Key(k);
  }

  // The text call of a character cell at (y, x) in logical units, or none.
  const DrawCall* CellAt(int y, int x, double scale = 1.0, bool wide = false) const {
    const FontUnitsResult fu = FontUnits(scale);
    const int px = ToPixelX(x) + fu.cw - (wide ? static_cast<int>(0.8 * fu.u) : fu.u);
    const int py = ToPixelY(y) + fu.ch - fu.u;
    const DrawCall* found = nullptr;
    for (const DrawCall& c : dc.calls) {
      if (c.kind == DrawCall::Text && c.x1 == px && c.y1 == py) found = &c;
    }
    return found;
  }
  // The letter shown in the spelling box at position i (0 to 2), as drawn last.
  const DrawCall* BoxLetter(int i) const { return CellAt(32, 312 + 32 * i, 2.0, true); }
  // A blue mark drawn with a drop of one under `cells` half-width cells at (y, x); a mark
  // starts no further left than x 1.
  bool MarkUnder(int y, int x, int cells, Colorref colour = ColorBlue) const {
    x = std::max(x, 1);
    const int d = std::min(ToPixelY(16) - ToPixelY(0), ToPixelX(16) - ToPixelX(0));
    for (const DrawCall& c : dc.Of(DrawCall::Line)) {
      if (c.color == colour && c.y1 == 1 + ToPixelY(y) + d + 1 && c.x1 == ToPixelX(x) &&
          c.x2 == ToPixelX(x + 8 * cells)) {
        return true;
      }
    }
    return false;
  }
};

// 42 units: し, あ, a separator, い, then あ to the end; the 42nd stands on the second line.
std::vector<int> FortyTwoUnits() {
  std::vector<int> units = {12, 1, 0, 2};
  units.resize(42, 1);
  units[41] = 3;  // う
  return units;
}

}  // namespace

TEST_F(RomajiScreenTest, TheTextStandsInItsCellsAndTheBoxSpellsTheFirstKana) {
  WithUnits(FortyTwoUnits());
  const struct {
    int y, x;
    char32_t ch;
  } cells[] = {
      {112, 0, U'し'}, {112, 16, U'あ'}, {112, 48, U'い'}, {112, 624, U'あ'},  // line 0
      {132, 0, U'あ'}, {132, 16, U'う'},                                       // line 1
  };
  for (const auto& c : cells) {
    const DrawCall* t = CellAt(c.y, c.x);
    ASSERT_NE(t, nullptr) << c.y << "," << c.x;
    EXPECT_EQ(t->ch, c.ch) << c.y << "," << c.x;
    EXPECT_EQ(t->textColor, ColorBlack);
    EXPECT_EQ(t->bkColor, ColorWhite);
  }
  // し is spelt "si" first: s, i and a blank, in blue, twice the size.
  const char32_t letters[] = {U's', U'i'};
  for (int i = 0; i < 2; ++i) {
    const DrawCall* t = BoxLetter(i);
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->ch, letters[i]);
    EXPECT_EQ(t->textColor, ColorBlue);
    EXPECT_EQ(t->bkColor, ColorWhite);
  }
  EXPECT_EQ(RowFrom(32, 240), "Romaji=") << "its full-width = drawn wide";
}

TEST_F(RomajiScreenTest, EachKeyDrawsItsMarksAndTheNextSpelling) {
  WithUnits(FortyTwoUnits());

  Step("s");  // the first letter of either spelling
  EXPECT_TRUE(MarkUnder(36, 304, 4)) << "under the box's first letter";
  EXPECT_EQ(window.timers.count(RomajiClockTimerId), 1u);

  Step("h");  // only "shi" goes on with h: the box spells it now
  ASSERT_NE(BoxLetter(1), nullptr);
  EXPECT_EQ(BoxLetter(0)->ch, U's');
  EXPECT_EQ(BoxLetter(1)->ch, U'h');
  ASSERT_NE(BoxLetter(2), nullptr);
  EXPECT_EQ(BoxLetter(2)->ch, U'i');
  EXPECT_TRUE(MarkUnder(36, 304, 4)) << "the box redrawn keeps the mark under S";
  EXPECT_TRUE(MarkUnder(36, 336, 4)) << "and marks H";
  EXPECT_EQ(Expected(), 'I');
  EXPECT_EQ(PracticeSession.alternateKey, 0) << "one spelling from now on";

  Step("i");  // し done: its cell marked, and the box spells あ
  EXPECT_TRUE(MarkUnder(112, 0, 2));
  EXPECT_FALSE(MarkUnder(112, 16, 2));
  ASSERT_NE(BoxLetter(0), nullptr);
  EXPECT_EQ(BoxLetter(0)->ch, U'a');
  EXPECT_EQ(PracticeSession.kanaCount, 1);

  Step("x");  // wrong: the kana's cell and the box's letter turn red, the count shows
  const DrawCall* cell = CellAt(112, 16);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->ch, U'あ');
  EXPECT_EQ(cell->bkColor, ColorRed);
  ASSERT_NE(BoxLetter(0), nullptr);
  EXPECT_EQ(BoxLetter(0)->textColor, ColorBlack);
  EXPECT_EQ(BoxLetter(0)->bkColor, ColorRed);
  EXPECT_EQ(RowFrom(80, 520), "Error Count  1");
  EXPECT_EQ(PracticeSession.errorCount, 1);

  Step("a");  // right: both are put back to white before the cell is marked
  cell = CellAt(112, 16);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->bkColor, ColorWhite);
  EXPECT_TRUE(MarkUnder(112, 16, 2));
  EXPECT_EQ(PracticeSession.wrongPending, 0);
  EXPECT_EQ(Expected(), ' ') << "the separator is typed with Space";

  // A second and a half later the separator is typed: time and speeds are shown for
  // the whole second, 5 letters and 3 units in 1.5 s.
  clock.Advance(1500);
  Step(" ");
  EXPECT_TRUE(MarkUnder(112, 32, 2));
  EXPECT_EQ(RowFrom(80, 8).substr(0, 16), "Elapsed Time 1se");
  EXPECT_EQ(RowFrom(80, 176).substr(0, 25), "Type Speed Alphabet 200.0");
  EXPECT_EQ(RowFrom(80, 384), "Romaji 120.0/min");
  EXPECT_EQ(PracticeSession.lastShownSecond, 1);
}

TEST_F(RomajiScreenTest, ARightKeyAfterAWrongOnePutsTheBoxsLetterBack) {
  WithUnits({12, 1});
  Step("x");  // wrong at the kana's first letter
  ASSERT_NE(BoxLetter(0), nullptr);
  EXPECT_EQ(BoxLetter(0)->bkColor, ColorRed);
  Step("s");  // right, and the kana goes on: its letter blue on white again
  ASSERT_NE(BoxLetter(0), nullptr);
  EXPECT_EQ(BoxLetter(0)->textColor, ColorBlue);
  EXPECT_EQ(BoxLetter(0)->bkColor, ColorWhite);
}

// Time and speeds are shown as each whole second passes, by whichever key comes first in
// it, and not again within that second.
TEST_F(RomajiScreenTest, TimeAndSpeedsAreShownOnceASecond) {
  WithUnits({12, 12, 12, 1});
  // Whether this step drew the elapsed time, and the romaji speed.
  const auto shown = [&] {
    return std::to_string(RowFrom(80, 8).rfind("Elapsed Time", 0) == 0) +
           std::to_string(RowFrom(80, 384).rfind("Romaji", 0) == 0);
  };
  Step("s");
  clock.Advance(1100);
  Step("i");  // a kana done in the second second
  EXPECT_EQ(shown(), "11");
  EXPECT_EQ(RowFrom(80, 8).substr(0, 16), "Elapsed Time 1se");
  clock.Advance(100);
  Step("s");  // within the same second, a kana begun
  EXPECT_EQ(shown(), "00");
  clock.Advance(1000);
  Step("x");  // a wrong key in the next second
  EXPECT_EQ(shown(), "11");
  EXPECT_EQ(RowFrom(80, 8).substr(0, 16), "Elapsed Time 2se");
  clock.Advance(100);
  Step("q");  // and another in the same second
  EXPECT_EQ(shown(), "00");
}

TEST_F(RomajiScreenTest, TheLastCellOfALineGoesOnToTheNextLine) {
  std::vector<int> units(42, 1);
  WithUnits(units);
  Step(std::string(40, 'a'));
  EXPECT_TRUE(MarkUnder(112, 624, 2)) << "the fortieth cell, at the end of the first line";
  EXPECT_EQ(PracticeSession.line, 1);
  EXPECT_EQ(PracticeSession.column, 0);
  Step("a");
  EXPECT_TRUE(MarkUnder(132, 0, 2));
  EXPECT_EQ(PracticeSession.column, 1);
}

TEST_F(RomajiScreenTest, EscStopsARunAndEnterStartsANewOne) {
  WithUnits(FortyTwoUnits());
  Step("si");
  clock.Advance(2200);
  Step("a");
  Step(std::string(1, 27));
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_TRUE(window.timers.empty());
  EXPECT_EQ(PracticeRecords.RomajiRecords[0].PracticeSeconds, 2);
  EXPECT_NE(dc.Text().find("Press Enter key to try again"), std::string::npos);

  Step(std::string(1, 13));
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_EQ(PracticeSession.kanaCount, 0);
  EXPECT_EQ(PracticeSession.typedCount, 0);
  EXPECT_EQ(PracticeSession.started, 0);
  EXPECT_EQ(PracticeSession.totalChars, 119) << "a new random text of three lines";
  const KanaRomaji& first = KanaRomajiTable()[PracticeSession.unitSequence[0]];
  EXPECT_EQ(Expected(), first.romaji[0] & ~0x20) << "the first letter of the new text";
  ASSERT_FALSE(dc.calls.empty());
  EXPECT_EQ(dc.calls[0].kind, DrawCall::Fill) << "the screen drawn again";

  Step(std::string(1, 27));  // before any key: nothing to count
  EXPECT_EQ(ScreenMode, 4);
  Step(std::string(1, 27));
  EXPECT_EQ(ScreenId, 24);
  EXPECT_EQ(ScreenMode, 2);
}

TEST_F(RomajiScreenTest, EnterOnTheResultKeepsANewBest) {
  WithUnits({1, 2, 3});
  Step("ai");
  clock.Advance(3000);
  Step("u");
  ASSERT_EQ(ScreenMode, 4);
  ASSERT_EQ(PracticeSession.result, FirstRecord);
  Step(std::string(1, 13));
  EXPECT_DOUBLE_EQ(PracticeRecords.RomajiRecords[0].BestSpeed, 60.0) << "3 kana in 3 s";
  EXPECT_EQ(PracticeSession.totalChars, 119);
}

TEST_F(RomajiScreenTest, TheWordDrillMakesAWordText) {
  Choose(24, '2');
  EXPECT_EQ(PracticeSession.category, 2);
  ASSERT_GT(PracticeSession.totalChars, 0);
  // The text up to the first separator is a word of the list.
  std::string word;
  for (int n = 0; n < PracticeSession.totalChars && PracticeSession.unitSequence[n] != 0; ++n)
    word += std::string(PracticeSession.kanaText[n / 40] + 2 * (n % 40), 2);
  bool found = false;
  for (int i = 0; HiraganaWordList()[i] && !found; ++i)
    found = word == HiraganaWordList()[i];
  EXPECT_TRUE(found) << "a word of the list";
}

TEST_F(RomajiScreenTest, ARunEndedByTheClockShowsItsCountInTheCorner) {
  WithUnits(FortyTwoUnits());
  Step("s");
  clock.Advance(60500);
  dc.calls.clear();
  Tick(RomajiClockTimerId);
  EXPECT_EQ(ScreenMode, 4);
  const FontUnitsResult fu = FontUnits(1.0);
  std::string count;
  for (const DrawCall& c : dc.Of(DrawCall::Text)) {
    if (c.y1 == ToPixelY(16) + fu.ch - fu.u && c.textColor == ColorGreen && c.x1 >= ToPixelX(480))
      count += ToUtf8(c.ch);
  }
  EXPECT_EQ(count, "Practice Count   1");
}

TEST_F(RomajiScreenTest, TheEndOfARunShowsItsTimeSpeedsAndCount) {
  const struct {
    const char* what;
    bool byLimit;
    const char* elapsed;
    const char* letters;
    const char* kana;
  } cases[] = {
      // あ い う typed in 2 s: 3 letters and 3 kana.
      {"the last kana typed", false, "Elapsed Time 2.00sec", "Type Speed Alphabet  90.0",
       "Romaji  90.0/min"},
      // あ typed, then a key after 60 s, which ends the run uncounted: 1 of each in 60 s.
      {"a key after the limit", true, "Elapsed Time60sec", "Type Speed Alphabet   1.0",
       "Romaji   1.0/min"},
  };
  for (const auto& c : cases) {
    SetUp();
    WithUnits({1, 2, 3});
    Step("a");
    clock.Advance(c.byLimit ? 60500 : 2000);
    if (!c.byLimit) Step("i");
    Step(c.byLimit ? "i" : "u");  // only what the last key draws is looked at
    EXPECT_EQ(PracticeSession.typedCount, c.byLimit ? 1 : 3) << c.what;
    EXPECT_EQ(ScreenMode, 4) << c.what;
    EXPECT_TRUE(window.timers.empty()) << c.what << ": the clock stopped";
    EXPECT_EQ(RowFrom(80, 8).substr(0, std::strlen(c.elapsed)), c.elapsed) << c.what;
    EXPECT_EQ(RowFrom(80, 176).substr(0, std::strlen(c.letters)), c.letters) << c.what;
    EXPECT_EQ(RowFrom(80, 384), c.kana) << c.what;
  }
}

// Every line of a repainted run, in each wording, where the tables put it.
TEST_F(RomajiScreenTest, EachWordingStandsWhereTheTablesSay) {
  PracticeRecords.RomajiRecords[0].BestSpeed = 150.0;
  std::memcpy(PracticeRecords.RomajiRecords[0].Date, "97/05/23", 9);
  PracticeCounts.romaji[0] = 2;
  WithUnits(FortyTwoUnits());
  PracticeSession.secondSpeed = 123.4;
  PracticeSession.currentSpeed = 56.7;
  PracticeSession.errorCount = 3;
  PracticeSession.elapsed = 12.0;
  PracticeSession.shownSeconds = 12.0;
  const struct {
    int english;
    int y, x;
    Colorref colour;
    const char* text;
  } lines[] = {
      {1, 32, 240, ColorNavy, "Romaji"},
      {1, 64, 16, ColorGreen, "Time Limit 60sec"},
      {1, 80, 176, ColorNavy, "Type Speed Alphabet 123.4"},
      {1, 80, 384, ColorNavy, "Romaji  56.7/min"},
      {1, 80, 520, ColorMaroon, "Error Count  3"},
      {1, 80, 8, ColorNavy, "Elapsed Time12sec"},
      {1, 64, 232, ColorGreen, "Maximum Type Speed Romaji 150.0/min"},
      {1, 64, 520, ColorGreen, "Date 97/05/23"},
      {1, 16, 480, ColorGreen, "Practice Count   2"},
      {0, 32, 224, ColorNavy, "ローマ字＝"},
      {0, 64, 32, ColorGreen, "制限時間60秒"},
      {0, 80, 160, ColorNavy, "打鍵数 123.4回／分"},
      {0, 80, 336, ColorNavy, "入力速度  56.7文字／分"},
      {0, 80, 520, ColorMaroon, "ミスタッチ  3回"},
      {0, 80, 32, ColorNavy, "経過時間12秒"},
      {0, 64, 304, ColorGreen, "最高入力速度 150.0文字／分"},
      {0, 64, 520, ColorGreen, "達成日 97/05/23"},
      {0, 16, 512, ColorGreen, "練習回数   2回"},
  };
  for (int english : {1, 0}) {
    UseEnglish = english;
    dc.calls.clear();
    RepaintScreen(dc);
    for (const auto& l : lines) {
      if (l.english != english) continue;
      const std::string row = RowFrom(l.y, l.x, l.colour);
      EXPECT_EQ(row.substr(0, std::strlen(l.text)), l.text)
          << (english ? "English " : "Japanese ") << l.y << ", " << l.x;
    }
  }
  UseEnglish = 1;
}

// A separator, after a kana that has a second spelling, takes Space and nothing else, not
// a letter of either spelling nor a control code; its box is blank.
TEST_F(RomajiScreenTest, ASeparatorTakesSpaceOnlyAndShowsABlankBox) {
  WithUnits({12, 0, 1});  // し, a separator, あ
  Step("si");
  ASSERT_EQ(PracticeSession.kanaCount, 1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(BoxLetter(i), nullptr) << i;
    EXPECT_EQ(BoxLetter(i)->ch, U' ') << i << ": blank, not the spelling before";
  }
  for (int k : {int{'i'}, int{'h'}, int{'s'}, 1}) {
    Step(std::string(1, static_cast<char>(k)));
    EXPECT_EQ(PracticeSession.kanaCount, 1) << k;
  }
  EXPECT_EQ(PracticeSession.errorCount, 4);
  Step(" ");
  EXPECT_EQ(PracticeSession.kanaCount, 2);
  // A kana with one spelling takes no control code for a second one.
  Step("\x01");
  EXPECT_EQ(PracticeSession.errorCount, 5);
  EXPECT_EQ(PracticeSession.kanaCount, 2);
}

// The last kana of the table, ぽ (71), is a kana like the others: "po".
TEST_F(RomajiScreenTest, TheLastKanaOfTheTableIsTypedByItsSpelling) {
  WithUnits({71, 1});
  EXPECT_EQ(PracticeSession.expectedKey, 'P');
  ASSERT_NE(BoxLetter(0), nullptr);
  EXPECT_EQ(BoxLetter(0)->ch, U'p');
  Step("po");
  EXPECT_EQ(PracticeSession.kanaCount, 1);
  EXPECT_EQ(PracticeSession.errorCount, 0);
}

// What a key does to the run, key by key: Enter in a run is a wrong key, a letter of
// neither spelling is wrong even when the kana has two, a key at exactly 60 s is looked
// at, and one at exactly 1 s refreshes the clock lines.
TEST_F(RomajiScreenTest, KeysAtTheEdgesOfARun) {
  WithUnits({12, 1, 2, 3});  // し あ い う
  Step("x");
  EXPECT_EQ(PracticeSession.errorCount, 1) << "し takes s, not x";
  EXPECT_EQ(PracticeSession.kanaPos, 0);
  Step("s");
  Step("\r");
  EXPECT_EQ(ScreenMode, 3) << "Enter in a run starts nothing";
  EXPECT_EQ(PracticeSession.errorCount, 2);
  EXPECT_EQ(PracticeSession.kanaPos, 1);
  // "sh": over to the other spelling, which the box now shows.
  Step("h");
  ASSERT_NE(BoxLetter(1), nullptr) << "the box is redrawn";
  EXPECT_EQ(BoxLetter(0)->ch, U's');
  EXPECT_EQ(BoxLetter(1)->ch, U'h');
  EXPECT_EQ(BoxLetter(2)->ch, U'i');
  // At exactly 1 s a key refreshes the time and both speeds.
  clock.Advance(1000);
  Step("i");
  EXPECT_EQ(PracticeSession.kanaCount, 1);
  EXPECT_EQ(RowFrom(80, 8).substr(0, 17), "Elapsed Time 1sec");
  EXPECT_EQ(RowFrom(80, 176).substr(0, 25), "Type Speed Alphabet 180.0");
  EXPECT_EQ(RowFrom(80, 384), "Romaji  60.0/min");
  // At exactly 60 s the key is still typed; only past it does the run end.
  clock.Advance(59000);
  Step("a");
  EXPECT_EQ(PracticeSession.kanaCount, 2);
  EXPECT_EQ(ScreenMode, 3);
  clock.Advance(1);
  Step("i");
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.kanaCount, 2);
  Step("a");
  EXPECT_EQ(ScreenMode, 4) << "on the result screen a letter starts nothing";
}

// A new run's clock lines start afresh: the first key shows no time on a repaint, and the
// first whole second is shown even when the run before stopped in its own first second.
TEST_F(RomajiScreenTest, ANewRunStartsItsClockLinesAfresh) {
  WithUnits({1, 2, 3, 1, 2, 3});
  Step("a");
  clock.Advance(1500);
  Tick(RomajiClockTimerId);
  Step("\x1b");  // stopped at 1.5 s: the second shown last was 1
  ASSERT_EQ(ScreenMode, 4);
  Step("\r");
  ASSERT_EQ(ScreenMode, 3);
  Step(std::string(1, static_cast<char>(std::tolower(PracticeSession.expectedKey))));
  ASSERT_EQ(PracticeSession.started, 1);
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(RowFrom(80, 8, ColorNavy), "") << "no time before the first second";
  clock.Advance(1000);
  dc.calls.clear();
  Tick(RomajiClockTimerId);
  EXPECT_EQ(RowFrom(80, 8).substr(0, 17), "Elapsed Time 1sec");
}

// What a repaint shows of the text and the box: the kana up to the text's end and no
// further, marks under the done kana only, marks in the box under the typed letters, the
// title on its row, and the counts only once there are any.
TEST_F(RomajiScreenTest, ARepaintShowsTheRunAsItStands) {
  std::vector<int> units = FortyTwoUnits();
  WithUnits(units);
  EXPECT_EQ(dc.Text().find("Practice Count"), std::string::npos);
  EXPECT_EQ(dc.Text().find("Maximum Type Speed"), std::string::npos);
  // "●●●  Japanese Romaji Random　●●●" is 38 bytes, centred from x 168; its text starts
  // after the three discs, at x 216.
  EXPECT_EQ(RowFrom(1, 216).substr(0, 24), "  Japanese Romaji Random");
  // A kana past the text's end (as a cut word leaves) is not drawn.
  std::memcpy(PracticeSession.kanaText[1] + 2 * 2, KanaRomajiTable()[5].kana, 2);  // お
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_NE(CellAt(132, 16), nullptr) << "the 42nd kana, the text's last";
  EXPECT_EQ(CellAt(132, 32), nullptr) << "a kana past the end";
  // Through the first line and two kana of the second: every done kana is marked.
  Step("si");  // し
  Step("a");
  Step(" ");
  Step("i");  // い
  for (int n = 4; n < 41; ++n)
    Step("a");
  ASSERT_EQ(PracticeSession.line, 1);
  ASSERT_EQ(PracticeSession.column, 1);
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_TRUE(MarkUnder(112, 0, 2));
  EXPECT_TRUE(MarkUnder(112, 16 * 39, 2)) << "the first line's last cell";
  EXPECT_TRUE(MarkUnder(132, 0, 2)) << "the second line's first, done";
  EXPECT_FALSE(MarkUnder(132, 16, 2)) << "the current one, not done";
  // う is one letter, none typed: a wrong key redraws the box with no mark.
  Step("x");
  EXPECT_FALSE(MarkUnder(36, 304, 4));
}

TEST_F(RomajiScreenTest, TheBoxMarksEachTypedLetterOnARedraw) {
  WithUnits({12, 1});  // し
  Step("sh");
  Step("x");  // a wrong key redraws the box with "s" and "h" marked
  EXPECT_TRUE(MarkUnder(36, 304, 4));
  EXPECT_TRUE(MarkUnder(36, 336, 4));
  EXPECT_FALSE(MarkUnder(36, 368, 4)) << "i is not typed yet";
}

TEST_F(RomajiScreenTest, TheLastKanaShowsTheCountAndARepaintAfterItMarksNothingPastTheEnd) {
  WithUnits({1, 2});
  Step("a");
  Step("i");
  ASSERT_EQ(ScreenMode, 4);
  EXPECT_EQ(RowFrom(16, 480, ColorGreen), "Practice Count   1");
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_TRUE(MarkUnder(112, 0, 2));
  EXPECT_TRUE(MarkUnder(112, 16, 2));
  EXPECT_FALSE(MarkUnder(112, 32, 2)) << "nothing past the text";
  EXPECT_EQ(RowFrom(16, 480, ColorGreen), "Practice Count   1");
}

TEST_F(RomajiScreenTest, ABestOfOneIsShown) {
  PracticeRecords.RomajiRecords[0].BestSpeed = 1.0;
  std::memcpy(PracticeRecords.RomajiRecords[0].Date, "26/12/01", 9);
  WithUnits({1, 2});
  EXPECT_EQ(RowFrom(64, 232, ColorGreen), "Maximum Type Speed Romaji   1.0/minDate 26/12/01");
}

// The clock lines a key draws: within a unit the exact speeds once a second, after a wrong
// key the whole-second ones, and nothing more within the same second.
TEST_F(RomajiScreenTest, TheClockLinesAKeyDraws) {
  WithUnits({12, 1, 2, 3, 1, 2, 3});  // し あ い う ...
  Step("s");                          // the run starts at 0
  clock.Advance(1500);
  Step("h");  // within し at 1.5 s: the exact speeds over 1.5 s
  EXPECT_EQ(RowFrom(80, 8).substr(0, 17), "Elapsed Time 1sec");
  EXPECT_EQ(RowFrom(80, 176).substr(0, 25), "Type Speed Alphabet  80.0");
  EXPECT_EQ(RowFrom(80, 384), "Romaji   0.0/min");
  clock.Advance(200);
  Step("i");  // the same second: no clock line
  EXPECT_EQ(RowFrom(80, 8, ColorNavy), "");
  clock.Advance(800);
  Step("x");  // a wrong key at 2.5 s, the first of second 2: typed over whole seconds
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 2sec");
  EXPECT_EQ(RowFrom(80, 176).substr(0, 25), "Type Speed Alphabet  90.0");
  EXPECT_EQ(RowFrom(80, 384, ColorNavy), "Romaji  24.0/min");
  // The right key after it takes the red away in the box too.
  Step("a");
  ASSERT_NE(BoxLetter(0), nullptr);
  EXPECT_EQ(BoxLetter(0)->bkColor, ColorWhite);
}

TEST_F(RomajiScreenTest, AFinishedRunShowsItsTimeInHundredthsInJapanese) {
  UseEnglish = 0;
  WithUnits({1, 2});
  Step("a");
  clock.Advance(340);  // within the first second: only the end of the run draws the time
  Step("i");
  EXPECT_EQ(RowFrom(80, 32, ColorNavy).substr(0, std::strlen("経過時間 0.34秒")),
            "経過時間 0.34秒");
  UseEnglish = 1;
}

TEST_F(RomajiScreenTest, AWrongKeyAtExactlyOneSecondDrawsTheClockLines) {
  WithUnits({1, 2, 3});
  Step("a");
  clock.Advance(1000);
  Step("x");
  EXPECT_EQ(RowFrom(80, 8, ColorNavy).substr(0, 17), "Elapsed Time 1sec");
  EXPECT_EQ(RowFrom(80, 176).substr(0, 25), "Type Speed Alphabet  60.0");
}
