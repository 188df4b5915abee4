/*
 * Runs the drill in which kana are typed by their romaji, either random groups of kana or whole
 * words. A generator fills kanaText, which is what the screen shows, and unitSequence, which holds
 * for each cell the number of its kana in the romaji table, or 0 for a separator typed as a space.
 * PrepareUnit turns a cell's number into the awaited letter, RomajiDrillKey checks each key
 * against it and moves the cursor on, and RomajiTick refreshes time and speeds between keys.
 * kanaCount is the cell being typed, and kanaPos the letter within its spelling.
 */
#include "practice/romaji_practice.h"

#include <cstdio>
#include <cstring>

#include "content/kana_romaji.h"
#include "content/practice_content.h"
#include "platform/random.h"
#include "platform/shift_jis.h"
#include "practice/practice_session.h"
#include "practice/statistics.h"
#include "practice/typing_practice.h"
#include "progress/key_statistics.h"
#include "screens/screen_state.h"
#include "textscreen/text_screen.h"

namespace {

constexpr int Cells = 40;
const char TwoCells[] = "  ";
const char FourCells[] = "    ";
const char TwelveCells[] = "            ";

int RandomIndex(int n) {
  return static_cast<int>(n * (NextRandom() / 32768.0));
}

int CellY(int line) {
  return 112 + 20 * line;
}
int CellX(int column) {
  return 16 * column;
}

bool English() {
  return UseEnglish == 1;
}

// 0 means no letter: there is no such spelling or pos is past its end, which is how a finished
// unit is noticed. Letters go through UpperKey, as the struck key does, so that the two can be
// compared.
int LetterAt(const char* spelling, int pos) {
  if (spelling == nullptr || pos >= static_cast<int>(std::strlen(spelling))) return 0;
  return UpperKey(static_cast<unsigned char>(spelling[pos]));
}

void RefreshExact(DeviceContext& dc, int second) {
  PracticeSessionState& s = PracticeSession;
  ShowElapsed(dc, s.shownSeconds);
  s.currentSpeed = SpeedPerMinute(s.kanaCount, s.elapsed);
  s.secondSpeed = SpeedPerMinute(s.typedCount, s.elapsed);
  ShowRomajiSpeeds(dc);
  s.lastShownSecond = second;
}

// The caller has killed the timer and fixed elapsed. UpdateSpeedRecord compares currentSpeed and
// logs the practice time, so both are brought up to date before it.
void EndRun(DeviceContext& dc) {
  PracticeSessionState& s = PracticeSession;
  s.currentSpeed = SpeedPerMinute(s.kanaCount, s.elapsed);
  s.secondSpeed = SpeedPerMinute(s.typedCount, s.elapsed);
  ShowRomajiSpeeds(dc);
  AddPracticeTime(s.elapsed);
  UpdateSpeedRecord(dc);
  ShowPracticeCount(dc, CornerLayout);
}

void DrawCell(DeviceContext& dc, int line, int column, bool mistyped) {
  const char* cell = PracticeSession.kanaText[line] + 2 * column;
  const char text[3] = {cell[0], cell[1], 0};
  SetColors(dc, ColorBlack, mistyped ? ColorRed : ColorWhite);
  PutTextScaled(dc, CellY(line), CellX(column), text, 1.0);
  SetColors(dc, ColorBlack, ColorWhite);
}

}  // namespace

void GenerateRomajiRandomText(double bestSpeed) {
  PracticeSessionState& s = PracticeSession;
  const int pool = KanaCount();
  if (pool == 0) return;
  const KanaRomaji* table = KanaRomajiTable();
  s.lineCount = LineCountForBest(bestSpeed);
  s.totalChars = Cells * s.lineCount;
  std::memset(s.kanaText, ' ', sizeof s.kanaText);
  int j = 0, g = 0, line = 0, byte = 0;
  const auto put = [&](char b) {
    s.kanaText[line][byte] = b;
    if (++byte > 79) {
      byte = 0;
      ++line;
    }
  };
  while (j < s.totalChars) {
    const int i = RandomIndex(pool);
    // Table entries count from 1, which leaves 0 free to mark a separator.
    s.unitSequence[j++] = static_cast<unsigned char>(i + 1);
    put(table[i + 1].kana[0]);
    put(table[i + 1].kana[1]);
    if (++g == 5) {
      // A separator follows five kana unless it would be last. With three lines, 120 cells, the
      // twentieth group ends at j 119; 119 > 119 fails, so totalChars becomes 119 and the text
      // ends on a kana.
      if (s.totalChars - 1 > j) {
        s.unitSequence[j++] = 0;
        put('\x81');
        put('\x40');
        g = 0;
      } else {
        --s.totalChars;
        break;
      }
    }
  }
}

