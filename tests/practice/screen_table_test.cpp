/*
 * Drives whole drills through the screen table with simulated keys and a fake clock, then checks
 * what was drawn and which global state changed. One test walks program drills from submenu to
 * title and back by ESC. The other two install a copy of the table extended with a drill family
 * defined here, so a row alone has to carry the menu, start, drawing, keys, history name and way
 * back. Session, records and screen id are globals shared with the code under test.
 */
#include "practice/screen_table.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "practice/practice_session.h"
#include "practice/typing_practice.h"
#include "practice_fixture.h"
#include "progress/key_statistics.h"
#include "progress/run_history.h"

namespace {

class ScreenTableTest : public PracticeTest {
 protected:
  // Types the text from where the run stands to its end, the clock moving 200 ms a key.
  void TypeToTheEnd() {
    // The cap of 400 ends the loop even if the mode never changes; the callers' check for
    // DrillStopped then fails instead of the test hanging.
    for (int n = 0; n < 400 && ScreenMode == DrillRunning; ++n) {
      const PracticeSessionState& s = PracticeSession;
      Key(s.practiceText[s.line][s.column]);
      clock.Advance(200);
    }
  }
  // A history file that does not exist reads as an empty string.
  std::string History() const {
    std::ifstream in(HistoryFileName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace

TEST_F(ScreenTableTest, EachDrillIsDrawnUnderItsFamilysTitle) {
  RecordKeystroke('F', 'F', 0, false);  // a key struck: the weak-keys drill has weights
  const struct {
    int submenu;
    char digit;
    const char* header;  // UTF-8; a full-width space is drawn blank, as a space
  } cases[] = {
      {21, '1', "●● Position Practice (Home Row) ●●"},
      {21, '8', "●● Position Practice (All Row) ●●"},
      {22, '1', "●● Random Practice (Home Row) ●●"},
      {22, '8', "●● Random Practice (All Row) ●●"},
      {23, '1', "●●●  Basic English Word ●●●"},
      {23, '7', "●●●  8086 Assembler ●●●"},
      {24, '2', "●●●  Japanese Romaji Word ●●●"},
      {25, '2', "●● Random Practice (Weak Keys) ●●"},
  };
  for (const auto& c : cases) {
    Choose(c.submenu, c.digit);
    ASSERT_EQ(ScreenMode, DrillRunning) << c.header;
    dc.calls.clear();
    RepaintScreen(dc);
    EXPECT_EQ(HeaderLine(dc), c.header);
    // The first ESC stops the running drill, the second leaves it.
    Key(27);
    Key(27);
    EXPECT_EQ(ScreenId, c.submenu) << "ESC leads back to the submenu: " << c.header;
  }
}

// A drill family of its own, registered by this test alone: two drills of random letters
// from keys of their own, on a submenu reached from an eighth entry of the main menu.
namespace {

// Room for seven copied entries, the added one and the null label that ends the menu.
MenuItem OwnMainMenu[9];
MenuItem OwnMenu[] = {
    {32, 160, "Letter F", 801, 0},
    {64, 160, "Letters J K", 802, 0},
    {96, 160, "Return to Menu", ReturnTargets + MainMenuScreen, 0},
    {0, 0, nullptr, 0, 0},
};
const TextItem* OwnMenuHeader() {
  static const TextItem list[] = {{1, 0, "Own Practice"}, {0, 0, nullptr}};
  return list;
}
// This array and the four below share one index: 0 for screen 801, 1 for 802.
const char* const OwnKeys[] = {"F", "JK"};
double OwnBest[2];
char OwnDates[2][9];
int OwnSeconds[2];
int OwnRuns[2];

void StartOwnDrill(WindowServices&, DeviceContext&, const MenuItem* from, int id) {
  PracticeSessionState& s = PracticeSession;
  // For 802 this gives 1, hence the keys "JK" and the title "Letters J K" from the second menu
  // entry.
  const int i = DrillEntry(id);
  s.category = i + 1;
  s.keySet = OwnKeys[i];
  // The session is shared by all drills, so a word list set by an earlier one would otherwise
  // stay.
  s.wordList = nullptr;
  // The session gets pointers, so results of a run land in these arrays, where the tests read
  // them.
  s.bestSpeed = &OwnBest[i];
  s.recordDate = OwnDates[i];
  s.practiceTime = &OwnSeconds[i];
  s.practiceCount = &OwnRuns[i];
  GenerateRandomText(s.keySet, *s.bestSpeed);
  ResetSession();
  s.drillTitle = from[i].label;
}

void DrawOwnDrill(DeviceContext& dc) {
  DrawTypingScreen(dc, "== Own Practice (%s) ==");
}

std::vector<ScreenRow> WithOwnFamily() {
  std::vector<ScreenRow> rows = ProgramScreens();
  int n = 0;
  // Stops at the null label, leaving n as the entry count; the new entry takes that slot and a new
  // end follows it.
  for (; MainMenu[n].label != nullptr; ++n)
    OwnMainMenu[n] = MainMenu[n];
  OwnMainMenu[n] = {272, 160, "Own Practice", 26, 0};
  OwnMainMenu[n + 1] = {0, 0, nullptr, 0, 0};
  for (ScreenRow& r : rows) {
    if (r.first == MainMenuScreen) r.menu = OwnMainMenu;
  }
  rows.push_back({.first = 26,
                  .last = 26,
                  .menu = OwnMenu,
                  .header = OwnMenuHeader,
                  .escapeTo = MainMenuScreen});
  // Keep this row last: the test without a history name changes it through rows.back().
  rows.push_back({.first = 801,
                  .last = 802,
                  .mode = DrillRunning,
                  .start = StartOwnDrill,
                  .draw = DrawOwnDrill,
                  .key = TypingDrillKey,
                  .historyName = "Own Practice",
                  .escapeTo = 26});
  return rows;
}

}  // namespace

TEST_F(ScreenTableTest, AFamilyOfItsOwnRunsFromItsMenuEntryToItsHistoryLine) {
  InstallScreens(WithOwnFamily());
  RepaintScreen(dc);
  Key('x');
  ASSERT_EQ(ScreenId, MainMenuScreen);
  dc.calls.clear();
  Key('8');
  ASSERT_EQ(ScreenId, 26);
  EXPECT_EQ(CurrentMenu, OwnMenu);
  EXPECT_EQ(HeaderLine(dc), "Own Practice");
  dc.calls.clear();
  Key('2');
  ASSERT_EQ(ScreenId, 802);
  EXPECT_EQ(ScreenMode, DrillRunning);
  EXPECT_EQ(HeaderLine(dc), "== Own Practice (Letters J K) ==");
  EXPECT_EQ(std::string(PracticeSession.keySet), "JK");

  // F is outside the set "JK", so it is wrong whatever letter the random text starts with.
  Key('F');  // not one of its keys
  EXPECT_EQ(PracticeSession.errorCount, 1);
  TypeToTheEnd();
  ASSERT_EQ(ScreenMode, DrillStopped);
  EXPECT_EQ(PracticeSession.result, FirstRecord);
  EXPECT_EQ(OwnRuns[1], 1);
  EXPECT_GT(OwnSeconds[1], 0);
  EXPECT_EQ(OwnRuns[0], 0);
  EXPECT_GT(KeyStatistics.keys['J' - StatKeyFirst].strokes, 0u) << "its keys are counted";

  // Flush before reading, since History() sees only what is in the file.
  ASSERT_TRUE(FlushRunHistory());
  const std::string history = History();
  // The drill field joins the row's historyName and the drill title with a slash; the tabs make
  // the match cover the whole field.
  EXPECT_NE(history.find("\tOwn Practice/Letters J K\t"), std::string::npos) << history;
  EXPECT_NE(history.find("\t1\t"), std::string::npos) << "its one error: " << history;

  Key(27);
  EXPECT_EQ(ScreenId, 26) << "ESC leads back to its own submenu";
  EXPECT_EQ(OwnBest[1], PracticeSession.currentSpeed) << "the best is kept on leaving";
  Key('9');  // not an entry of its menu
  EXPECT_EQ(ScreenId, 26);
  Key(27);
  EXPECT_EQ(ScreenId, MainMenuScreen);
}

// A drill whose row names no history keeps none, and is otherwise a drill like the others.
TEST_F(ScreenTableTest, AFamilyWithoutAHistoryNameKeepsNoHistory) {
  std::vector<ScreenRow> rows = WithOwnFamily();
  rows.back().historyName = nullptr;
  InstallScreens(rows);
  // Starts on the submenu directly, skipping the main menu.
  ScreenId = 26;
  ScreenMode = ScreenShowing;
  RepaintScreen(dc);
  Key('1');
  ASSERT_EQ(ScreenId, 801);
  TypeToTheEnd();
  ASSERT_EQ(ScreenMode, DrillStopped);
  EXPECT_EQ(OwnRuns[0], 1);
  ASSERT_TRUE(FlushRunHistory());
  EXPECT_EQ(History().find("Own Practice"), std::string::npos) << History();
}
