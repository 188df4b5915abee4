/*
 * Holds the state of the drill on screen and takes it from the menu choice through its runs to the
 * records. A Start function points the session at the drill's content and record slots, prepares
 * what is to be typed and resets the run; the key handlers and DispatchTimer then move it on. When
 * a timed run ends, UpdateSpeedRecord marks a better speed in result but leaves the record alone,
 * and CommitBest writes it later. CheckpointRecords can save in between, from a copy that already
 * has the new best.
 */
#include "practice/practice_session.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "keyguide/keyboard_guide.h"
#include "platform/shift_jis.h"
#include "practice/position_practice.h"
#include "practice/romaji_practice.h"
#include "practice/statistics.h"
#include "practice/typing_practice.h"
#include "practice/weak_keys_drill.h"
#include "progress/key_statistics.h"
#include "progress/run_history.h"
#include "progress/weak_keys.h"
#include "records/practice_logs.h"
#include "records/record_file.h"
#include "records/record_store.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "textscreen/text_screen.h"

PracticeSessionState PracticeSession;
PracticeCountTable PracticeCounts;
int KeyguideMode = KeyguideShown;
bool CheckpointDue = false;

const TextItem ResultHints[] = {{352, 192, "Press Enter key to try again"},
                                {368, 192, "Press ESC key to go back to Menu"},
                                {0, 0, nullptr}};
const TextItem CongratulationsMessage[] = {
    {320, 160, "Congratulations You have updated your speed record"}, {0, 0, nullptr}};
const TextItem TypingCancelHint[] = {{368, 192, "Press ESC key to cancel"}, {0, 0, nullptr}};

namespace {

// KeystrokesRecorded at the last checkpoint.
std::uint64_t CheckpointedKeystrokes = 0;

}  // namespace

void ResetPractice() {
  PracticeSession = {};
  PracticeCounts = {};
  ResetWeakKeysDrill();
  KeyguideMode = KeyguideShown;
  CheckpointDue = false;
  CheckpointedKeystrokes = KeystrokesRecorded;
}

// Once set, CheckpointDue stays set until CheckpointRecords clears it, even if the next run starts
// first. Keys alone do not ask for a save while a run is under way.
bool CheckpointWanted() {
  if (ScreenMode != 3 && KeystrokesRecorded != CheckpointedKeystrokes) CheckpointDue = true;
  return CheckpointDue;
}

void EraseTextList(DeviceContext& dc, const TextItem* list) {
  SetColors(dc, ColorWhite, ColorWhite);
  BlankTextList(dc, list);
  SetColors(dc, ColorBlack, ColorWhite);
}

// Drawing helpers here leave black on white behind them, and DrawKanaCell draws with whatever is
// set, so the last call must stay.
void DrawTextList(DeviceContext& dc, const TextItem* list, Colorref colour) {
  SetColors(dc, colour, ColorWhite);
  PutTextList(dc, list);
  SetColors(dc, ColorBlack, ColorWhite);
}

namespace {

// The drill's name is its entry's on the menu it was chosen on.
const char* EntryLabel(const MenuItem* from, int id) {
  return from ? from[DrillEntry(id)].label : nullptr;
}

// A timed drill's slots in the records: its best, the date of it, its practice time, and
// the count of its runs this session.
void TakeSlots(SpeedRecord& record, int& runs) {
  PracticeSessionState& s = PracticeSession;
  // These point into the record itself, so a write through them changes it at once, and
  // CheckpointRecords finds the record by comparing this address.
  s.bestSpeed = &record.BestSpeed;
  s.recordDate = record.Date;
  s.practiceTime = &record.PracticeSeconds;
  s.practiceCount = &runs;
}

}  // namespace

void StartPositionDrill(WindowServices& view, DeviceContext& /*dc*/, const MenuItem* from, int id) {
  PracticeSessionState& s = PracticeSession;
  const int i = DrillEntry(id);
  s.category = i + 1;
  s.keySet = PracticeRowSets[i];
  s.wordList = nullptr;
  s.bestSpeed = nullptr;
  s.recordDate = nullptr;
  s.practiceCount = &PracticeCounts.position[i];
  s.practiceTime = &PracticeRecords.PositionPracticeSeconds;
  ResetSession();
  // A wrong key of an earlier drill is not this run's.
  s.lastWrongKey = 0;
  s.keyPos = PickKeyPosition(s.keySet, -1);
  s.expectedKey = static_cast<unsigned char>(s.keySet[s.keyPos]);
  if (KeyguideMode == KeyguideShown) {
    s.highlightedKey = s.expectedKey;
  } else {
    s.highlightedKey = 0;
    // The id must be the key's code, the same as DelayId gives, or the position drill could not
    // kill the timer.
    view.SetTimer(static_cast<unsigned>(s.expectedKey), KeyguideFirstDelayMs);
  }
  s.drillTitle = EntryLabel(from, id);
}

