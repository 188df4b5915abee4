/*
 * Drives the screen state machine from the title through menus, drills and statistics screens,
 * feeding it keys and checking where it lands. The state lives in globals: ScreenId, ScreenMode,
 * CurrentMenu and the installed screen table, which is why the fixture resets them around a test.
 * The table under test is the program's own, but its calls into drills and the larger screens are
 * swapped for functions that append to a shared log. Tests then read three records: the globals,
 * the log, and the drawing calls or pixels. Order matters in the log, since entering a screen has
 * to call its start before its draw.
 */
#include "screens/screen_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/raster_dc.h"
#include "platform/shift_jis.h"
#include "practice/position_practice.h"
#include "practice/romaji_practice.h"
#include "practice/screen_table.h"
#include "practice/typing_practice.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "records/record_screen.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "support/fake_window.h"
#include "support/raster_fixture.h"
#include "support/recording_dc.h"
#include "support/text_rows.h"
#include "textscreen/text_screen.h"

namespace {

// What the screen flow handed to the modules above it.
struct HookLog {
  // Kept in call order, so a test can check that a start came before the draw that followed it.
  std::vector<std::string> events;
  // The menu the choice was made from, compared by address with tables such as RandomMenu.
  const MenuItem* startMenu = nullptr;
  int startId = 0;
  std::vector<int> keys;
};
// The table holds plain function pointers with no room for a context argument, so the fakes can
// only report through a global. SetUp empties it.
HookLog Log;

// Changes no screen state, so after a drill is chosen ScreenId still holds what the menu choice
// set.
void FakeStart(WindowServices&, DeviceContext&, const MenuItem* menu, int id) {
  Log.events.push_back("start " + std::to_string(id));
  Log.startMenu = menu;
  Log.startId = id;
}
void FakePositionKey(WindowServices&, DeviceContext&, int key) {
  Log.events.push_back("position key");
  Log.keys.push_back(key);
}
void FakeTypingKey(WindowServices&, DeviceContext&, int key) {
  Log.events.push_back("typing key");
  Log.keys.push_back(key);
}
void FakeRomajiKey(WindowServices&, DeviceContext&, int key) {
  Log.events.push_back("romaji key");
  Log.keys.push_back(key);
}
void FakeDrawPosition(DeviceContext&) {
  Log.events.push_back("draw position");
}
void FakeDrawRandom(DeviceContext&) {
  Log.events.push_back("draw random");
}
void FakeDrawWord(DeviceContext&) {
  Log.events.push_back("draw word");
}
void FakeDrawRomaji(DeviceContext&) {
  Log.events.push_back("draw romaji");
}
void FakeDrawRecord(DeviceContext&) {
  Log.events.push_back("draw record");
}
void FakeDrawStatistics(DeviceContext&) {
  Log.events.push_back("draw statistics");
}
void FakeStatisticsKey(WindowServices&, DeviceContext&, int key) {
  Log.events.push_back("statistics key");
  Log.keys.push_back(key);
}
void FakeOpenStatistics(WindowServices&, DeviceContext&, const MenuItem*, int) {
  Log.events.push_back("open statistics");
}
void FakeOpenProgress(WindowServices&, DeviceContext&, const MenuItem*, int) {
  Log.events.push_back("open progress");
}
void FakeDrawProgress(DeviceContext&) {
  Log.events.push_back("draw progress");
}
void FakeProgressKey(WindowServices&, DeviceContext&, int key) {
  Log.events.push_back("progress key");
  Log.keys.push_back(key);
}
void FakeProgressStep(WindowServices&, DeviceContext&, int step) {
  Log.events.push_back("progress step " + std::to_string(step));
}

// The program's own table, each function of the drills and screens above the menus
// replaced by one that logs what it was handed; without draws, those screens show empty.
std::vector<ScreenRow> LoggingScreens(bool draws = true) {
  // Works on a copy of the program's table and finds functions by address rather than by row. The
  // wiring stays under test: a row pointing at the wrong drill's function would log the wrong
  // name.
  std::vector<ScreenRow> rows = ProgramScreens();
  for (ScreenRow& r : rows) {
    // Start functions are replaced by screen or by mode, not by address, so these rows get a
    // logging start whatever the program put there.
    if (r.first == KeyStatisticsScreen) r.start = FakeOpenStatistics;
    if (r.first == ProgressScreen) r.start = FakeOpenProgress;
    if (r.mode == DrillRunning) r.start = FakeStart;
    if (r.key == PositionDrillKey) r.key = FakePositionKey;
    if (r.key == TypingDrillKey) r.key = FakeTypingKey;
    if (r.key == RomajiDrillKey) r.key = FakeRomajiKey;
    if (r.key == KeyStatisticsKey) r.key = FakeStatisticsKey;
    if (r.key == ProgressKey) r.key = FakeProgressKey;
    if (r.step == ProgressStep) r.step = FakeProgressStep;
    if (r.draw == DrawPositionDrill) r.draw = FakeDrawPosition;
    if (r.draw == DrawRandomDrill) r.draw = FakeDrawRandom;
    if (r.draw == DrawWordDrill) r.draw = FakeDrawWord;
    if (r.draw == DrawRomajiScreen) r.draw = FakeDrawRomaji;
    if (r.draw == DrawRecordScreen) r.draw = FakeDrawRecord;
    if (r.draw == DrawKeyStatisticsScreen) r.draw = FakeDrawStatistics;
    if (r.draw == DrawProgressScreen) r.draw = FakeDrawProgress;
    // Runs last so that it also removes the logging draws set above. Those paint nothing, whereas
    // a row with no draw gets a white fill, which the pixel check in EveryScreenDrawsAtAnySize
    // looks for.
    if (!draws && r.first != TitleScreen && r.first != NoWeakKeysScreen) r.draw = nullptr;
  }
  return rows;
}

}  // namespace

