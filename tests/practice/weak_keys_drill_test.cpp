// The weak-keys drill: the random drill's screen and keys, letters weighted by the key
// statistics, its best kept with them and never in the record file or the speed log.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "practice/practice_fixture.h"
#include "progress/key_statistics.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "progress/run_history.h"
#include "progress/weak_keys.h"

namespace {

// Each test goes through the menus by key, as a user would, moves the clock by hand, and checks
// the drawn text and the global state left behind.
class WeakKeysDrillTest : public PracticeTest {
 protected:
  // Main menu 7, then its second entry.
  void FromMainMenu() {
    // The screen is set directly, so this starts from any state, even in the middle of a run; what
    // the second key opens depends on the key statistics at that moment.
    ScreenId = 1;
    ScreenMode = 1;
    RepaintScreen(dc);
    Key('7');
    Key('2');
  }
  void TypeAll() {
    // Key moves line and column on, so both are read again for each character. At 150 ms a key a
    // run past 60 s ends at the limit, a shorter text at its last character, so the loop ends
    // either way.
    while (ScreenMode == 3) {
      const PracticeSessionState& s = PracticeSession;
      Key(s.practiceText[s.line][s.column]);
      clock.Advance(150);
    }
  }
};

TEST_F(WeakKeysDrillTest, WithoutStatisticsItSaysSoAndOffersTheAllRowDrill) {
  FromMainMenu();
  EXPECT_EQ(ScreenId, NoWeakKeysScreen);
  EXPECT_EQ(ScreenMode, 2);
  const std::string drawn = dc.Text();
  for (const char* text :
       {"  Weak Keys Practice  ",
        "No key statistics yet: the weak-keys drill weighs the keys you have typed.",
        "Press Enter key for the All Row random drill instead",
        "Press ESC key to go back to Menu"}) {
    EXPECT_NE(drawn.find(text), std::string::npos) << text;
  }
  Key('a');
  EXPECT_EQ(ScreenId, NoWeakKeysScreen) << "other keys do nothing";
  Key(13);
  EXPECT_EQ(ScreenId, 508);
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_STREQ(PracticeSession.drillTitle, "All Row");
  EXPECT_EQ(PracticeSession.bestSpeed, &PracticeRecords.RandomRecords[7].BestSpeed);
  // Stopped and left, it leads back to where it was offered, not to the random submenu;
  // the same drill chosen from that submenu leads back there.
  Key(PracticeSession.practiceText[0][0]);
  clock.Advance(1500);
  Key(27);
  Key(27);
  EXPECT_EQ(ScreenId, 25);
  EXPECT_EQ(CurrentMenu, KeyStatisticsMenu);
  Choose(22, '8');
  Key(27);
  Key(27);
  EXPECT_EQ(ScreenId, 22);

  ResetKeyStatistics();  // still nothing to weigh
  FromMainMenu();
  ASSERT_EQ(ScreenId, NoWeakKeysScreen);
  Key(27);
  EXPECT_EQ(ScreenId, 25);
  EXPECT_EQ(ScreenMode, 2);
  EXPECT_EQ(CurrentMenu, KeyStatisticsMenu);
}

TEST_F(WeakKeysDrillTest, ItsLettersLeanTowardsTheMissedKeysAndItsBestStaysOutOfTheRecords) {
  KeyStatistics.keys['Q' - StatKeyFirst] = {100, 60, 30000, 80};  // missed most of the time
  KeyStatistics.keys['A' - StatKeyFirst] = {100, 0, 15000, 90};   // clean and quick
  FromMainMenu();
  ASSERT_EQ(ScreenId, WeakKeysDrill);
  ASSERT_EQ(ScreenMode, 3);
  EXPECT_NE(dc.Text().find("Random Practice (Weak Keys)"), std::string::npos) << "its title";
  EXPECT_NE(dc.Text().find("Time Limit 60sec"), std::string::npos) << "the random drill's screen";
  std::map<char, int> seen;
  const PracticeSessionState& s = PracticeSession;
  for (int p = 0; p < s.totalChars; ++p) {
    const char c = s.practiceText[p / 40][p % 40];
    if (c == ' ') {
      EXPECT_EQ(p % 6, 5) << "groups of five";
      continue;
    }
    EXPECT_NE(std::string("ASDFGHJKLQWERTYUIOPZXCVBNM1234567890").find(c), std::string::npos) << c;
    ++seen[c];
  }
  EXPECT_GT(seen['Q'], seen['A']) << "Q weighs 20, A 2";
  EXPECT_GT(seen['Q'], s.totalChars / 10);

  const RecordStore before = PracticeRecords;
  TypeAll();
  ASSERT_EQ(ScreenMode, 4);
  EXPECT_EQ(s.result, FirstRecord);
  EXPECT_FALSE(std::filesystem::exists(SpeedLogName)) << "no line in the speed log";
  Key(27);  // ESC keeps the best and goes back to the submenu
  EXPECT_EQ(ScreenId, 25);
  EXPECT_EQ(ScreenMode, 2);
  EXPECT_GT(KeyStatistics.weakBestSpeed, 0);
  EXPECT_STREQ(KeyStatistics.weakBestDate, "97/05/23");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(PracticeRecords.RandomRecords[i].BestSpeed, before.RandomRecords[i].BestSpeed);
    EXPECT_EQ(PracticeRecords.RandomRecords[i].PracticeSeconds,
              before.RandomRecords[i].PracticeSeconds);
  }
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, before.PositionPracticeSeconds);
  EXPECT_EQ(MainMenu[6].selected, 1) << "the entries chosen last are marked";
  EXPECT_EQ(KeyStatisticsMenu[1].selected, 1);

  // The next run is measured against that best: the same pace is no new record.
  FromMainMenu();
  const double best = KeyStatistics.weakBestSpeed;
  clock.Advance(1000);
  TypeAll();
  EXPECT_EQ(s.result, NotImproved);
  Key(13);
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_DOUBLE_EQ(KeyStatistics.weakBestSpeed, best);
}

