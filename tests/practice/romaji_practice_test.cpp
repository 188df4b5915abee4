/*
 * Tests the romaji drill through the global PracticeSession, first its generated texts and then
 * runs typed key by key. The fixture opens the drill and swaps its text for chosen units; after
 * that Key, Tick and the fake clock drive the run, and the tests read the session, the timers, the
 * records and the drawn text. Kana sit 40 to a line at two bytes each, and unitSequence holds the
 * table index of the same cell, with 0 for a separator. The texts are checked for layout and
 * against the word list, the last test replaying the generator's random draws in a model of its
 * own.
 */
#include "practice/romaji_practice.h"

#include <cstring>
#include <string>
#include <vector>

#include "content/kana_romaji.h"
#include "platform/shift_jis.h"
#include "practice/statistics.h"
#include "practice/typing_practice.h"
#include "practice_fixture.h"
#include "records/record_file.h"

namespace {

class RomajiTest : public PracticeTest {
 protected:
  // The drill with a text of the given units (kana indexes, 0 for a separator).
  void WithUnits(std::initializer_list<int> units) {
    // Choosing the drill comes first because it fills in a text of its own, which the loop then
    // overwrites.
    Choose(24, '1');
    int n = 0;
    for (int u : units) {
      const char* cell = u ? KanaRomajiTable()[u].kana : "\x81\x40";
      std::memcpy(PracticeSession.kanaText[n / 40] + 2 * (n % 40), cell, 2);
      PracticeSession.unitSequence[n++] = static_cast<unsigned char>(u);
    }
    PracticeSession.totalChars = n;
    // Must follow the writes above: the key expected next has to come from the new unit 0, not
    // from the text that Choose made.
    PrepareUnit(0);
  }
  void Type(const std::string& keys) {
    for (unsigned char k : keys)
      Key(k);
  }
  int Units() const { return PracticeSession.kanaCount; }
  int Errors() const { return PracticeSession.errorCount; }
};

}  // namespace

TEST_F(RomajiTest, RandomTextIsGroupsOfFiveKanaNeverEndingWithASeparator) {
  // Three lines have 120 cells, but cell 119 would be a separator (119 % 6 is 5), so the text
  // stops at 119 units. With 160, 200 and 400 cells the last one falls inside a group and all are
  // used.
  const struct {
    double best;
    int lines, units;
  } cases[] = {{0, 3, 119}, {100, 4, 160}, {150, 5, 200}, {360, 10, 400}};
  for (const auto& c : cases) {
    GenerateRomajiRandomText(c.best);
    const PracticeSessionState& s = PracticeSession;
    EXPECT_EQ(s.lineCount, c.lines);
    EXPECT_EQ(s.totalChars, c.units) << c.best;
    for (int n = 0; n < s.totalChars; ++n) {
      const bool separator = n % 6 == 5;
      const char* cell = s.kanaText[n / 40] + 2 * (n % 40);
      if (separator) {
        EXPECT_EQ(s.unitSequence[n], 0) << n;
        EXPECT_EQ(std::string(cell, 2), "\x81\x40");
      } else {
        ASSERT_GE(s.unitSequence[n], 1);
        // Index 0 is kept for the separator, so kana run from 1 to 71, the end of the table.
        ASSERT_LE(s.unitSequence[n], 71);
        EXPECT_EQ(std::string(cell, 2), KanaRomajiTable()[s.unitSequence[n]].kana);
      }
    }
    EXPECT_NE(s.unitSequence[s.totalChars - 1], 0) << "the last unit is a kana";
  }
  // 100: the text ends with a group of four kana.
  GenerateRomajiRandomText(100);
  for (int n = 156; n < 160; ++n)
    EXPECT_NE(PracticeSession.unitSequence[n], 0);
  EXPECT_EQ(PracticeSession.unitSequence[155], 0);
}

TEST_F(RomajiTest, WordTextIsWholeWords) {
  for (double best : {0.0, 150.0, 400.0}) {
    GenerateRomajiWordText(best);
    const PracticeSessionState& s = PracticeSession;
    ASSERT_GT(s.totalChars, 0);
    ASSERT_LE(s.totalChars, 40 * s.lineCount);
    EXPECT_NE(s.unitSequence[0], 0);
    EXPECT_NE(s.unitSequence[s.totalChars - 1], 0) << "never a separator at the end";
    // Each word between separators is a word of the list.
    std::string word;
    // Runs one past the last unit so that the final word, which has no separator after it, is
    // looked up too. The test on n comes first and keeps unitSequence from being read there.
    for (int n = 0; n <= s.totalChars; ++n) {
      if (n == s.totalChars || s.unitSequence[n] == 0) {
        bool found = false;
        for (int i = 0; HiraganaWordList()[i] && !found; ++i)
          found = word == HiraganaWordList()[i];
        EXPECT_TRUE(found) << "a cut word at unit " << n;
        word.clear();
        continue;
      }
      word += std::string(s.kanaText[n / 40] + 2 * (n % 40), 2);
    }
  }
}