namespace {

// Gives a test a freshly painted title screen, with a fake window that collects quit codes and a
// device context that records drawing calls.
class ScreenFlowTest : public ::testing::Test {
 protected:
  // Also called inside loops to start the next case from the title. It leaves window.quitCodes and
  // dc.calls as they are, so those build up over a whole test unless cleared by hand.
  void SetUp() override {
    ResetScreenState();
    ResetMenus();
    ResetKeyNormalisation();
    ResetTextScreen();
    ClientRect = {0, 0, 642, 402};
    InstallScreens(LoggingScreens());
    Log = {};
    RepaintScreen(dc);  // the first paint shows the title screen
  }
  // The installed table outlives the fixture, so the program's own has to go back before another
  // test runs.
  void TearDown() override {
    InstallProgramScreens();
    ResetMenus();
  }

  // Types the keys, repainting as the view's paint handler would.
  void Type(const std::string& keys) {
    // The unsigned type keeps bytes above 0x7F positive: "\x82" arrives as 130, not as a negative
    // key where char is signed.
    for (unsigned char k : keys)
      DispatchKey(window, dc, k);
  }
  // A running total, so it means something only as a difference: equal counts before and after a
  // key show that nothing was drawn.
  size_t Draws() const { return dc.calls.size(); }

  FakeWindow window;
  RecordingDc dc;
};

}  // namespace

