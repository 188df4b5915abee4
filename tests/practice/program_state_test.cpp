/*
 * Checks the two steps that bring the program's global state to a known point. The first test
 * dirties state in many modules, calls ResetProgramState once and looks at each of them again; the
 * second puts a key file in place and lets StartProgram load it over freshly reset state. Both run
 * in a temporary directory, so files found there come from the test itself.
 */
#include "practice/program_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "keyguide/keyboard_guide.h"
#include "platform/random.h"
#include "practice/practice_session.h"
#include "practice/screen_table.h"
#include "progress/key_file.h"
#include "progress/key_statistics.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "progress/run_history.h"
#include "records/practice_logs.h"
#include "records/record_file.h"
#include "records/record_store.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

// What a session leaves behind is gone after the one reset, whichever module holds it.
TEST(ProgramState, OneResetPutsEveryModuleBackAndReadsNoFile) {
  InTempDir dir;
  ScreenId = 501;
  ScreenMode = 3;
  CurrentMenu = nullptr;
  PracticeSession.typedCount = 12;
  CheckpointDue = true;
  PracticeRecords.RandomRecords[0].BestSpeed = 99;
  RecordKeystroke('D', 'F', 0);
  Progress.drills = {"Random Practice/Home Row"};
  Progress.error = "it was a folder";
  HistoryRun run;
  run.when = "2026-12-30T10:00:00+01:00";
  run.drill = "Random Practice/Home Row";
  // The run is only queued; if the reset left it there, the flush below would write the history
  // file.
  QueueHistoryRun(run);
  ClientRect = {0, 0, 10, 10};
  InstallScreens({});
  MainMenu[2].selected = 1;
  CombineKeyBytes(0x82);  // the lead byte of a double-byte key, its second byte to come
  SpeedLogStatus = false;
  KeyStatisticsView = SpeedView;
  KeyStatisticsClearAsked = true;
  DrillLeadsBackTo = 25;
  // The table is blanked so that the position of F found later proves that the reset has built it
  // again.
  for (KeyPos& p : KeyPositionTable)
    p = {};

  ResetProgramState();
  EXPECT_EQ(ScreenId, 0);
  EXPECT_EQ(PracticeSession.typedCount, 0);
  EXPECT_FALSE(CheckpointWanted());
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 0.0);
  EXPECT_EQ(KeyStatistics.keys['D' - StatKeyFirst].strokes, 0u);
  EXPECT_TRUE(Progress.drills.empty());
  EXPECT_TRUE(Progress.error.empty());
  EXPECT_TRUE(FlushRunHistory());
  EXPECT_FALSE(std::filesystem::exists(HistoryFileName)) << "nothing was left to write";
  EXPECT_EQ(InstalledScreens().size(), ProgramScreens().size()) << "the screens reach the drills";
  EXPECT_EQ(MainMenu[2].selected, 0) << "no entry marked";
  // Were the lead byte still held, 'A' would be taken as its second byte and not come back as
  // itself.
  EXPECT_EQ(CombineKeyBytes('A'), 'A') << "no half of a key waiting";
  EXPECT_TRUE(SpeedLogStatus);
  EXPECT_EQ(KeyStatisticsView, ErrorView);
  EXPECT_FALSE(KeyStatisticsClearAsked) << "no question left standing";
  EXPECT_EQ(DrillLeadsBackTo, 0);
  // F is the fourth key of its row: A, S, D, F.
  EXPECT_EQ(KeyPosition('F').row, 3) << "the key positions are built";
  EXPECT_EQ(KeyPosition('F').column, 4);
  EXPECT_FALSE(std::filesystem::exists(RecordFileName));
  EXPECT_FALSE(std::filesystem::exists(KeyFileName));
}

TEST(ProgramState, TheStartReadsTheFilesAndSeedsTheGeneratorFromItsTime) {
  InTempDir dir;
  FakeClock clock;
  clock.now.seconds = 0x12345 + (0x7FFF + 1) * 3;
  // Key 68 is 'D', whose 10 strokes are looked up after the start.
  WriteFile(KeyFileName, "ranuvelo-keys 1\nkey 68 10 2 0 0\n");
  // The reset comes before the start, so the strokes found afterwards can only come from the file.
  ResetProgramState();
  StartProgram();
  EXPECT_EQ(PracticeRecords.StartTimestamp, clock.now.seconds);
  EXPECT_EQ(KeyStatistics.keys['D' - StatKeyFirst].strokes, 10u);
  // This must be the first number drawn after the start: seeding again with the same seconds then
  // has to give the same one.
  const int first = NextRandom();
  SeedRandomFromTime(clock.now.seconds);
  EXPECT_EQ(NextRandom(), first);
  // There is no fixture to tidy up here, and the globals would otherwise carry over into later
  // tests.
  ResetProgramState();
}
