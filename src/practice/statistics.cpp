/*
 * Turns clock readings and counts into seconds and speeds a minute, and draws them as the
 * statistics lines the drills share. The calculations depend on their arguments alone, while
 * several of the drawing functions read PracticeSession directly. UseEnglish picks the wording and
 * often the column.
 */
#include "practice/statistics.h"

#include <cstdio>

#include "platform/shift_jis.h"
#include "practice/practice_session.h"
#include "textscreen/text_screen.h"

// The milliseconds may go negative and still come out right: from 10 s 900 ms to 12 s 100 ms is 2
// - 0.8 = 1.2. A clock set back gives 0.
double ElapsedSeconds(const ClockReading& earlier, const ClockReading& later) {
  const double s = static_cast<double>(later.seconds - earlier.seconds) +
                   (later.milliseconds - earlier.milliseconds) / 1000.0;
  return s < 0 ? 0.0 : s;
}

double WholeSeconds(double seconds) {
  return static_cast<double>(static_cast<long long>(seconds));
}

// No time gives a speed of 0 instead of a division by zero.
double SpeedPerMinute(int count, double seconds) {
  return seconds == 0.0 ? 0.0 : count / seconds * 60.0;
}

double SpeedPerMinuteWhole(int count, int seconds) {
  return seconds == 0 ? 0.0 : count / static_cast<double>(seconds) * 60.0;
}

// Codes from 128 up become negative, 177 giving -79, so they cannot equal a letter.
int UpperKey(int key) {
  if (key >= 'a' && key <= 'z') return key - 32;
  if (key >= 128) return static_cast<signed char>(key & 0xFF);
  return key;
}

namespace {

bool English() {
  return UseEnglish == 1;
}

}  // namespace

// During a run a whole number is printed without decimals. Once finished is set even 42 seconds
// appear as 42.00, so finished must be set before the call.
void ShowElapsed(DeviceContext& dc, double t) {
  const long whole = static_cast<long>(t);
  const double fraction = t - static_cast<double>(whole);
  const int x = English() ? 8 : 32;
  if (fraction == 0.0 && PracticeSession.finished == 0) {
    DrawStatisticsLine(dc, 80, x, ColorNavy,
                       English() ? "Elapsed Time%2ldsec" : CP932("経過時間%2ld秒"), whole);
  } else {
    DrawStatisticsLine(dc, 80, x, ColorNavy,
                       English() ? "Elapsed Time%5.2lfsec" : CP932("経過時間%5.2lf秒"), t);
  }
}

void ShowCurrentSpeed(DeviceContext& dc, double speed) {
  DrawStatisticsLine(dc, 80, English() ? 184 : 192, ColorNavy,
                     English() ? "Current Type Speed%6.1lf/min" : CP932("入力速度%6.1lf文字／分"),
                     speed);
}

void ShowErrorCount(DeviceContext& dc, int count) {
  DrawStatisticsLine(dc, 80, English() ? 424 : 392, ColorMaroon,
                     English() ? "Error Count%3d" : CP932("ミスタッチ%3d回"), count);
}

void ShowPositionErrorCount(DeviceContext& dc, int count) {
  DrawStatisticsLine(dc, 48, 512, ColorMaroon,
                     English() ? "Error Count%3d" : CP932("ミスタッチ%3d回"), count);
}

// A drill without a counter shows 0.
void ShowPracticeCount(DeviceContext& dc, CountLayout layout) {
  const int count = PracticeSession.practiceCount ? *PracticeSession.practiceCount : 0;
  const int x = layout == TypingLayout ? 248 : (English() ? 480 : 512);
  DrawStatisticsLine(dc, 16, x, ColorGreen,
                     English() ? "Practice Count%4d" : CP932("練習回数%4d回"), count);
}

void ShowTypeCount(DeviceContext& dc) {
  DrawStatisticsLine(dc, 32, 512, ColorTeal, English() ? "Type count %3d" : CP932("正解%3d回"),
                     PracticeSession.typedCount);
}

void ShowTimeTaken(DeviceContext& dc) {
  DrawStatisticsLine(
      dc, 32, 1, ColorNavy,
      English() ? "It took%4.0lfsec to finish" : CP932("今回は  %4.0lf秒かかりました"),
      PracticeSession.elapsed);
}