// One row is one key press from a known state. For {"x7", '2', 509, 3}, "x" leaves the title for
// the main menu, "7" opens submenu 25, and the tested '2' must give screen 509 in mode 3. The key
// '5' on the main menu is missing because it quits, which the next test covers.
TEST_F(ScreenFlowTest, TheStateTable) {
  const struct {
    const char* from;  // keys typed from the title screen to reach the state
    int key;
    int id, mode;
  } cases[] = {
      {"", 'x', 1, 1},
      {"x", '1', 21, 2},
      {"x", '2', 22, 2},
      {"x", '3', 23, 2},
      {"x", '4', 29, 2},
      {"x", 27, 1, 1},
      {"x", '0', 1, 1},
      {"x", '6', 24, 2},
      {"x", '9', 1, 1},
      {"x", '8', 1, 1},
      {"x6", '2', 702, 3},
      {"x6", '3', 1, 2},
      {"x6", 27, 1, 2},
      {"x6", '4', 24, 2},
      {"x1", '1', 401, 3},
      {"x1", '8', 408, 3},
      {"x2", '1', 501, 3},
      {"x2", '8', 508, 3},
      {"x3", '7', 607, 3},
      {"x1", '9', 1, 2},
      {"x2", 27, 1, 2},
      {"x3", '8', 1, 2},
      {"x3", 27, 1, 2},
      {"x3", '9', 23, 2},
      {"x1", 'a', 21, 2},
      {"x4", 27, 1, 1},
      {"x4", '1', 29, 2},
      {"x1", 13, 21, 2},
      {"x2", ' ', 22, 2},
      {"x6", '2', 702, 3},
      {"x6", '3', 1, 2},
      {"x6", 27, 1, 2},
      {"x6", '4', 24, 2},
      // Beyond the first six entries: the key statistics' submenu and its screens.
      {"x", '7', 25, 2},
      {"x7", 27, 1, 2},
      {"x7", '4', 1, 2},
      {"x7", '5', 25, 2},
      {"x7", '3', 32, 2},
      {"x73", 27, 25, 2},
      {"x73", '2', 32, 2},
      {"x73", 13, 32, 2},
      {"x7", '1', 30, 2},
      {"x7", '2', 509, 3},
      {"x71", 27, 25, 2},
      {"x71", ' ', 30, 2},
      {"x71", '1', 30, 2},
      {"x71", 13, 30, 2},
  };
  for (const auto& c : cases) {
    // Without a fresh start, a case would type its keys from wherever the previous case ended.
    SetUp();
    Type(c.from);
    DispatchKey(window, dc, c.key);
    EXPECT_EQ(ScreenId, c.id) << "after \"" << c.from << "\" and " << c.key;
    EXPECT_EQ(ScreenMode, c.mode) << "after \"" << c.from << "\" and " << c.key;
    // Quit codes are not cleared between cases, so one unexpected quit also fails the cases after
    // it.
    EXPECT_TRUE(window.quitCodes.empty());
  }
}

TEST_F(ScreenFlowTest, ExitEndsTheRunAtOnceWithoutARedraw) {
  Type("x");
  // Counted after "x" has painted the main menu, so that only drawing caused by "5" would show.
  const size_t before = Draws();
  Type("5");
  EXPECT_EQ(window.quitCodes, std::vector<int>{0});
  EXPECT_EQ(Draws(), before);
  EXPECT_EQ(CurrentMenu, nullptr);
}

TEST_F(ScreenFlowTest, ChoosingADrillStartsItWithItsMenu) {
  Type("x2");
  Type("3");
  EXPECT_EQ(Log.startId, 503);
  EXPECT_EQ(Log.startMenu, RandomMenu);
  EXPECT_EQ(CurrentMenu, nullptr);
  ASSERT_GE(Log.events.size(), 2u);
  // The start comes just before the draw, so a drill can set up its state before it is first
  // painted.
  EXPECT_EQ(Log.events[Log.events.size() - 2], "start 503");
  EXPECT_EQ(Log.events.back(), "draw random");
}

TEST_F(ScreenFlowTest, InADrillDigitsGoToTheDrillNotToAMenu) {
  Type("x1");
  Type("4");
  // From here the log holds only what reaches the drill. ESC is among it: unlike on the statistics
  // screens, the flow passes it on, and ScreenId stays 404 because the fake does not act on it.
  Log.keys.clear();
  Type("1");
  Type("\x1b");
  EXPECT_EQ(ScreenId, 404);
  EXPECT_EQ(Log.keys, (std::vector<int>{'1', 27}));

  SetUp();
  Type("x3");
  Type("2a");
  EXPECT_EQ(ScreenId, 602);
  EXPECT_EQ(Log.keys, std::vector<int>{'a'});
  // The key is the last event, so the flow does not call the screen's draw after a key handled by
  // a drill.
  EXPECT_EQ(Log.events.back(), "typing key");
}

TEST_F(ScreenFlowTest, TheStatisticsScreenTakesItsKeysAndESCGoesBack) {
  Type("x71");
  EXPECT_EQ(Log.events.back(), "draw statistics");
  ASSERT_GE(Log.events.size(), 2u);
  EXPECT_EQ(Log.events[Log.events.size() - 2], "open statistics") << "entered: told first";
  // The count covers the whole log, so a second opening caused by the first paint would be caught.
  EXPECT_EQ(std::count(Log.events.begin(), Log.events.end(), "open statistics"), 1);
  EXPECT_EQ(CurrentMenu, nullptr);
  Log.keys.clear();
  Type(" 2");
  EXPECT_EQ(ScreenId, 30);
  EXPECT_EQ(Log.keys, (std::vector<int>{' ', '2'}));
  Type("\x1b");
  EXPECT_EQ(ScreenId, 25);
  EXPECT_EQ(CurrentMenu, KeyStatisticsMenu);
  EXPECT_EQ(Log.keys, (std::vector<int>{' ', '2'})) << "ESC is the screens' own";
}

