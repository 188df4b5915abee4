/*
 * Checks the practice arithmetic on plain values, and the status lines by drawing them into a
 * recording device context and reading back their text, place and colour. Some drawing functions
 * take their number as an argument and others read it from the shared PracticeSession, so a test
 * has to fill the session before it draws. The fixture resets the text screen and the practice
 * state before and after each test, because both are shared.
 */
#include "practice/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/shift_jis.h"
#include "practice/practice_session.h"
#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

namespace {

class StatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ResetPractice();
    ClientRect = {0, 0, 642, 402};
  }
  void TearDown() override {
    ResetTextScreen();
    ResetPractice();
  }
  // The text drawn, its first glyph's pixel position and colour.
  struct Drawn {
    std::string text;
    int x, y;
    Colorref colour;
  };
  // The text joins everything drawn, while place and colour come from the first text call alone,
  // so a line drawn in pieces is judged by where it starts. The early return keeps t[0] from being
  // read out of an empty list.
  static Drawn Of(const RecordingDc& dc) {
    const auto t = dc.Of(DrawCall::Text);
    if (t.empty()) return {"", -1, -1, 0};
    return {dc.Text(), t[0].x1, t[0].y1, t[0].textColor};
  }
  static int X(int logical) { return ToPixelX(logical) + 8 - 8; }
  static int Y(int logical) { return ToPixelY(logical); }
};

}  // namespace

TEST_F(StatisticsTest, ElapsedSeconds) {
  // From 12.950 to 13.020 is 0.07 s, although the milliseconds alone go down. An end before the
  // start, as in the last two rows, gives 0 and not a negative time.
  const struct {
    ClockReading a, b;
    double seconds;
  } cases[] = {
      {{12, 950}, {13, 20}, 0.07}, {{100, 0}, {160, 300}, 60.3}, {{5, 500}, {5, 500}, 0.0},
      {{10, 0}, {9, 999}, 0.0},    {{10, 999}, {10, 0}, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ElapsedSeconds(c.a, c.b), c.seconds, 1e-9);
}

TEST_F(StatisticsTest, SpeedsAndFolding) {
  // Speed is keys / seconds * 60, so 90 keys in 45.5 s make 118.68. A time of zero gives speed 0
  // in both forms instead of a division by zero.
  EXPECT_NEAR(SpeedPerMinute(90, 45.5), 118.68, 0.01);
  EXPECT_EQ(SpeedPerMinute(90, 60.0), 90.0);
  EXPECT_EQ(SpeedPerMinute(90, 0.0), 0.0);
  EXPECT_EQ(SpeedPerMinuteWhole(30, 20), 90.0);
  EXPECT_EQ(SpeedPerMinuteWhole(30, 0), 0.0);
  EXPECT_EQ(WholeSeconds(59.99), 59.0);
  EXPECT_EQ(WholeSeconds(0.999), 0.0);
  // Codes from 128 up come out as key - 256, the value of a signed byte, so 0xB1 gives -79.
  const struct {
    int key, folded;
  } keys[] = {{'a', 'A'}, {'z', 'Z'},         {'A', 'A'},  {'5', '5'}, {';', ';'},
              {' ', ' '}, {0xB1, 0xB1 - 256}, {128, -128}, {255, -1},  {13, 13}};
  for (const auto& k : keys)
    EXPECT_EQ(UpperKey(k.key), k.folded) << k.key;
}

TEST_F(StatisticsTest, LinesKeepTheirPlacesWidthsAndColours) {
  int count = 7;
  // The count is read through this pointer, so the local must live until the last draw.
  PracticeSession.practiceCount = &count;
  PracticeSession.typedCount = 5;
  PracticeSession.elapsed = 41.0;
  const struct {
    int english;
    void (*draw)(DeviceContext&);
    const char* text;
    // Note the order: y stands before x in each row.
    int y, x;
    Colorref colour;
  } cases[] = {
      {1, [](DeviceContext& dc) { ShowElapsed(dc, 5.0); }, "Elapsed Time 5sec", 80, 8, ColorNavy},
      {0, [](DeviceContext& dc) { ShowElapsed(dc, 5.0); }, "経過時間 5秒", 80, 32, ColorNavy},
      {1, [](DeviceContext& dc) { ShowElapsed(dc, 37.25); }, "Elapsed Time37.25sec", 80, 8,
       ColorNavy},
      {1, [](DeviceContext& dc) { ShowCurrentSpeed(dc, 118.68); }, "Current Type Speed 118.7/min",
       80, 184, ColorNavy},
      {0, [](DeviceContext& dc) { ShowCurrentSpeed(dc, 90.0); }, "入力速度  90.0文字／分", 80, 192,
       ColorNavy},
      {1, [](DeviceContext& dc) { ShowErrorCount(dc, 3); }, "Error Count  3", 80, 424, ColorMaroon},
      {0, [](DeviceContext& dc) { ShowErrorCount(dc, 3); }, "ミスタッチ  3回", 80, 392,
       ColorMaroon},
      {1, [](DeviceContext& dc) { ShowPositionErrorCount(dc, 12); }, "Error Count 12", 48, 512,
       ColorMaroon},
      {1, [](DeviceContext& dc) { ShowPracticeCount(dc, TypingLayout); }, "Practice Count   7", 16,
       248, ColorGreen},
      {1, [](DeviceContext& dc) { ShowPracticeCount(dc, CornerLayout); }, "Practice Count   7", 16,
       480, ColorGreen},
      {0, [](DeviceContext& dc) { ShowPracticeCount(dc, CornerLayout); }, "練習回数   7回", 16, 512,
       ColorGreen},
      {1, ShowTypeCount, "Type count   5", 32, 512, ColorTeal},
      {0, ShowTypeCount, "正解  5回", 32, 512, ColorTeal},
      {1, ShowTimeTaken, "It took  41sec to finish", 32, 1, ColorNavy},
      {0, ShowTimeTaken, "今回は    41秒かかりました", 32, 1, ColorNavy},
  };
  for (const auto& c : cases) {
    UseEnglish = c.english;
    // A new recorder for each case, since Of takes the place from the first text it holds.
    RecordingDc dc;
    c.draw(dc);
    const Drawn d = Of(dc);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.x, X(c.x)) << c.text;
    EXPECT_EQ(d.y, Y(c.y)) << c.text;
    EXPECT_EQ(d.colour, c.colour) << c.text;
    // Each line must put the colour back to black, or the next text drawn would inherit it.
    EXPECT_EQ(dc.TextColor(), ColorBlack);
  }
}

TEST_F(StatisticsTest, ACompletedTextShowsTwoDecimalsEvenWhenWhole) {
  // The finished flag decides here, not the value: 30.0 shows as 30.00 with it set, and 60.0 shows
  // as 60 without it.
  PracticeSession.finished = 1;
  RecordingDc dc;
  ShowElapsed(dc, 30.0);
  EXPECT_EQ(dc.Text(), "Elapsed Time30.00sec");
  PracticeSession.finished = 0;
  RecordingDc running;
  ShowElapsed(running, 60.0);
  EXPECT_EQ(running.Text(), "Elapsed Time60sec");
}