void StartRandomDrill(WindowServices& /*view*/, DeviceContext& /*dc*/, const MenuItem* from,
                      int id) {
  PracticeSessionState& s = PracticeSession;
  const int i = DrillEntry(id);
  s.category = i + 1;
  s.keySet = PracticeRowSets[i];
  s.wordList = nullptr;
  // The slots come first, because the text generator is given the best read through s.bestSpeed.
  TakeSlots(PracticeRecords.RandomRecords[i], PracticeCounts.random[i]);
  GenerateRandomText(s.keySet, *s.bestSpeed);
  ResetSession();
  s.drillTitle = EntryLabel(from, id);
}

void StartWordDrill(WindowServices& /*view*/, DeviceContext& /*dc*/, const MenuItem* from, int id) {
  PracticeSessionState& s = PracticeSession;
  const int i = DrillEntry(id);
  s.category = i + 1;
  s.keySet = nullptr;
  s.wordList = EnglishWordLists[i];
  TakeSlots(PracticeRecords.WordRecords[i], PracticeCounts.word[i]);
  GenerateWordText(s.wordList, *s.bestSpeed);
  ResetSession();
  s.drillTitle = EntryLabel(from, id);
}

void StartRomajiDrill(WindowServices& /*view*/, DeviceContext& /*dc*/, const MenuItem* from,
                      int id) {
  PracticeSessionState& s = PracticeSession;
  const int i = DrillEntry(id);
  s.category = i + 1;
  s.keySet = nullptr;
  TakeSlots(PracticeRecords.RomajiRecords[i], PracticeCounts.romaji[i]);
  s.wordList = s.category == 2 ? HiraganaWordList() : nullptr;
  GenerateRomajiText(s.category, *s.bestSpeed);
  ResetSession();
  // PrepareUnit reads kanaPos as well as kanaCount, so it has to follow ResetSession, which sets
  // both to 0.
  PrepareUnit(s.kanaCount);
  s.drillTitle = EntryLabel(from, id);
}

// Reads the counts from the session, so it has to run before ResetSession clears them. A screen
// without a history name leaves nothing in the history.
void QueueRunForHistory(double seconds, double speed) {
  const PracticeSessionState& s = PracticeSession;
  const ScreenRow* row = FindScreen(ScreenId);
  if (row == nullptr || row->historyName == nullptr) return;
  HistoryRun run;
  run.drill = row->historyName;
  if (!row->historyNameWhole) run.drill += std::string("/") + (s.drillTitle ? s.drillTitle : "");
  int y, mo, d, h, mi, sec;
  LocalDateTime(y, mo, d, h, mi, sec);
  run.when = IsoLocalTime(CalendarSeconds(), y, mo, d, h, mi, sec);
  run.seconds = seconds;
  run.speed = speed;
  run.keys = s.typedCount;
  run.errors = s.errorCount;
  run.accuracy = Accuracy(s.typedCount, s.errorCount);
  QueueHistoryRun(run);
}

// Clears the run's counts, speeds and result but not the practice text, the record slots, or
// keyPos, expectedKey and the other key fields, which stay as they are.
void ResetSession() {
  PracticeSessionState& s = PracticeSession;
  s.result = NoResult;
  s.column = s.line = s.typedCount = s.errorCount = s.wrongPending = 0;
  s.currentSpeed = s.secondSpeed = s.elapsed = 0.0;
  s.kanaCount = s.kanaPos = s.started = s.advice = s.finished = 0;
  StartKeyRun();
}

