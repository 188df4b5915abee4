/*
 * Brings the whole program to its starting state in two steps, first ResetProgramState and then
 * StartProgram, since a reset after the load would clear the records just read.
 */
#include "practice/program_state.h"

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
#include "textscreen/text_screen.h"

void ResetProgramState() {
  ResetTextScreen();
  ResetKeyNormalisation();
  ResetMenus();
  ResetScreenState();
  ResetPractice();
  ResetLogs();
  ResetRecords();
  ResetKeyStatistics();
  ResetKeyStatisticsScreen();
  ResetProgressScreen();
  ResetRunHistory();
  BuildKeyPositions();
  InstallProgramScreens();
}

void StartProgram() {
  LoadRecords();
  // The seed is the start time held in the records, so LoadRecords has to come before it.
  SeedRandomFromTime(PracticeRecords.StartTimestamp);
  LoadKeyStatistics();
}