TEST_F(ScreenFlowTest, TheProgressScreenIsReadWhenOpenedAndTakesDigitsAndArrows) {
  Type("x7");
  // Submenu 25 is already painted here, so a redraw caused by the arrow would raise the count.
  const size_t draws = Draws();
  DispatchStep(window, dc, 1);
  EXPECT_EQ(Draws(), draws) << "arrows choose nothing on a menu";
  EXPECT_TRUE(Log.events.empty());
  Type("3");
  EXPECT_EQ(Log.events, (std::vector<std::string>{"open progress", "draw progress"}));
  EXPECT_EQ(CurrentMenu, nullptr);
  Type("2");
  DispatchStep(window, dc, -1);
  EXPECT_EQ(ScreenId, 32);
  EXPECT_EQ(Log.keys, std::vector<int>{'2'});
  EXPECT_EQ(Log.events.back(), "progress step -1");
  RepaintScreen(dc);
  EXPECT_EQ(Log.events.back(), "draw progress");
  EXPECT_EQ(std::count(Log.events.begin(), Log.events.end(), "open progress"), 1)
      << "a repaint reads nothing";
  Type("\x1b");
  EXPECT_EQ(ScreenId, 25);
  EXPECT_EQ(CurrentMenu, KeyStatisticsMenu);
  EXPECT_EQ(Log.keys, std::vector<int>{'2'}) << "ESC is the screens' own";
}

// Without key statistics the weak-keys drill offers the All Row drill: its screen's texts
// where they stand, and Enter starting and drawing that drill.
TEST_F(ScreenFlowTest, TheScreenWithoutKeyStatisticsAndItsEnter) {
  // Set directly, since the logging start never leads to this screen.
  ScreenId = 31;
  ScreenMode = 3;
  // Set to the opposite of what is expected, so the check after the repaint proves that painting
  // this screen resets it.
  EnlargedLayout = 1;
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_EQ(EnlargedLayout, 0);
  const Colorref purple = ColorPurple, teal = ColorTeal;
  // The positions fit lines centred in 640 pixels at 8 pixels a character. The 74 characters of
  // the second text take 592, which leaves 24 on the left; the title's 22 take 176, which leaves
  // 232. A changed text needs a new position.
  EXPECT_EQ(TextRow(dc, 1, 232, &purple), "  Weak Keys Practice  ");
  EXPECT_EQ(TextRow(dc, 160, 24, &teal),
            "No key statistics yet: the weak-keys drill weighs the keys you have typed.");
  EXPECT_EQ(TextRow(dc, 192, 112, &teal), "Press Enter key for the All Row random drill instead");
  EXPECT_EQ(TextRow(dc, 208, 192, &teal), "Press ESC key to go back to Menu");
  // The screen has to put back black on white after its coloured lines.
  EXPECT_EQ(dc.TextColor(), ColorBlack);
  EXPECT_EQ(dc.BkColor(), ColorWhite);
  const DrawCall& first = dc.calls.front();
  EXPECT_TRUE(first.kind == DrawCall::Fill && first.color == ColorWhite) << "cleared first";
  Log = {};
  DispatchKey(window, dc, 13);
  EXPECT_EQ(ScreenId, 508);
  EXPECT_EQ(ScreenMode, 3);
  EXPECT_EQ(Log.events, (std::vector<std::string>{"start 508", "draw random"}));
  // ESC goes back to the submenu, in the menus' mode, not the drill's it came in.
  ScreenId = 31;
  ScreenMode = 3;
  DispatchKey(window, dc, 27);
  EXPECT_EQ(ScreenId, 25);
  EXPECT_EQ(ScreenMode, 2);
  EXPECT_EQ(CurrentMenu, KeyStatisticsMenu);
}