void GenerateRomajiWordText(double bestSpeed) {
  PracticeSessionState& s = PracticeSession;
  const WordList words = HiraganaWordList();
  const int pool = CountEntries(words);
  if (pool == 0) return;
  s.lineCount = LineCountForBest(bestSpeed);
  std::memset(s.kanaText, ' ', sizeof s.kanaText);
  int b = 0, line = 0, byte = 0;
  for (;;) {
    const char* word = words[RandomIndex(pool)];
    const int kana = static_cast<int>(std::strlen(word)) / 2;
    int j = 0;
    // One step more than the word has kana, for the separator after it. b is the word's first unit
    // and j counts those placed.
    for (int step = 0; step <= kana && step < 50; ++step) {
      const bool end = step == kana;
      if (end) {
        s.kanaText[line][byte] = ' ';
        s.kanaText[line][byte + 1] = ' ';
        s.unitSequence[b + j] = 0;
      } else {
        const auto lead = static_cast<unsigned char>(word[2 * step]);
        const auto trail = static_cast<unsigned char>(word[2 * step + 1]);
        s.kanaText[line][byte] = static_cast<char>(lead);
        s.kanaText[line][byte + 1] = static_cast<char>(trail);
        s.unitSequence[b + j] = static_cast<unsigned char>(KanaIndex(lead, trail));
      }
      ++j;
      if (byte < 78) {
        byte += 2;
        continue;
      }
      ++line;
      if (line < s.lineCount) {
        byte = 0;
        continue;
      }
      // Every line is full: never end with a separator or a part of a word.
      if (end) {
        s.totalChars = b + j - 1;
      } else if (step == kana - 1) {
        s.totalChars = b + j;
      } else {
        // The word is cut short, so it goes together with the separator before it. If a five-kana
        // word starts at b 37 on a single line, cells 37 to 39 fill the line and totalChars
        // becomes 36.
        s.totalChars = b - 1;
      }
      return;
    }
    b += j;
  }
}

void GenerateRomajiText(int category, double bestSpeed) {
  if (category == 1) {
    GenerateRomajiRandomText(bestSpeed);
  } else {
    GenerateRomajiWordText(bestSpeed);
  }
}

void PrepareUnit(int unit) {
  PracticeSessionState& s = PracticeSession;
  // A unit out of range is treated as a separator: unitRomaji is then null and a space is awaited.
  const int k = unit >= 0 && unit < 400 ? s.unitSequence[unit] : 0;
  if (k >= 1 && k <= KanaTableSize) {
    const KanaRomaji& e = KanaRomajiTable()[k];
    s.unitRomaji = e.romaji;
    s.unitAlternative = e.alternative;
    s.expectedKey = LetterAt(s.unitRomaji, s.kanaPos);
    s.alternateKey = e.alternative ? LetterAt(e.alternative, s.kanaPos) : 0;
  } else {
    s.unitRomaji = nullptr;
    s.unitAlternative = nullptr;
    s.expectedKey = ' ';
    s.alternateKey = 0;
  }
}

