/*
 * Runs the drill that asks for one key at a time beside an on-screen keyboard. PositionDrillKey
 * acts by ScreenMode, where 3 is a run under way and 4 its result screen; a struck letter goes on
 * to CorrectKey or WrongKey, and the sixtieth correct one to FinishRun. The run's state lives in
 * PracticeSession, from which DrawPositionScreen can rebuild the screen. During a run with the
 * keyboard guide hidden, a timer lights the awaited key after a delay, and a highlightedKey of 0
 * means that this timer is still pending.
 */
#include "practice/position_practice.h"

#include <cstring>

#include "keyguide/keyboard_guide.h"
#include "platform/random.h"
#include "platform/shift_jis.h"
#include "practice/practice_session.h"
#include "practice/statistics.h"
#include "progress/key_statistics.h"
#include "screens/screen_state.h"
#include "textscreen/text_screen.h"

namespace {

const TextItem NextKeyLabel[] = {{32, 304, "is next key to press"}, {0, 0, nullptr}};

const TextItem* CancelHint() {
  static const TextItem english[] = {{32, 1, "Press ESC key to cancel"}, {0, 0, nullptr}};
  static const TextItem japanese[] = {{32, 1, CP932("ESCキーを押すと中断します")}, {0, 0, nullptr}};
  return UseEnglish == 1 ? english : japanese;
}

const TextItem* KeyguideHint() {
  return KeyguideMode == KeyguideShown ? KeyguideHideHint : KeyguideShowHint;
}

KeyLook PlainLook() {
  return KeyguideMode == KeyguideShown ? LookNormal : LookUnlabelled;
}

// The delay timer's id is the awaited key's own code, 65 for A, so it can be killed only while
// expectedKey is still the key it was set for. DispatchTimer takes ids other than the two clock
// ids as this timer.
unsigned DelayId() {
  return static_cast<unsigned>(PracticeSession.expectedKey);
}

// Passing the old position keeps the same key from coming twice in a row in a set of two or more.
void NextKey(const char* keySet) {
  PracticeSessionState& s = PracticeSession;
  s.keyPos = PickKeyPosition(keySet, s.keyPos);
  s.expectedKey = static_cast<unsigned char>(keySet[s.keyPos]);
}

void SwitchKeyguideDuringRun(WindowServices& view, DeviceContext& dc) {
  PracticeSessionState& s = PracticeSession;
  // Erased first, while KeyguideMode still tells which hint is on screen.
  EraseTextList(dc, KeyguideHint());
  if (KeyguideMode == KeyguideShown) {
    DrawTextList(dc, KeyguideShowHint, ColorTeal);
    DrawKeyboard(dc, LabelsBlanked);
    MarkFinger(dc, s.highlightedKey, true);
    s.highlightedKey = 0;
    ShowKey(dc, s.lastWrongKey, LookWrong);
    view.SetTimer(DelayId(), s.typedCount == 0 ? KeyguideFirstDelayMs : KeyguideNextDelayMs);
    KeyguideMode = KeyguideHidden;
  } else {
    DrawTextList(dc, KeyguideHideHint, ColorTeal);
    view.KillTimer(DelayId());
    DrawKeyboard(dc, LabelsOnly);
    s.highlightedKey = s.expectedKey;
    ShowKey(dc, s.highlightedKey, LookHighlighted);
    ShowKey(dc, s.lastWrongKey, LookWrong);
    MarkFinger(dc, s.highlightedKey, false);
    KeyguideMode = KeyguideShown;
  }
}

void SwitchKeyguideAfterRun(DeviceContext& dc) {
  PracticeSessionState& s = PracticeSession;
  // The labels are drawn anew with nothing lit, so a later repaint must not light a key.
  s.highlightedKey = 0;
  s.lastWrongKey = 0;
  if (KeyguideMode == KeyguideShown) {
    DrawKeyboard(dc, LabelsBlanked);
    if (s.advice == 1) {
      EraseTextList(dc, AdviceHideKeyguide);
      s.advice = 0;
    }
    EraseTextList(dc, KeyguideHideHint);
    DrawTextList(dc, KeyguideShowHint, ColorTeal);
    KeyguideMode = KeyguideHidden;
  } else {
    if (s.advice == 2) {
      EraseTextList(dc, AdviceShowKeyguide);
      s.advice = 0;
    }
    DrawKeyboard(dc, LabelsOnly);
    EraseTextList(dc, KeyguideShowHint);
    DrawTextList(dc, KeyguideHideHint, ColorTeal);
    KeyguideMode = KeyguideShown;
  }
}

void FinishRun(DeviceContext& dc) {
  PracticeSessionState& s = PracticeSession;
  s.nowStamp = ReadClock();
  s.elapsed = ElapsedSeconds(s.startStamp, s.nowStamp);
  // A clock that shows no progress, or has gone back, counts as one second, so that the speed is
  // not worked out over zero time.
  if (s.elapsed <= 0) s.elapsed = 1.0;
  s.measuredSeconds = s.elapsed;
  s.elapsed = WholeSeconds(s.elapsed);
  AddPracticeTime(s.elapsed);
  EraseTextList(dc, CancelHint());
  ShowTimeTaken(dc);
  DrawHands(dc, false);
  s.result = NotImproved;
  ScreenMode = 4;
  // Up to 5 errors with the guide shown suggests hiding it, and 15 or more with it hidden suggests
  // showing it. From 6 to 14 errors no advice is given.
  if (s.errorCount <= 5 && KeyguideMode == KeyguideShown) {
    s.advice = 1;
    DrawTextList(dc, AdviceHideKeyguide, ColorGreen);
  } else if (s.errorCount >= 15 && KeyguideMode == KeyguideHidden) {
    s.advice = 2;
    DrawTextList(dc, AdviceShowKeyguide, ColorGreen);
  }
  if (s.practiceCount) ++*s.practiceCount;
  // The screen shows whole seconds; the history keeps the time measured.
  QueueRunForHistory(s.measuredSeconds, SpeedPerMinute(s.typedCount, s.measuredSeconds));
  ShowPracticeCount(dc, CornerLayout);
  DrawTextList(dc, ResultHints, ColorTeal);
}

void CorrectKey(WindowServices& view, DeviceContext& dc) {
  PracticeSessionState& s = PracticeSession;
  // The clock starts at the first correct key, so a run's time spans the 59 correct keys after it,
  // and wrong keys before it cost no time.
  if (s.started == 0) {
    s.startStamp = ReadClock();
    s.started = 1;
  }
  // This has to come before NextKey, which changes expectedKey and with it the timer's id. A lit
  // key means the timer has already fired and been killed.
  if (KeyguideMode == KeyguideHidden && s.highlightedKey == 0) view.KillTimer(DelayId());
  ShowKey(dc, s.lastWrongKey, PlainLook());
  s.lastWrongKey = 0;
  ShowKey(dc, s.highlightedKey, PlainLook());
  MarkFinger(dc, s.highlightedKey, true);
  s.highlightedKey = 0;
  ++s.typedCount;
  ShowTypeCount(dc);
  if (s.typedCount >= PositionRunKeys) {
    FinishRun(dc);
    return;
  }
  NextKey(s.keySet);
  if (KeyguideMode == KeyguideShown) {
    s.highlightedKey = s.expectedKey;
  } else {
    view.SetTimer(DelayId(), KeyguideNextDelayMs);
  }
  ShowNextKey(dc, s.expectedKey);
  RedrawCapsUnderNextKey(dc, KeyguideMode == KeyguideShown ? CapsWithLabels : CapsWithoutLabels);
  if (s.highlightedKey != 0) {
    ShowKey(dc, s.highlightedKey, LookHighlighted);
    MarkFinger(dc, s.highlightedKey, false);
  }
}

void WrongKey(WindowServices& view, DeviceContext& dc, int k) {
  PracticeSessionState& s = PracticeSession;
  ++s.errorCount;
  // A mistake starts the wait again: the hint comes two seconds after the last wrong key, even if
  // the longer first delay was running.
  if (KeyguideMode == KeyguideHidden && s.highlightedKey == 0) {
    view.KillTimer(DelayId());
    view.SetTimer(DelayId(), KeyguideNextDelayMs);
  }
  ShowKey(dc, s.lastWrongKey, PlainLook());
  s.lastWrongKey = k;
  ShowKey(dc, k, LookWrong);
  ShowPositionErrorCount(dc, s.errorCount);
}

}  // namespace