TEST_F(RomajiTest, EitherSpellingAndASwitchAtAnyLetter) {
  // Most rows carry a spare unit so that finishing the first does not end the run. A wrong key
  // counts an error and leaves the position alone: "xka" still completes unit 6, and the last two
  // letters of "aaa" both fail on the separator. Unit 46 needs "nn", so the k of "nk" is an error.
  const struct {
    std::initializer_list<int> units;
    const char* typed;
    int units_done, errors;
  } cases[] = {
      {{12, 1}, "si", 1, 0},  {{12, 1}, "shi", 1, 0},   {{12, 1}, "SHI", 1, 0},
      {{17, 1}, "ti", 1, 0},  {{17, 1}, "chi", 1, 0},   {{17, 1}, "thi", 1, 0},
      {{18, 1}, "tsu", 1, 0}, {{18, 1}, "tu", 1, 0},    {{28, 1}, "fu", 1, 0},
      {{39, 1}, "la", 1, 0},  {{53, 1}, "ji", 1, 0},    {{46, 1}, "nn", 1, 0},
      {{46, 6}, "nk", 0, 1},  {{1, 0, 1}, "a a", 3, 0}, {{1, 0, 1}, "aaa", 1, 2},
      {{6, 1}, "xka", 1, 1},  {{58, 1}, "ji", 0, 2},
  };
  for (const auto& c : cases) {
    // GoogleTest runs SetUp once per test, so it is called by hand to give the row a fresh
    // session.
    SetUp();
    WithUnits(c.units);
    Type(c.typed);
    EXPECT_EQ(Units(), c.units_done) << c.typed;
    EXPECT_EQ(Errors(), c.errors) << c.typed;
  }
}

TEST_F(RomajiTest, AWrongKeyBeforeTheFirstCorrectOneDoesNotStartTheClock) {
  WithUnits({6, 7, 8});
  Key('q');
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(PracticeSession.started, 0);
  EXPECT_TRUE(window.timers.empty());
  Key('k');
  EXPECT_EQ(PracticeSession.started, 1);
  EXPECT_EQ(window.timers.count(RomajiClockTimerId), 1u);
}

TEST_F(RomajiTest, TheLastUnitEndsTheRunAtOnce) {
  WithUnits({1, 2, 0, 3});
  Key('a');
  clock.Advance(2500);
  Type("i ");
  clock.Advance(1250);
  Key('u');
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.finished, 1);
  EXPECT_NEAR(PracticeSession.elapsed, 3.75, 1e-9);
  // The separator counts as a unit: 4 units in 2.5 + 1.25 = 3.75 s make 64 a minute.
  EXPECT_NEAR(PracticeSession.currentSpeed, 4 / 3.75 * 60, 1e-9);
  EXPECT_NE(dc.Text().find("Elapsed Time 3.75sec"), std::string::npos);
  EXPECT_EQ(PracticeSession.result, FirstRecord);
  // The practice time drops the fraction, 3.75 s adding 3.
  EXPECT_EQ(PracticeRecords.RomajiRecords[0].PracticeSeconds, 3);
  Key(27);
  EXPECT_NEAR(PracticeRecords.RomajiRecords[0].BestSpeed, 64.0, 1e-9);
  EXPECT_EQ(ScreenId, 24);
}

TEST_F(RomajiTest, TheTimeLimitByKeyAndByTick) {
  WithUnits({1, 2, 3, 4, 5, 6});
  Type("ai");
  clock.Advance(60400);
  Key('u');  // after 60 s: ends the run, not counted
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(Units(), 2);
  // The time is held at the limit although the clock stands at 60.4 s, so the speed is 2 units
  // over exactly 60 s.
  EXPECT_EQ(PracticeSession.elapsed, 60.0);
  EXPECT_EQ(PracticeSession.currentSpeed, 2.0);
  EXPECT_EQ(PracticeRecords.RomajiRecords[0].PracticeSeconds, 60);

  SetUp();
  WithUnits({1, 2, 3, 4, 5, 6});
  Type("ai");
  clock.Advance(60300);
  // Here no key follows the limit; the timer alone has to end the run, stop itself and count the
  // practice.
  Tick(RomajiClockTimerId);
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.elapsed, 60.0);
  EXPECT_TRUE(window.timers.empty());
  EXPECT_EQ(PracticeCounts.romaji[0], 1);
}