void RomajiDrillKey(WindowServices& view, DeviceContext& dc, int key) {
  PracticeSessionState& s = PracticeSession;
  if (key == 27 && ScreenMode == 3) {
    CancelTimedRun(view, dc, RomajiClockTimerId);
    return;
  }
  if (key == 27 && ScreenMode == 4) {
    LeaveTimedDrill(dc);
    return;
  }
  if (key == 13 && ScreenMode == 4) {
    ScreenMode = 3;
    // Stored before the rest: the new text's length depends on the best, and ResetSession clears
    // result, after which CommitBest would do nothing.
    CommitBest();
    GenerateRomajiText(s.category, s.bestSpeed ? *s.bestSpeed : 0.0);
    ResetSession();
    PrepareUnit(s.kanaCount);
    RepaintScreen(dc);
    return;
  }
  if (ScreenMode != 3) return;

  int second = 0;
  if (s.started) {
    s.nowStamp = ReadClock();
    s.elapsed = ElapsedSeconds(s.startStamp, s.nowStamp);
    s.shownSeconds = WholeSeconds(s.elapsed);
    second = static_cast<int>(s.shownSeconds);
    // A key can arrive after the limit but before the clock's tick. It is not counted, and the
    // timer is killed so that DispatchTimer does not end the run a second time.
    if (s.elapsed > TimeLimitSeconds) {
      view.KillTimer(RomajiClockTimerId);
      s.elapsed = s.shownSeconds = TimeLimitSeconds;
      ShowElapsed(dc, s.shownSeconds);
      EndRun(dc);
      return;
    }
  }
  const int c = UpperKey(key);
  // The letter of the other spelling, struck, is the one that was awaited.
  const bool other = s.alternateKey != 0 && c == s.alternateKey;
  RecordKeystroke(other ? s.alternateKey : s.expectedKey, c, ClockMilliseconds(ReadClock()));
  if (c == s.expectedKey || (s.alternateKey != 0 && c == s.alternateKey)) {
    ++s.typedCount;
    // The clock starts on the first correct key, not on the screen's opening, so wrong keys before
    // it cost no time.
    if (!s.started) {
      s.startStamp = ReadClock();
      s.elapsed = s.shownSeconds = 0;
      s.lastShownSecond = second = 0;
      s.started = 1;
      view.SetTimer(RomajiClockTimerId, ClockPeriodMs);
    }
    if (c != s.expectedKey) {
      // Over to the other spelling, which is the only one from now on.
      s.expectedKey = s.alternateKey;
      s.alternateKey = 0;
      s.unitRomaji = s.unitAlternative;
      s.unitAlternative = nullptr;
      DrawRomajiBox(dc);
    }
    // The red stays until a right key is struck; this takes it off the letter and the kana cell.
    if (s.wrongPending) {
      s.wrongPending = 0;
      DrawRomajiBox(dc);
      DrawKanaCell(dc, 0);
    }
    Underline(dc, 36, 304 + 32 * s.kanaPos, FourCells, 1, ColorBlue);
    ++s.kanaPos;
    if (s.expectedKey == ' ' || LetterAt(s.unitRomaji, s.kanaPos) == 0) {
      Underline(dc, CellY(s.line), CellX(s.column), TwoCells, 1, ColorBlue);
      ++s.kanaCount;
      s.kanaPos = 0;
      if (s.column < Cells - 1) {
        ++s.column;
      } else {
        s.column = 0;
        ++s.line;
      }
      // Comes after kanaCount has grown, so the speed includes the kana just finished.
      if (second != s.lastShownSecond && s.elapsed >= 1.0) RefreshExact(dc, second);
      if (s.kanaCount >= s.totalChars) {
        view.KillTimer(RomajiClockTimerId);
        s.shownSeconds = s.elapsed;
        s.finished = 1;
        ShowElapsed(dc, s.shownSeconds);
        EndRun(dc);
        return;
      }
      PrepareUnit(s.kanaCount);
      DrawRomajiBox(dc);
    } else {
      if (second != s.lastShownSecond && s.elapsed >= 1.0) RefreshExact(dc, second);
      s.expectedKey = LetterAt(s.unitRomaji, s.kanaPos);
      if (s.unitAlternative != nullptr) s.alternateKey = LetterAt(s.unitAlternative, s.kanaPos);
    }
  } else {
    s.wrongPending = 1;
    ++s.errorCount;
    ShowRomajiErrorCount(dc);
    DrawKanaCell(dc, 1);
    DrawRomajiBox(dc);
  }
  // A right key has already refreshed a new second above and set lastShownSecond, so this draws
  // after a wrong key. The key speed is taken over whole seconds here, unlike in RefreshExact.
  if (s.started && second != s.lastShownSecond && s.elapsed >= 1.0) {
    ShowElapsed(dc, s.shownSeconds);
    s.lastShownSecond = second;
    s.currentSpeed = SpeedPerMinute(s.kanaCount, s.elapsed);
    s.secondSpeed = SpeedPerMinuteWhole(s.typedCount, static_cast<int>(WholeSeconds(s.elapsed)));
    ShowRomajiSpeeds(dc);
  }
}

void RomajiTick(DeviceContext& dc) {
  int second = 0;
  // MeasureTick lets through only times of a second or more, which keeps RefreshExact from
  // dividing by next to nothing. At the limit DispatchTimer ends the run after this.
  if (MeasureTick(second)) RefreshExact(dc, second);
}

void DrawRomajiBox(DeviceContext& dc) {
  const PracticeSessionState& s = PracticeSession;
  char letters[3] = {' ', ' ', ' '};
  for (int i = 0; i < 3 && s.unitRomaji && s.unitRomaji[i]; ++i)
    letters[i] = s.unitRomaji[i];
  Underline(dc, 36, 304, TwelveCells, 1, ColorWhite);
  for (int i = 0; i < 3; ++i) {
    const bool wrong = s.wrongPending == 1 && i == s.kanaPos;
    SetColors(dc, wrong ? ColorBlack : ColorBlue, wrong ? ColorRed : ColorWhite);
    KeyGlyph(dc, 32, 312 + 32 * i, static_cast<unsigned char>(letters[i]), 2.0);
    if (i < s.kanaPos) Underline(dc, 36, 304 + 32 * i, FourCells, 1, ColorBlue);
  }
  SetColors(dc, ColorBlack, ColorWhite);
}

