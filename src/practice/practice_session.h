#pragma once

#include "content/practice_content.h"
#include "platform/clock.h"
#include "platform/device_context.h"
#include "platform/window_services.h"
#include "textscreen/drawing.h"

struct MenuItem;

// The drill on screen: from the choice in a submenu, through its runs, to the return.

enum RunResult { NoResult = 0, FirstRecord = 1, NewRecord = 2, NotImproved = 3 };
enum KeyguideModes { KeyguideShown = 1, KeyguideHidden = 3 };

inline constexpr unsigned ClockTimerId = 1;
inline constexpr unsigned RomajiClockTimerId = 2;
inline constexpr unsigned ClockPeriodMs = 1000;
inline constexpr unsigned KeyguideFirstDelayMs = 3000;
inline constexpr unsigned KeyguideNextDelayMs = 2000;
inline constexpr double TimeLimitSeconds = 60.0;
inline constexpr int PositionRunKeys = 60;

struct PracticeSessionState {
  // Selection, constant while the drill is on screen.
  int category;
  const char* keySet;
  WordList wordList;
  double* bestSpeed;  // none for position practice
  char* recordDate;   // none for position practice
  int* practiceTime;
  int* practiceCount;
  const char* drillTitle;
  // Practice text.
  char practiceText[10][40];
  int lineCount;
  int totalChars;
  // Run state.
  int column;
  int line;
  int expectedKey;
  int typedCount;
  int errorCount;
  int kanaCount;
  int kanaPos;
  int wrongPending;
  double currentSpeed;
  double secondSpeed;
  double elapsed;
  // A finished position run's time as measured, before it is shown in whole seconds: what
  // the run history keeps.
  double measuredSeconds;
  double shownSeconds;
  int lastShownSecond;
  int started;
  int finished;
  ClockReading startStamp;
  ClockReading nowStamp;
  char endDate[9];
  char endTime[9];
  RunResult result;
  // Romaji practice.
  char kanaText[10][80];  // 40 cells of two bytes a line
  unsigned char unitSequence[400];
  const char* unitRomaji;
  const char* unitAlternative;
  int alternateKey;
  // Position practice.
  int keyPos;
  int highlightedKey;
  int lastWrongKey;
  int advice;
};

struct PracticeCountTable {
  int position[8];
  int random[8];
  int word[7];
  int romaji[2];
  int weak;  // the weak-keys drill, beyond the others
};

extern PracticeSessionState PracticeSession;
extern PracticeCountTable PracticeCounts;
extern int KeyguideMode;
// Set when the end of a run changed a practice time or set a best; the host then saves
// the records, after the frame is shown.
extern bool CheckpointDue;
// Whether the host should save now: CheckpointDue, or a run over (or left) whose keys were
// counted since the last checkpoint, even one that added no whole second.
bool CheckpointWanted();

extern const TextItem ResultHints[];  // "Press Enter key to try again", ...
extern const TextItem CongratulationsMessage[];
extern const TextItem TypingCancelHint[];  // "Press ESC key to cancel" at (368, 192)

void ResetPractice();  // everything back to start-up values
// The families' starts: the drill of the menu entry chosen, its content and its slots in
// the records.
void StartPositionDrill(WindowServices& view, DeviceContext& dc, const MenuItem* from, int id);
void StartRandomDrill(WindowServices& view, DeviceContext& dc, const MenuItem* from, int id);
void StartWordDrill(WindowServices& view, DeviceContext& dc, const MenuItem* from, int id);
void StartRomajiDrill(WindowServices& view, DeviceContext& dc, const MenuItem* from, int id);
void ResetSession();
// The run that just ended, for the history under its screen's name (written after its
// frame is shown).
void QueueRunForHistory(double seconds, double speed);
void DispatchTimer(WindowServices& view, DeviceContext& dc, unsigned id);
void ClockTick(DeviceContext& dc);
// The clock steps both timed families share: measures the run and tells whether a new
// whole second (or the limit) has come, so that the lines are drawn; second is set then.
bool MeasureTick(int& second);
// ESC during a timed run: its time is kept, nothing is counted.
void CancelTimedRun(WindowServices& view, DeviceContext& dc, unsigned timerId);
// ESC on a timed drill's result screen: a pending best is stored, back to where ESC leads.
void LeaveTimedDrill(DeviceContext& dc);
void AddPracticeTime(double seconds);
void UpdateSpeedRecord(DeviceContext& dc);
void CommitBest();
// Saves the records with a best that waits for Enter or ESC already in them.
bool CheckpointRecords();
void SettleSessionAtExit();
void DrawDrillTitle(DeviceContext& dc, const char* format);
// What the timed drills' screens share: the limit line and, by ScreenMode, the result
// hints (with the congratulations of a new best) or the cancel hint.
void DrawTimeLimit(DeviceContext& dc);
void DrawTimedDrillHints(DeviceContext& dc);
// White on white over the list, then black on white.
void EraseTextList(DeviceContext& dc, const TextItem* list);
void DrawTextList(DeviceContext& dc, const TextItem* list, Colorref colour);