// A random step of 1 to n - 1 forward from previous, wrapping round, cannot land on it again. With
// 8 keys, previous 6 and f 0.5, the step is 3 + 1 and the result 10 % 8 = 2. With fewer than two
// keys the result is 0. This holds while NextRandom stays below 32768, which keeps f under 1.
int PickKeyPosition(const char* keySet, int previous) {
  const int n = static_cast<int>(std::strlen(keySet));
  const double f = NextRandom() / 32768.0;
  if (previous < 0 || n < 2) return static_cast<int>(n * f);
  return (previous + static_cast<int>((n - 1) * f) + 1) % n;
}

void PositionDrillKey(WindowServices& view, DeviceContext& dc, int key) {
  PracticeSessionState& s = PracticeSession;
  // Space is taken here in both modes, before the letters, so it switches the guide and is not
  // counted as a struck key.
  if (key == ' ' && ScreenMode == 3) {
    SwitchKeyguideDuringRun(view, dc);
  } else if (key == ' ' && ScreenMode == 4) {
    SwitchKeyguideAfterRun(dc);
  } else if (key == 27 && ScreenMode == 3) {
    if (KeyguideMode == KeyguideHidden && s.highlightedKey == 0) view.KillTimer(DelayId());
    DrawHands(dc, false);
    // A run left before its first correct key has no start time, so no time is added.
    if (s.started == 1) {
      s.nowStamp = ReadClock();
      s.elapsed = ElapsedSeconds(s.startStamp, s.nowStamp);
      if (s.elapsed <= 0) s.elapsed = 1.0;
      AddPracticeTime(s.elapsed);
      s.started = 0;
    }
    ScreenMode = 4;
    s.result = NoResult;
    EraseTextList(dc, CancelHint());
    DrawTextList(dc, ResultHints, ColorTeal);
  } else if (key == 27 && ScreenMode == 4) {
    s.result = NoResult;
    s.advice = 0;
    LeaveDrill(dc);
  } else if (key == 13 && ScreenMode == 4) {
    ScreenMode = 3;
    s.typedCount = s.errorCount = s.started = s.advice = 0;
    s.result = NoResult;
    // The red key of the run before is not this run's.
    s.lastWrongKey = 0;
    // keyPos still holds the last run's key, so a new run does not open with it.
    NextKey(s.keySet);
    if (KeyguideMode == KeyguideShown) {
      s.highlightedKey = s.expectedKey;
    } else {
      s.highlightedKey = 0;
      view.SetTimer(DelayId(), KeyguideFirstDelayMs);
    }
    RepaintScreen(dc);
  } else if (ScreenMode == 3) {
    const int k = UpperKey(key);
    // Each key is shown only once the one before is struck: its time is the learner's
    // reaction as much as the finger's, so it is not taken for speed.
    RecordKeystroke(s.expectedKey, k, ClockMilliseconds(ReadClock()), false);
    // The keystroke is recorded above before either branch, because CorrectKey replaces
    // expectedKey.
    if (k == s.expectedKey) {
      CorrectKey(view, dc);
    } else {
      WrongKey(view, dc, k);
    }
  }
}