void DrawKanaCell(DeviceContext& dc, int mistyped) {
  const PracticeSessionState& s = PracticeSession;
  const char* cell = s.kanaText[s.line] + 2 * s.column;
  const char text[3] = {cell[0], cell[1], 0};
  // With mistyped 0 the cell is drawn in the colours already set, so callers must have left black
  // on white.
  if (mistyped) SetColors(dc, ColorBlack, ColorRed);
  PutTextScaled(dc, CellY(s.line), CellX(s.column), text, 1.0);
  if (mistyped) SetColors(dc, ColorBlack, ColorWhite);
}

void DrawKanaText(DeviceContext& dc) {
  const PracticeSessionState& s = PracticeSession;
  for (int n = 0; n < s.totalChars && n < 400; ++n) {
    const int line = n / Cells;
    const int column = n % Cells;
    DrawCell(dc, line, column, s.wrongPending == 1 && line == s.line && column == s.column);
  }
  // A second pass, so that no cell drawn later covers an underline. It stops at the cursor, since
  // cells from there on are not typed yet.
  for (int n = 0; n < s.totalChars && n < 400; ++n) {
    const int line = n / Cells;
    const int column = n % Cells;
    if (line > s.line || (line == s.line && column >= s.column)) break;
    Underline(dc, CellY(line), CellX(column), TwoCells, 1, ColorBlue);
  }
}

void ShowRomajiSpeeds(DeviceContext& dc) {
  // currentSpeed is kana a minute and secondSpeed correct keys a minute, so the two differ by the
  // letters each kana takes.
  const PracticeSessionState& s = PracticeSession;
  if (English()) {
    DrawStatisticsLine(dc, 80, 176, ColorNavy, "Type Speed Alphabet%6.1lf", s.secondSpeed);
    DrawStatisticsLine(dc, 80, 384, ColorNavy, "Romaji%6.1lf/min", s.currentSpeed);
  } else {
    DrawStatisticsLine(dc, 80, 160, ColorNavy, CP932("打鍵数%6.1lf回／分"), s.secondSpeed);
    DrawStatisticsLine(dc, 80, 336, ColorNavy, CP932("入力速度%6.1lf文字／分"), s.currentSpeed);
  }
}

void ShowRomajiErrorCount(DeviceContext& dc) {
  DrawStatisticsLine(dc, 80, 520, ColorMaroon,
                     English() ? "Error Count%3d" : CP932("ミスタッチ%3d回"),
                     PracticeSession.errorCount);
}

void DrawRomajiScreen(DeviceContext& dc) {
  const PracticeSessionState& s = PracticeSession;
  ClearScreen(dc);
  DrawDrillTitle(dc, CP932("●●●  %s　●●●"));
  SetColors(dc, ColorNavy, ColorWhite);
  if (English()) {
    PutText(dc, 32, 240, CP932("Romaji＝"));
  } else {
    PutText(dc, 32, 224, CP932("ローマ字＝"));
  }
  SetColors(dc, ColorBlack, ColorWhite);
  DrawRomajiBox(dc);
  DrawTimeLimit(dc);
  DrawKanaText(dc);
  if (s.practiceCount && *s.practiceCount != 0) ShowPracticeCount(dc, CornerLayout);
  if (s.errorCount != 0) ShowRomajiErrorCount(dc);
  if (s.secondSpeed != 0) ShowRomajiSpeeds(dc);
  if (s.elapsed != 0) ShowElapsed(dc, s.shownSeconds);
  // This is the stored best: a new one on the result screen shows here once CommitBest has stored
  // it and the screen is drawn again.
  if (s.bestSpeed && *s.bestSpeed != 0) {
    DrawStatisticsLine(
        dc, 64, English() ? 232 : 304, ColorGreen,
        English() ? "Maximum Type Speed Romaji%6.1lf/min" : CP932("最高入力速度%6.1lf文字／分"),
        *s.bestSpeed);
    DrawStatisticsLine(dc, 64, 520, ColorGreen, English() ? "Date %s" : CP932("達成日 %s"),
                       s.recordDate ? s.recordDate : "");
  }
  DrawTimedDrillHints(dc);
}
