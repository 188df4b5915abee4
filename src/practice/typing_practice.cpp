/*
 * Runs the random and word drills on the shared PracticeSession: a generator fills practiceText
 * and totalChars, TypingDrillKey compares keys with the character at line and column, and the
 * drawing functions rebuild the screen from the same state. The clock starts at the first right
 * key, and a run ends when the text is used up or a key arrives after the time limit. Both ends
 * set currentSpeed before EndRun books the time, the record and the practice count.
 */
#include "practice/typing_practice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/random.h"
#include "platform/shift_jis.h"
#include "practice/practice_session.h"
#include "practice/statistics.h"
#include "practice/weak_keys_drill.h"
#include "progress/key_statistics.h"
#include "screens/screen_state.h"
#include "textscreen/text_screen.h"

namespace {

constexpr int Columns = 40;
const char TwoCells[] = "  ";  // an underline two cells wide

// Scales a draw to an index below n, given draws from 0 to 32767: with n = 26 a draw of 16384
// gives 13, and 32767 gives 25.
int RandomIndex(int n) {
  return static_cast<int>(n * NextRandom() / 32768.0);
}

int CharY(int line) {
  return 112 + 20 * line;
}
int CharX(int column) {
  return 16 * column;
}

// The byte is cast to unsigned char so that a value above 127 does not reach KeyGlyph as a
// negative number. The colours go back to black on white, which later drawing relies on.
void DrawChar(DeviceContext& dc, int line, int column, bool wrong) {
  SetColors(dc, ColorBlack, wrong ? ColorRed : ColorWhite);
  KeyGlyph(dc, CharY(line), CharX(column),
           static_cast<unsigned char>(PracticeSession.practiceText[line][column]), 1.0);
  SetColors(dc, ColorBlack, ColorWhite);
}

void UnderlineChar(DeviceContext& dc, int line, int column) {
  Underline(dc, CharY(line), CharX(column), TwoCells, 1, ColorBlue);
}

// A word drill's text comes from its list, a random drill's from its keys.
bool IsRandomDrill() {
  return PracticeSession.wordList == nullptr;
}

// Without a stored best the speed counts as 0, which gives the shortest text. The weak-keys pool
// is weighed again first, so that the new text reflects the run just typed.
void NewText() {
  const PracticeSessionState& s = PracticeSession;
  const double best = s.bestSpeed ? *s.bestSpeed : 0.0;
  if (IsRandomDrill()) {
    if (IsWeakKeysDrill()) RefreshWeakKeyPool();
    GenerateRandomText(s.keySet, best);
  } else {
    GenerateWordText(s.wordList, best);
  }
}

// The speed uses the exact elapsed time, while the time shown is in whole seconds. Storing the
// second keeps the callers from redrawing before it changes.
void RefreshClockLines(DeviceContext& dc, int second) {
  PracticeSessionState& s = PracticeSession;
  ShowElapsed(dc, s.shownSeconds);
  s.currentSpeed = SpeedPerMinute(s.typedCount, s.elapsed);
  ShowCurrentSpeed(dc, s.currentSpeed);
  s.lastShownSecond = second;
}

void EndRun(DeviceContext& dc, double seconds) {
  AddPracticeTime(seconds);
  UpdateSpeedRecord(dc);
  ShowPracticeCount(dc, TypingLayout);
}

}  // namespace

// Leaves room to beat the best: below the cap the text has at least 40 more characters than the
// best speed. For 100, 140 / 40 = 3.5 rounds up to 4 lines, or 160 characters.
int LineCountForBest(double bestSpeed) {
  const int lines = static_cast<int>(std::ceil((bestSpeed + 40.0) / 40.0));
  return std::clamp(lines, 3, 10);
}

// Groups of five keys are parted by a space, and the count runs on over line ends, so a line may
// begin with a space or in the middle of a group.
void GenerateRandomText(const char* keySet, double bestSpeed) {
  PracticeSessionState& s = PracticeSession;
  std::memset(s.practiceText, ' ', sizeof s.practiceText);
  s.lineCount = LineCountForBest(bestSpeed);
  s.totalChars = Columns * s.lineCount;
  const int n = static_cast<int>(std::strlen(keySet));
  int group = 0;
  for (int l = 0; l < s.lineCount; ++l) {
    for (int c = 0; c < Columns; ++c) {
      if (group == 5) {
        s.practiceText[l][c] = ' ';
        group = 0;
      } else {
        s.practiceText[l][c] = keySet[RandomIndex(n)];
        ++group;
      }
    }
  }
  // A space in the last cell would be a pointless last key, so it is not counted: three lines have
  // 120 cells, the last of them a space, and 119 are typed.
  if (s.practiceText[s.lineCount - 1][Columns - 1] == ' ') --s.totalChars;
}