void DrawPositionScreen(DeviceContext& dc, const char* titleFormat) {
  const PracticeSessionState& s = PracticeSession;
  ClearScreen(dc);
  DrawDrillTitle(dc, titleFormat);
  if (ScreenMode != 4) DrawTextList(dc, CancelHint(), ColorTeal);
  DrawTextList(dc, KeyguideHint(), ColorTeal);
  if (s.practiceCount && *s.practiceCount != 0) ShowPracticeCount(dc, CornerLayout);
  DrawTextList(dc, NextKeyLabel, ColorTeal);
  ShowNextKey(dc, s.expectedKey);
  if (s.typedCount > 0) ShowTypeCount(dc);
  if (s.errorCount > 0) ShowPositionErrorCount(dc, s.errorCount);
  DrawKeyboard(dc, KeyguideMode == KeyguideShown ? CapsWithLabels : CapsWithoutLabels);
  if (ScreenMode != 4) DrawHands(dc, true);
  ShowKey(dc, s.highlightedKey, LookHighlighted);
  if (ScreenMode != 4) MarkFinger(dc, s.highlightedKey, false);
  ShowKey(dc, s.lastWrongKey, LookWrong);
  if (ScreenMode == 4) {
    if (s.result != NoResult) ShowTimeTaken(dc);
    if (s.advice == 1) DrawTextList(dc, AdviceHideKeyguide, ColorGreen);
    if (s.advice == 2) DrawTextList(dc, AdviceShowKeyguide, ColorGreen);
    DrawTextList(dc, ResultHints, ColorTeal);
  }
}

void DrawPositionDrill(DeviceContext& dc) {
  DrawPositionScreen(dc, CP932("●● Position Practice (%s) ●●"));
}