void DispatchTimer(WindowServices& view, DeviceContext& dc, unsigned id) {
  PracticeSessionState& s = PracticeSession;
  // Ids other than the two clocks belong to the keyboard guide and are key codes. The awaited key
  // is lit once and the timer killed so that it does not fire again; the non-zero highlightedKey
  // then tells the key handlers that no delay is pending.
  if (id != ClockTimerId && id != RomajiClockTimerId) {
    ShowKey(dc, s.expectedKey, LookHighlighted);
    MarkFinger(dc, s.expectedKey, false);
    s.highlightedKey = s.expectedKey;
    view.KillTimer(id);
    return;
  }
  if (id == ClockTimerId) {
    ClockTick(dc);
  } else {
    RomajiTick(dc);
  }
  // The tick above has already set the speed for exactly 60 seconds. The time is added before
  // UpdateSpeedRecord because that writes the practice time into the speed log.
  if (s.elapsed >= TimeLimitSeconds) {
    view.KillTimer(id);
    AddPracticeTime(s.elapsed);
    UpdateSpeedRecord(dc);
    ShowPracticeCount(dc, id == ClockTimerId ? TypingLayout : CornerLayout);
  }
}

bool MeasureTick(int& second) {
  PracticeSessionState& s = PracticeSession;
  if (s.started == 0) return false;
  s.nowStamp = ReadClock();
  s.elapsed = ElapsedSeconds(s.startStamp, s.nowStamp);
  // Under a second nothing is drawn, which also keeps a tiny time from giving a huge speed.
  if (s.elapsed < 1.0) {
    s.shownSeconds = 0;
    return false;
  }
  if (s.elapsed >= TimeLimitSeconds) s.elapsed = TimeLimitSeconds;
  s.shownSeconds = WholeSeconds(s.elapsed);
  second = static_cast<int>(s.shownSeconds);
  // The time was cut to the limit above, so the exact comparison holds: 61.2 becomes 60.0 and is
  // drawn even if second 60 was shown before.
  return second != s.lastShownSecond || s.elapsed == TimeLimitSeconds;
}

void ClockTick(DeviceContext& dc) {
  PracticeSessionState& s = PracticeSession;
  int second = 0;
  if (!MeasureTick(second)) return;
  ShowElapsed(dc, s.shownSeconds);
  s.currentSpeed = SpeedPerMinute(s.typedCount, s.elapsed);
  ShowCurrentSpeed(dc, s.currentSpeed);
  s.lastShownSecond = second;
}

void CancelTimedRun(WindowServices& view, DeviceContext& dc, unsigned timerId) {
  PracticeSessionState& s = PracticeSession;
  ScreenMode = 4;
  s.result = NoResult;
  if (s.started == 1) {
    view.KillTimer(timerId);
    s.nowStamp = ReadClock();
    s.elapsed = ElapsedSeconds(s.startStamp, s.nowStamp);
    if (s.elapsed <= 0) s.elapsed = 1.0;
    AddPracticeTime(s.elapsed);
  }
  EraseTextList(dc, TypingCancelHint);
  DrawTextList(dc, ResultHints, ColorTeal);
}

void LeaveTimedDrill(DeviceContext& dc) {
  // CommitBest looks at result, so it must run before result is cleared.
  CommitBest();
  PracticeSession.result = NoResult;
  LeaveDrill(dc);
}

// The sum is cut to whole seconds: 100 plus 12.7 gives 112. Adding 0.6 leaves the slot as it was
// and asks for no save.
void AddPracticeTime(double seconds) {
  int* slot = PracticeSession.practiceTime;
  if (!slot) return;
  const int before = *slot;
  *slot = static_cast<int>(*slot + seconds);
  if (*slot != before) CheckpointDue = true;
}

void UpdateSpeedRecord(DeviceContext& dc) {
  PracticeSessionState& s = PracticeSession;
  if (s.practiceCount) ++*s.practiceCount;
  QueueRunForHistory(s.elapsed, s.currentSpeed);
  const double best = s.bestSpeed ? *s.bestSpeed : 0.0;
  // A stored 0 means no best yet. An equal speed is not a record: with a best of 120, 120 gives
  // NotImproved and 121 NewRecord.
  if (best != 0.0 && best >= s.currentSpeed) {
    s.result = NotImproved;
  } else {
    if (best > 0) {
      DrawTextList(dc, CongratulationsMessage, ColorGreen);
      s.result = NewRecord;
    } else {
      s.result = FirstRecord;
    }
    // The best itself is not written here; result marks it as waiting for CommitBest. The date and
    // time are taken now because that may be much later.
    CheckpointDue = true;
    DateText(s.endDate);
    TimeText(s.endTime);
    char recordDate[9];
    ToRecordDate(s.endDate, recordDate);
    // The weak-keys drill's bests are kept with the key statistics, never in the logs.
    if (!IsWeakKeysDrill()) {
      SpeedLogStatus = AppendSpeedLog(s.drillTitle ? s.drillTitle : "", recordDate, s.endTime,
                                      s.currentSpeed, s.practiceTime ? *s.practiceTime : 0);
    }
  }
  ScreenMode = 4;
  EraseTextList(dc, TypingCancelHint);
  DrawTextList(dc, ResultHints, ColorTeal);
}