TEST_F(RomajiTest, TheJapaneseWordingWritesFilesTheEnglishProgramReads) {
  UseEnglish = 0;
  WithUnits({12, 1});
  RepaintScreen(dc);
  bool label = false, kana = false;
  for (const auto& t : dc.Of(DrawCall::Text)) {
    if (t.ch == U'ロ' && t.y1 == ToPixelY(32) + FontUnits(1.0).ch - FontUnits(1.0).u) {
      label = t.font.faceName == JapaneseFaceName && t.x1 == ToPixelX(224);
    }
    if (t.ch == U'し' && t.y1 == ToPixelY(112)) kana = t.font.faceName == JapaneseFaceName;
  }
  EXPECT_TRUE(label) << "ローマ字＝ at (32, 224) in the Japanese face";
  EXPECT_TRUE(kana);
  EXPECT_NE(dc.Text().find("制限時間60秒"), std::string::npos);
  // The s starts the clock, so the whole run lasts 3 s.
  Key('s');
  clock.Advance(3000);
  Type("ia");
  ASSERT_EQ(PracticeSession.result, FirstRecord);
  Key(27);
  ASSERT_TRUE(AppendPracticeLog(PracticeRecords.StartDate, PracticeRecords.StartTime, 61));
  ASSERT_TRUE(SaveRecords());
  // The literals here are UTF-8 while the files hold code page 932, so the search text is
  // converted first.
  EXPECT_NE(ReadFile("ranuvelo.spd").find(Utf8ToCp932("時間")), std::string::npos);
  EXPECT_NE(ReadFile("ranuvelo.log").find(Utf8ToCp932(" 練習時間  0時間 1分 1秒")),
            std::string::npos);
  EXPECT_NE(ReadFile("ranuvelo.rec").find(Utf8ToCp932("練習時間　")), std::string::npos);
  // Taken before LoadRecords replaces the records in memory.
  const double best = PracticeRecords.RomajiRecords[0].BestSpeed;
  UseEnglish = 1;
  LoadRecords();
  // The tolerance leaves room for a speed written with one decimal.
  EXPECT_NEAR(PracticeRecords.RomajiRecords[0].BestSpeed, best, 0.05);
  EXPECT_EQ(PracticeRecords.RomajiRecords[0].PracticeSeconds, 3);
}

// The word text against a model of its rule, for many seeds: whole words with one
// separator between them, as many as the lines hold, never ending on a separator or a
// part of a word. Every ending occurs among the seeds: cut in a word, on a separator, and
// a word that ends in the very last cell.
TEST_F(RomajiTest, TheWordTextHoldsAsManyWholeWordsAsTheLinesHold) {
  const WordList words = HiraganaWordList();
  const int pool = CountEntries(words);
  int cut = 0, onSeparator = 0, exact = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    for (double best : {0.0, 100.0}) {
      // The model, drawing as the generator draws.
      SeedRandom(seed);
      const int cells = 40 * LineCountForBest(best);
      std::vector<int> units;
      std::string kana;
      int total = 0, pos = 0, lastEnd = 0;
      for (;;) {
        const char* w = words[static_cast<int>(pool * NextRandom() / 32768.0)];
        const int k = static_cast<int>(std::strlen(w)) / 2;
        // With 120 cells, a last word ending at 117 and its separator put pos at 118; a word of
        // three kana would need 121, so the text falls back to 117 and loses the separator as
        // well.
        if (pos + k > cells) {
          total = lastEnd;
          ++cut;
          break;
        }
        kana.append(w, 2 * k);
        pos += k;
        lastEnd = pos;
        if (pos == cells) {
          total = pos;
          ++exact;
          break;
        }
        kana.append("\x81\x40");
        // A word ending at 119 leaves one cell, which the separator fills; it is dropped and the
        // total is 119.
        if (++pos == cells) {
          total = pos - 1;
          ++onSeparator;
          break;
        }
      }
      SeedRandom(seed);
      GenerateRomajiText(2, best);
      const PracticeSessionState& s = PracticeSession;
      ASSERT_EQ(s.totalChars, total) << "seed " << seed << ", best " << best;
      for (int n = 0; n < total; ++n) {
        const char* cell = &s.kanaText[n / 40][2 * (n % 40)];
        const bool separator = kana.compare(2 * n, 2, "\x81\x40") == 0;
        // The word text stores a separator as two half-width spaces, where the random text has the
        // full-width one, so the model's cell is translated before comparing.
        EXPECT_EQ(std::string(cell, 2), separator ? std::string("  ") : kana.substr(2 * n, 2))
            << "seed " << seed << " cell " << n;
        if (separator) {
          EXPECT_EQ(s.unitSequence[n], 0) << "seed " << seed << " cell " << n;
        } else {
          EXPECT_EQ(std::string(KanaRomajiTable()[s.unitSequence[n]].kana), kana.substr(2 * n, 2))
              << "seed " << seed << " cell " << n;
        }
      }
    }
  }
  // Without these three checks the test could pass with an ending that no seed had reached.
  EXPECT_GT(cut, 0);
  EXPECT_GT(onSeparator, 0);
  EXPECT_GT(exact, 0);
}