void GenerateWordText(WordList words, double bestSpeed) {
  PracticeSessionState& s = PracticeSession;
  const int lineCount = LineCountForBest(bestSpeed);
  const int n = words ? CountEntries(words) : 0;
  // A null or empty list leaves the session's previous text and counts untouched.
  if (n == 0) return;
  std::memset(s.practiceText, ' ', sizeof s.practiceText);
  s.lineCount = lineCount;
  int c = 0, l = 0;
  s.totalChars = 0;
  for (;;) {
    const char* word = words[RandomIndex(n)];
    const int length = static_cast<int>(std::strlen(word));
    int k = 0;
    // Runs one step past the word to add its space. Words are not kept whole at a line end: the
    // rest goes on in the next line.
    for (int i = 0; i <= length; ++i) {
      const bool space = i == length;
      s.practiceText[l][c] = space ? ' ' : word[i];
      ++k;
      if (c < Columns - 1) {
        ++c;
        continue;
      }
      c = 0;
      ++l;
      // Example with 120 cells, 115 of them used: a four-letter word and its space fill the text
      // and 119 are typed; a five-letter word fits exactly and gives 120; a six-letter word is
      // cut, and its preceding space is dropped too, giving 114.
      if (l == s.lineCount) {
        // The text is full: the space after a word and a cut-off word are not typed.
        if (space) {
          s.totalChars += k - 1;
        } else if (i == length - 1) {
          s.totalChars += k;
        } else {
          s.totalChars -= 1;
        }
        return;
      }
    }
    s.totalChars += k;
  }
}

// Mode 3 takes the typed keys and mode 4 follows a run, with Enter for another text and Escape to
// leave. In other modes keys are ignored.
void TypingDrillKey(WindowServices& view, DeviceContext& dc, int key) {
  PracticeSessionState& s = PracticeSession;
  if (key == 27 && ScreenMode == 3) {
    CancelTimedRun(view, dc, ClockTimerId);
    return;
  }
  if (key == 27 && ScreenMode == 4) {
    LeaveTimedDrill(dc);
    return;
  }
  if (key == 13 && ScreenMode == 4) {
    ScreenMode = 3;
    // CommitBest comes before NewText, which reads the best speed to choose the number of lines.
    CommitBest();
    NewText();
    ResetSession();
    RepaintScreen(dc);
    return;
  }
  if (ScreenMode != 3) return;

  int second = 0;
  if (s.started == 1) {
    s.nowStamp = ReadClock();
    s.elapsed = ElapsedSeconds(s.startStamp, s.nowStamp);
    s.shownSeconds = WholeSeconds(s.elapsed);
    second = static_cast<int>(s.shownSeconds);
    // The key handler checks the limit itself and does not wait for the timer. Time is cut to the
    // limit, so the speed is taken over the full period; a key exactly at the limit still counts.
    if (s.elapsed > TimeLimitSeconds) {
      // Time is up before this key: it is not looked at.
      view.KillTimer(ClockTimerId);
      s.elapsed = TimeLimitSeconds;
      s.shownSeconds = TimeLimitSeconds;
      ShowElapsed(dc, s.shownSeconds);
      s.currentSpeed = SpeedPerMinute(s.typedCount, TimeLimitSeconds);
      ShowCurrentSpeed(dc, s.currentSpeed);
      EndRun(dc, TimeLimitSeconds);
      return;
    }
  }
  const int k = UpperKey(key);
  s.expectedKey = UpperKey(static_cast<unsigned char>(s.practiceText[s.line][s.column]));
  // Recorded before the comparison, so right and wrong keys both reach the statistics, including
  // wrong ones typed before the clock starts. The clock is read anew because nowStamp is not set
  // until the run has started.
  RecordKeystroke(s.expectedKey, k, ClockMilliseconds(ReadClock()));
  if (k == s.expectedKey) {
    // The first right key starts the run at time zero, so thinking time before it costs nothing.
    if (s.started == 0) {
      s.startStamp = ReadClock();
      s.elapsed = s.shownSeconds = 0;
      s.lastShownSecond = second = 0;
      s.started = 1;
      view.SetTimer(ClockTimerId, ClockPeriodMs);
    }
    UnderlineChar(dc, s.line, s.column);
    if (s.wrongPending == 1) {
      s.wrongPending = 0;
      DrawChar(dc, s.line, s.column, false);
    }
    ++s.typedCount;
    if (s.column < Columns - 1) {
      ++s.column;
    } else {
      s.column = 0;
      ++s.line;
    }
    // Redraws at most once for each new second, however fast the keys come.
    if (second != s.lastShownSecond && s.elapsed >= 1.0) RefreshClockLines(dc, second);
    if (s.typedCount >= s.totalChars) {
      view.KillTimer(ClockTimerId);
      // A completed text shows its exact time instead of whole seconds.
      s.shownSeconds = s.elapsed;
      s.finished = 1;
      ShowElapsed(dc, s.shownSeconds);
      s.currentSpeed = SpeedPerMinute(s.typedCount, s.elapsed);
      ShowCurrentSpeed(dc, s.currentSpeed);
      EndRun(dc, s.elapsed);
    }
    return;
  }
  // The position does not move, so the same character stays expected until it is typed right, and
  // each wrong press adds an error.
  s.wrongPending = 1;
  DrawChar(dc, s.line, s.column, true);
  ++s.errorCount;
  ShowErrorCount(dc, s.errorCount);
  if (s.started == 1 && second != s.lastShownSecond && s.elapsed >= 1.0) {
    RefreshClockLines(dc, second);
  }
}