// It leaves result alone, so calling it again before the next run writes the same speed and date
// once more.
void CommitBest() {
  PracticeSessionState& s = PracticeSession;
  if (s.bestSpeed == nullptr || (s.result != FirstRecord && s.result != NewRecord)) return;
  *s.bestSpeed = s.currentSpeed;
  if (s.recordDate) ToRecordDate(s.endDate, s.recordDate);
}

bool CheckpointRecords() {
  CheckpointDue = false;
  CheckpointedKeystrokes = KeystrokesRecorded;
  // The weak-keys drill's best goes with the key statistics, saved right after this.
  if (IsWeakKeysDrill()) CommitBest();
  // A best waiting on the result screen for Enter or ESC goes into the file now, so that
  // the run is not lost if the program is killed before either key.
  RecordStore mine = PracticeRecords;
  const PracticeSessionState& s = PracticeSession;
  // The live record keeps its old best while the result screen is up; only the copy gets the new
  // one.
  if (s.bestSpeed && (s.result == FirstRecord || s.result == NewRecord)) {
    // The drill's own record is the one whose best the session points at.
    const auto commit = [&](const SpeedRecord* live, SpeedRecord* copy, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i) {
        if (&live[i].BestSpeed != s.bestSpeed) continue;
        copy[i].BestSpeed = s.currentSpeed;
        ToRecordDate(s.endDate, copy[i].Date);
      }
    };
    commit(PracticeRecords.RandomRecords, mine.RandomRecords, std::size(mine.RandomRecords));
    commit(PracticeRecords.WordRecords, mine.WordRecords, std::size(mine.WordRecords));
    commit(PracticeRecords.RomajiRecords, mine.RomajiRecords, std::size(mine.RomajiRecords));
  }
  return SaveRecordsFrom(mine);
}

// Changes only the records in memory: a run under way adds its time without setting a best, and a
// best waiting on the result screen is stored.
void SettleSessionAtExit() {
  PracticeSessionState& s = PracticeSession;
  if (ScreenMode == 3 && s.started == 1) {
    s.nowStamp = ReadClock();
    s.elapsed = ElapsedSeconds(s.startStamp, s.nowStamp);
    AddPracticeTime(s.elapsed);
  }
  if (ScreenMode == 4) CommitBest();
}

void DrawDrillTitle(DeviceContext& dc, const char* format) {
  char title[256];
  // The format must hold a single %s for the title; anything past 255 bytes is cut off.
  std::snprintf(title, sizeof title, format, PracticeSession.drillTitle);
  SetColors(dc, ColorPurple, ColorWhite);
  PutCentredText(dc, 1, title);
  SetColors(dc, ColorBlack, ColorWhite);
}

void DrawTimeLimit(DeviceContext& dc) {
  SetColors(dc, ColorGreen, ColorWhite);
  if (UseEnglish == 1) {
    PutText(dc, 64, 16, "Time Limit 60sec");
  } else {
    PutText(dc, 64, 32, CP932("制限時間60秒"));
  }
  SetColors(dc, ColorBlack, ColorWhite);
}

void DrawTimedDrillHints(DeviceContext& dc) {
  if (ScreenMode == 4) {
    // A first record gets no congratulations, just as UpdateSpeedRecord draws none for it.
    if (PracticeSession.result == NewRecord) {
      DrawTextList(dc, CongratulationsMessage, ColorGreen);
    }
    DrawTextList(dc, ResultHints, ColorTeal);
  } else if (ScreenMode == 3) {
    DrawTextList(dc, TypingCancelHint, ColorTeal);
  }
}