// The submenu's other screens, reached and used through the menus as the program has them.
TEST_F(WeakKeysDrillTest, TheSubmenuOpensTheKeyStatisticsAndTheProgressScreens) {
  const auto run = [](const char* drill) {
    // Both runs carry the same time, so only their place in the file tells which was practised
    // last.
    HistoryRun r;
    r.when = "2026-12-30T10:00:00+01:00";
    r.drill = drill;
    r.speed = 100;
    r.keys = 100;
    r.accuracy = 100;
    r.seconds = 60;
    return FormatHistoryLine(r);
  };
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the progress screen reads it.
  std::ofstream(HistoryFileName) << HistoryHeader << "\n"
                                 << run("Random Practice/Home Row")
                                 << run("English Word Practice/C Language");
  KeyStatistics.keys['F' - StatKeyFirst] = {40, 4, 8000, 30};
  ResetKeyStatisticsScreen();
  ResetProgressScreen();
  ScreenId = 1;
  ScreenMode = 1;
  RepaintScreen(dc);
  Key('7');
  dc.calls.clear();
  Key('1');
  EXPECT_EQ(ScreenId, 30);
  EXPECT_NE(dc.Text().find("Key Statistics"), std::string::npos);
  EXPECT_EQ(RowFrom(24, 8).substr(0, 17), "Error rate by key");
  dc.calls.clear();
  Key(' ');
  EXPECT_EQ(RowFrom(24, 8).substr(0, 12), "Speed by key") << "Space: the other view";
  Key(27);
  EXPECT_EQ(ScreenId, 25);

  dc.calls.clear();
  Key('3');
  EXPECT_EQ(ScreenId, 32);
  EXPECT_EQ(RowFrom(24, 8, ColorGreen), "English Word Practice/C Language  (1 of 2)")
      << "the history read when the screen opens; the drill practised last first";
  dc.calls.clear();
  Key('2');
  EXPECT_EQ(RowFrom(24, 8, ColorGreen), "Random Practice/Home Row  (2 of 2)");
  dc.calls.clear();
  // From the second of two drills a step of 1 comes round to the first.
  DispatchStep(window, dc, 1);
  EXPECT_EQ(RowFrom(24, 8, ColorGreen), "English Word Practice/C Language  (1 of 2)");
  Key(27);
  EXPECT_EQ(ScreenId, 25);
  // The chosen view and drill outlive a screen, so they are put back for the tests that follow.
  ResetKeyStatisticsScreen();
  ResetProgressScreen();
}

}  // namespace

// Taken after a word drill, its next text after Enter is still of its own letters.
TEST_F(WeakKeysDrillTest, AfterAWordDrillEnterGivesAnotherTextOfItsLetters) {
  KeyStatistics.keys['Q' - StatKeyFirst] = {100, 60, 30000, 80};
  Choose(23, '1');
  Key(27);
  Key(27);
  FromMainMenu();
  ASSERT_EQ(ScreenId, WeakKeysDrill);
  Key(27);  // the run stopped before it began
  Key(13);  // another
  ASSERT_EQ(ScreenMode, 3);
  const PracticeSessionState& s = PracticeSession;
  for (int p = 0; p < s.totalChars; ++p) {
    const char c = s.practiceText[p / 40][p % 40];
    EXPECT_EQ(c == ' ', p % 6 == 5) << "groups of five letters, not words, at " << p;
  }
}