// Stops at totalChars, so a cut-off word or an uncounted last space stays invisible though it is
// still in practiceText. Underlines and the red mark are derived from the position, which makes a
// repaint in the middle of a run come out the same.
void DrawPracticeText(DeviceContext& dc) {
  const PracticeSessionState& s = PracticeSession;
  int drawn = 0;
  for (int l = 0; l < 10 && drawn < s.totalChars; ++l) {
    for (int c = 0; c < Columns && drawn < s.totalChars; ++c, ++drawn) {
      const bool current = l == s.line && c == s.column;
      DrawChar(dc, l, c, s.wrongPending == 1 && current);
      if (l < s.line || (l == s.line && c < s.column)) UnderlineChar(dc, l, c);
    }
  }
}

void DrawTypingScreen(DeviceContext& dc, const char* titleFormat) {
  const PracticeSessionState& s = PracticeSession;
  const bool english = UseEnglish == 1;
  ClearScreen(dc);
  DrawDrillTitle(dc, titleFormat);
  DrawTimeLimit(dc);
  DrawPracticeText(dc);
  // Figures still at zero are left out, and the count and best are pointers that may be null.
  if (s.practiceCount && *s.practiceCount != 0) ShowPracticeCount(dc, TypingLayout);
  if (s.errorCount != 0) ShowErrorCount(dc, s.errorCount);
  if (s.currentSpeed != 0) ShowCurrentSpeed(dc, s.currentSpeed);
  if (s.elapsed != 0) ShowElapsed(dc, s.shownSeconds);
  if (s.bestSpeed && *s.bestSpeed != 0) {
    DrawStatisticsLine(
        dc, 48, english ? 184 : 160, ColorGreen,
        english ? "Maximum Type Speed%6.1lf/min" : CP932("最高入力速度%6.1lf文字／分"),
        *s.bestSpeed);
    DrawStatisticsLine(dc, 48, english ? 424 : 392, ColorGreen,
                       english ? "Date %s" : CP932("達成日 %s"), s.recordDate ? s.recordDate : "");
  }
  DrawTimedDrillHints(dc);
}

void DrawRandomDrill(DeviceContext& dc) {
  DrawTypingScreen(dc, CP932("●● Random Practice (%s) ●●"));
}

void DrawWordDrill(DeviceContext& dc) {
  DrawTypingScreen(dc, CP932("●●●  %s　●●●"));
}