TEST_F(ScreenFlowTest, KeysOnTheRecordScreenChooseNothing) {
  Type("x4");
  EXPECT_EQ(Log.events.back(), "draw record");
  Type("2");
  EXPECT_EQ(ScreenId, 29);
  Type("\x1b");
  EXPECT_EQ(ScreenId, 1);
  EXPECT_EQ(CurrentMenu, MainMenu);
}

TEST_F(ScreenFlowTest, ALeadByteOnTheTitleWaitsForItsTrailByte) {
  // 0x82 is a Shift_JIS lead byte. It has to be held without counting as a key, or the title would
  // close on half a character.
  DispatchKey(window, dc, 0x82);
  EXPECT_EQ(ScreenId, 0);
  DispatchKey(window, dc, 0xA0);  // あ
  EXPECT_EQ(ScreenId, 1);
}

TEST_F(ScreenFlowTest, KeysThatNormaliseToNothingChangeNothing) {
  // Covers the title, the main menu and a submenu. The title is the strictest case, since あ does
  // leave it.
  for (const char* from : {"", "x", "x1"}) {
    SetUp();
    Type(from);
    const int id = ScreenId;
    const size_t draws = Draws();
    DispatchKey(window, dc, 0);
    DispatchKey(window, dc, 0x82);
    DispatchKey(window, dc, 0xAA);  // が
    EXPECT_EQ(ScreenId, id) << from;
    EXPECT_EQ(Draws(), draws) << from;
  }
}

TEST_F(ScreenFlowTest, FullWidthAndKanaDigitsChooseLikeDigits) {
  Type("x");
  DispatchKey(window, dc, 0x82);
  // Shift_JIS puts the full-width digits from 0x824F, so 0x8251 is the third of them, ２, and
  // chooses as a plain '2' does.
  DispatchKey(window, dc, 0x51);  // ２
  EXPECT_EQ(ScreenId, 22);
  DispatchKey(window, dc, 0xC7);  // ﾇ is on the "1" key
  EXPECT_EQ(ScreenId, 501);
}

TEST_F(ScreenFlowTest, AfterADrillItsSubmenuChoosesAgain) {
  Type("x2");
  Type("1");
  // The drill leaves for its submenu the way the drills do.
  ScreenId = 22;
  ScreenMode = 2;
  // CurrentMenu is null while a drill runs, and painting screen 22 is what sets it to RandomMenu
  // again. Without this repaint the "2" below would have no menu to choose from.
  RepaintScreen(dc);
  EXPECT_EQ(CurrentMenu, RandomMenu);
  Type("2");
  EXPECT_EQ(ScreenId, 502);
}

TEST_F(ScreenFlowTest, MarksFollowTheChoices) {
  Type("x2");
  Type("\x1b");
  // Entries count from 0, so key '2' marks MainMenu[1] and key '4' marks MainMenu[3]. The later
  // choice must also clear the earlier mark.
  EXPECT_EQ(MainMenu[1].selected, 1);
  Type("4");
  Type("\x1b");
  EXPECT_EQ(MainMenu[1].selected, 0);
  EXPECT_EQ(MainMenu[3].selected, 1);
}

TEST_F(ScreenFlowTest, ScreensWithoutAModuleShowEmpty) {
  std::vector<ScreenRow> rows = LoggingScreens();
  for (ScreenRow& r : rows) {
    // Only the functions go; the rows stay, so the ids are still known and the menus still lead to
    // them.
    if (r.mode == DrillRunning) r.start = nullptr, r.draw = nullptr, r.key = nullptr;
  }
  InstallScreens(rows);
  Type("x1");
  dc.calls.clear();
  Type("1");
  EXPECT_EQ(ScreenId, 401);
  // A known row without a draw gets exactly one white fill, so nothing of the menu before it stays
  // visible.
  ASSERT_EQ(dc.calls.size(), 1u);
  EXPECT_EQ(dc.calls[0].kind, DrawCall::Fill);
  EXPECT_EQ(dc.calls[0].color, ColorWhite);
  Type("\x1b");  // dropped: nothing to hand it to
  EXPECT_EQ(ScreenId, 401);
}

