/*
 * Draws the practice record screen onto a device context that records its calls, then reads the
 * drawn characters, positions and colours back out of that recording. Each test fills the shared
 * PracticeRecords (or leaves it as the fixture reset it), calls DrawRecordScreen, and only then
 * queries the result. Positions are given in the screen's own units and converted to pixels for
 * the comparison, and a character cell is 8 units wide.
 */
#include "records/record_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/fake_clock.h"
#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

namespace {

class RecordScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ResetRecords();
    ClientRect = {0, 0, 642, 402};
    // Puts the start 65 seconds before the fake clock's present, which the screen shows as 1
    // minute 5 seconds of elapsed time.
    PracticeRecords.StartTimestamp = clock.now.seconds - 65;
  }
  void TearDown() override { ResetTextScreen(); }
  // The text drawn on the row of y, from x on, in the order drawn.
  std::string Row(int y, int x = 0) const {
    // Gaps that were never drawn leave no trace in this string, so columns that are apart on
    // screen can run together here. A row without text gives an empty string.
    std::string s;
    for (const auto& c : dc.Of(DrawCall::Text)) {
      if (c.y1 == ToPixelY(y) && c.x1 >= ToPixelX(x)) s += ToUtf8(c.ch);
    }
    return s;
  }
  Colorref ColourAt(int y, int x) const {
    for (const auto& c : dc.Of(DrawCall::Text)) {
      if (c.y1 == ToPixelY(y) && c.x1 == ToPixelX(x)) return c.textColor;
    }
    // No character starts at exactly this cell.
    return 0xFFFFFFFF;
  }
  FakeClock clock;
  RecordingDc dc;
};

}  // namespace

TEST_F(RecordScreenTest, WithoutRecordsOnlyTheTimeSinceStartUpIsAboveZero) {
  DrawRecordScreen(dc);
  // The ESC hint shares this row, starting at x 344, so it follows the time without a space.
  EXPECT_EQ(Row(1), "Past Practice Time      0hour 0min 0secPress ESC Key to Return to Menu");
  EXPECT_EQ(Row(16), "Current Elapsed Time    0hour 1min 5sec");
  EXPECT_EQ(Row(48), "Practice item     Type speed per minute         Date        Practice time");
  // The 6 and 8 blanks fill the speed and date columns of a record that has neither.
  EXPECT_EQ(Row(64), "Position Practice" + std::string(6 + 8, ' ') + "    0hour 0min 0sec");
  EXPECT_EQ(Row(96), "Home Row" + std::string(6 + 8, ' ') + "    0hour 0min 0sec");
  EXPECT_EQ(Row(336), "8086 Assembler" + std::string(6 + 8, ' ') + "    0hour 0min 0sec");
  EXPECT_EQ(ColourAt(1, 1), ColorGreen);
  EXPECT_EQ(ColourAt(1, 344), ColorNavy);
  EXPECT_EQ(ColourAt(48, 1), ColorNavy);
  EXPECT_EQ(ColourAt(96, 1), ColorBrown);
  EXPECT_EQ(dc.TextColor(), ColorBlack);
}

TEST_F(RecordScreenTest, SpeedsDatesAndTimesStandInTheirColumns) {
  SpeedRecord& home = PracticeRecords.RandomRecords[0];
  home.BestSpeed = 123.4;
  // Nine bytes copy the eight characters and the terminating zero.
  std::memcpy(home.Date, "97/05/23", 9);
  // 43503 seconds in all, shown as 12hour 5min 3sec with the hours padded to five places.
  home.PracticeSeconds = 12 * 3600 + 5 * 60 + 3;
  SpeedRecord& all = PracticeRecords.RandomRecords[7];
  all.BestSpeed = 1234.5;
  SpeedRecord& c = PracticeRecords.WordRecords[2];
  c.BestSpeed = 0.0;  // a stored date with no speed shows blanks for the speed
  std::memcpy(c.Date, "99/01/02", 9);
  // Two hours and one second.
  PracticeRecords.PastPracticeSeconds = 7201;
  DrawRecordScreen(dc);
  EXPECT_EQ(Row(96, 265).substr(0, 6), " 123.4");
  EXPECT_EQ(Row(96, 353).substr(0, 8), "97/05/23");
  EXPECT_EQ(Row(96, 433), "   12hour 5min 3sec");
  // Six characters fill the speed column completely, whereas 123.4 above needs a leading blank.
  EXPECT_EQ(Row(208, 265).substr(0, 6), "1234.5");
  EXPECT_EQ(Row(272, 265).substr(0, 14), "      99/01/02");
  EXPECT_EQ(Row(1).substr(0, 39), "Past Practice Time      2hour 0min 1sec");
}