TEST_F(ScreenFlowTest, AnUnknownScreenDrawsNothing) {
  // No row covers 77. Unlike a row without a draw, an unknown id does not even clear the window.
  ScreenId = 77;
  dc.calls.clear();
  RepaintScreen(dc);
  EXPECT_TRUE(dc.calls.empty());
}

// Paints into real bitmaps, down to a single pixel, where layout arithmetic is most likely to go
// out of range. The white corner shows that the background was filled at that size.
TEST(ScreenRepaint, EveryScreenDrawsAtAnySize) {
  for (auto [w, h] :
       {std::pair{1, 1}, std::pair{2, 2}, std::pair{3840, 2160}, std::pair{642, 802}}) {
    Bitmap b(w, h);
    InstallScreens(LoggingScreens(false));
    for (int id : {0, 1, 21, 22, 23, 24, 25, 29, 30, 31, 401, 508, 607, 702}) {
      ResetTextScreen();
      ClientRect = {0, 0, w, h};
      ScreenId = id;
      RasterDc dc = b.Dc(&PinnedGlyphs());
      RepaintScreen(dc);
      EXPECT_EQ(b.At(0, 0), 0xFFFFFFu) << id << " at " << w << "x" << h;
    }
  }
  // A plain TEST has no fixture to tidy up, so the shared state and the program's table are
  // restored here.
  ResetScreenState();
  ResetMenus();
  ResetTextScreen();
  InstallProgramScreens();
}

TEST_F(ScreenFlowTest, EachMenuDrawsWithItsOwnHeader) {
  const struct {
    int id;
    const char* header;  // UTF-8
  } cases[] = {
      {1, "●●●  Ranuvelo  ●●●"},
      {21, "●●●  Position Practice  ●●●"},
      {22, "●●●  Random Practice  ●●●"},
      {23, "●●●  English Word Practice  ●●●"},
      {24, "●●●  Japanese Romaji Practice  ●●●"},
      {25, "●●●  Key Statistics  ●●●"},
  };
  for (const auto& c : cases) {
    // The id alone selects the menu to paint; no keys are typed and the mode is not touched.
    ScreenId = c.id;
    dc.calls.clear();
    RepaintScreen(dc);
    EXPECT_EQ(HeaderLine(dc), c.header) << c.id;
  }
}

TEST_F(ScreenFlowTest, WhatTheTitleTakesAndWhereReturnLeads) {
  Type("\x82");  // half of a double-byte character: no key yet
  EXPECT_EQ(ScreenId, 0);
  Type("\x60");  // Ａ completes it
  EXPECT_EQ(ScreenId, 1);
  EXPECT_EQ(ScreenMode, 1);
  // Returns to the title in mid-test while keeping the installed table and the recorded calls.
  ResetScreenState();
  Type("\x01");  // Ctrl+A is a key as well
  EXPECT_EQ(ScreenId, 1);
  Type("2");
  EXPECT_EQ(ScreenId, 22);
  EXPECT_EQ(ScreenMode, 2);
  Type("9");  // Return to Menu
  EXPECT_EQ(ScreenId, 1);
  // The main menu can therefore be showing in mode 1, reached from the title, or in mode 2,
  // reached from a submenu. Code that needs to recognise it has to go by ScreenId or CurrentMenu,
  // not by the mode.
  EXPECT_EQ(ScreenMode, 2) << "Return to Menu leaves the mode as it was";
  EXPECT_EQ(CurrentMenu, MainMenu);
  ResetScreenState();
  EXPECT_EQ(ScreenId, 0);
  EXPECT_EQ(ScreenMode, 0);
  EXPECT_EQ(CurrentMenu, nullptr);
}

// The ids sit on both sides of the drill ranges, such as 408 and 409 or 702 and 703. Screen 31
// must not count as a drill even though it can be showing in mode 3, and ids without a row must
// give false.
TEST(ScreenTable, TheDrillsAreTheRowsEnteredRunning) {
  InstallProgramScreens();
  const struct {
    int id;
    bool drill;
  } cases[] = {{0, false},  {1, false},   {21, false},  {25, false},  {29, false},
               {30, false}, {31, false},  {32, false},  {77, false},  {401, true},
               {408, true}, {409, false}, {508, true},  {509, true},  {607, true},
               {701, true}, {702, true},  {703, false}, {9999, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsDrillScreen(c.id), c.drill) << c.id;
}