TEST_F(RecordScreenTest, JapaneseWordingForTheTopLinesAndUnits) {
  UseEnglish = 0;
  DrawRecordScreen(dc);
  // The length is counted in UTF-8 bytes, as Row returns UTF-8, so the cut falls on a character
  // boundary.
  EXPECT_EQ(Row(1, 1).substr(0, std::string("前回までの練習時間　    0時間 0分 0秒").size()),
            "前回までの練習時間　    0時間 0分 0秒");
  EXPECT_NE(Row(1, 344).find("ESCキーを押すとメニューに戻ります"), std::string::npos);
  EXPECT_EQ(Row(16), "今回の練習時間　　　    0時間 1分 5秒");
  // The column headings and row labels stay English even with UseEnglish at 0.
  EXPECT_EQ(Row(48), "Practice item     Type speed per minute         Date        Practice time");
  EXPECT_EQ(Row(96, 0).substr(0, 8), "Home Row");
  EXPECT_NE(Row(96).find("0時間 0分 0秒"), std::string::npos);
}

TEST_F(RecordScreenTest, TheRomajiGroupStandsBelowTheWords) {
  SpeedRecord& word = PracticeRecords.RomajiRecords[1];
  word.BestSpeed = 45.5;
  std::memcpy(word.Date, "26/12/18", 9);
  word.PracticeSeconds = 125;
  DrawRecordScreen(dc);
  EXPECT_EQ(Row(368), "Japanese Romaji Random" + std::string(6 + 8, ' ') + "    0hour 0min 0sec");
  // The speed is padded to "  45.5" and the date follows directly in the string; 125 seconds
  // become 2min 5sec.
  EXPECT_EQ(Row(384), "Japanese Romaji Word  45.526/12/18    0hour 2min 5sec");
  EXPECT_EQ(ColourAt(384, 1), ColorBrown);
}

TEST_F(RecordScreenTest, EveryRowStandsOnItsLineWithItsLabel) {
  const struct {
    int y;
    const char* label;
  } rows[] = {
      {64, "Position Practice"},
      {96, "Home Row"},
      {112, "Upper Row"},
      {128, "Home+Upper Row"},
      {144, "Lower Row"},
      {160, "Home+Lower Row"},
      {176, "Home+Upper+Lower Row"},
      {192, "Number Row"},
      {208, "All Row"},
      {240, "Basic English Word"},
      {256, "MSDOS Command"},
      {272, "C Language"},
      {288, "Pascal"},
      {304, "FORTRAN"},
      {320, "BASIC"},
      {336, "8086 Assembler"},
      {368, "Japanese Romaji Random"},
      {384, "Japanese Romaji Word"},
  };
  DrawRecordScreen(dc);
  for (const auto& r : rows) {
    const std::string row = Row(r.y);
    EXPECT_EQ(row.substr(0, std::strlen(r.label)), r.label) << r.y;
    EXPECT_EQ(ColourAt(r.y, 1), ColorBrown) << r.label;
    // The time column: "%5dhour" from x 433 on.
    EXPECT_EQ(Row(r.y, 433).substr(0, 9), "    0hour") << r.label;
  }
  // No row anywhere else: the lines between the groups stay empty.
  for (int y : {80, 224, 352}) {
    EXPECT_EQ(Row(y), "") << y;
  }
}

TEST_F(RecordScreenTest, EachColumnStartsAtItsOwnCell) {
  SpeedRecord& home = PracticeRecords.RandomRecords[0];
  home.BestSpeed = 123.4;
  std::memcpy(home.Date, "97/05/23", 9);
  home.PracticeSeconds = 3600;
  DrawRecordScreen(dc);
  // Stops the test here if nothing was drawn, since the next line indexes the first call.
  ASSERT_FALSE(dc.calls.empty());
  EXPECT_EQ(dc.calls[0].kind, DrawCall::Fill) << "the screen is cleared first";
  const auto at = [&](int y, int x) {
    for (const auto& c : dc.Of(DrawCall::Text)) {
      if (c.y1 == ToPixelY(y) && c.x1 == ToPixelX(x)) return ToUtf8(c.ch);
    }
    // Tells a cell that was never drawn from one where a blank was drawn.
    return std::string("none");
  };
  // Home Row at y 96: label at x 1, speed at 265, date at 353, time at 433.
  EXPECT_EQ(at(96, 1), "H");
  EXPECT_EQ(at(96, 265), " ");
  // " 123.4" begins with a blank at 265, so its first digit is one cell on, at 273.
  EXPECT_EQ(at(96, 273), "1");
  EXPECT_EQ(at(96, 353), "9");
  EXPECT_EQ(at(96, 433), " ");
  // One hour in a five-place field has four blanks first, which puts the digit at 433 + 32 = 465.
  EXPECT_EQ(at(96, 433 + 4 * 8), "1");
  EXPECT_EQ(at(112, 265), " ") << "Upper Row has no best: blanks in the speed column";
  EXPECT_EQ(at(16, 1), "C");
  EXPECT_EQ(ColourAt(16, 1), ColorGreen);
}
