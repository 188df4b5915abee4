/*
 * Draws the practice record page from PracticeRecords. DrawRecordScreen clears the screen, prints
 * the two time totals and the column header, then hands each group's table to DrawRecordRows,
 * which pairs row i of the table with record i. Table order must therefore match the order of the
 * record arrays. Colours set on the device context apply to the drawing calls that follow, so each
 * SetColors comes before its text.
 */
#include "records/record_screen.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/shift_jis.h"
#include "textscreen/text_screen.h"

const TextItem PositionRecordRows[] = {{64, 1, "Position Practice"}, {0, 0, nullptr}};
const TextItem RandomRecordRows[] = {
    {96, 1, "Home Row"},    {112, 1, "Upper Row"},      {128, 1, "Home+Upper Row"},
    {144, 1, "Lower Row"},  {160, 1, "Home+Lower Row"}, {176, 1, "Home+Upper+Lower Row"},
    {192, 1, "Number Row"}, {208, 1, "All Row"},        {0, 0, nullptr},
};
// Seven rows for an array of eight: the closing null entry keeps the last, unused record off the
// screen.
const TextItem WordRecordRows[] = {
    {240, 1, "Basic English Word"},
    {256, 1, "MSDOS Command"},
    {272, 1, "C Language"},
    {288, 1, "Pascal"},
    {304, 1, "FORTRAN"},
    {320, 1, "BASIC"},
    {336, 1, "8086 Assembler"},
    {0, 0, nullptr},
};

const TextItem RomajiRecordRows[] = {
    {368, 1, "Japanese Romaji Random"}, {384, 1, "Japanese Romaji Word"}, {0, 0, nullptr}};

namespace {

const TextItem ColumnHeader[] = {
    {48, 1, "Practice item     Type speed per minute         Date        Practice time"},
    {0, 0, nullptr}};

template <typename... Args>
void Put(DeviceContext& dc, int y, int x, const char* format, Args... args) {
  // Text past 127 bytes is cut.
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  PutText(dc, y, x, text);
}

// Both wordings must take three ints in the order hours, minutes, seconds, since either may be
// used as the format.
void PutTime(DeviceContext& dc, int y, int x, const char* english, const char* japanese,
             int seconds) {
  const SplitTime t = SplitSeconds(seconds);
  Put(dc, y, x, UseEnglish == 1 ? english : japanese, t.hours, t.minutes, t.seconds);
}

}  // namespace

// Exactly one of records and seconds is needed: with records null, seconds is read at each row's
// index and must have an entry for it.
void DrawRecordRows(DeviceContext& dc, const TextItem* table, const SpeedRecord* records,
                    const int* seconds) {
  for (int i = 0; table[i].text != nullptr; ++i) {
    const int y = table[i].y;
    const int x = table[i].x;
    PutText(dc, y, x, table[i].text);
    // A speed of 0.0 means no record yet and is drawn as six blanks, the width of the number it
    // replaces.
    if (records && records[i].BestSpeed != 0.0) {
      Put(dc, y, x + 264, "%6.1lf", records[i].BestSpeed);
    } else {
      PutText(dc, y, x + 264, "      ");
    }
    // Starts as eight blanks, so a Date that ends early keeps blanks in its remaining places; the
    // loop stops at index 7 and leaves the terminator alone.
    char date[9] = "        ";
    if (records) {
      for (int k = 0; k < 8 && records[i].Date[k] != 0; ++k)
        date[k] = records[i].Date[k];
    }
    PutText(dc, y, x + 352, date);
    PutTime(dc, y, x + 432, "%5dhour%2dmin%2dsec", CP932("%5d時間%2d分%2d秒"),
            records ? records[i].PracticeSeconds : seconds[i]);
  }
}

void DrawRecordScreen(DeviceContext& dc) {
  const RecordStore& r = PracticeRecords;
  const bool english = UseEnglish == 1;
  ClearScreen(dc);
  SetColors(dc, ColorGreen, ColorWhite);
  PutTime(dc, 1, 1, "Past Practice Time  %5dhour%2dmin%2dsec",
          CP932("前回までの練習時間　%5d時間%2d分%2d秒"), r.PastPracticeSeconds);
  SetColors(dc, ColorNavy, ColorWhite);
  PutText(dc, 1, 344,
          english ? "Press ESC Key to Return to Menu" : CP932("ESCキーを押すとメニューに戻ります"));
  SetColors(dc, ColorGreen, ColorWhite);
  // Counted from StartTimestamp up to this call, so the figure is fixed once drawn.
  PutTime(dc, 16, 1, "Current Elapsed Time%5dhour%2dmin%2dsec",
          CP932("今回の練習時間　　　%5d時間%2d分%2d秒"),
          static_cast<int>(CalendarSeconds() - r.StartTimestamp));
  SetColors(dc, ColorNavy, ColorWhite);
  PutTextList(dc, ColumnHeader);
  SetColors(dc, ColorBrown, ColorWhite);
  // A single int passed as a one-row array, which works because PositionRecordRows has just one
  // row.
  DrawRecordRows(dc, PositionRecordRows, nullptr, &r.PositionPracticeSeconds);
  DrawRecordRows(dc, RandomRecordRows, r.RandomRecords, nullptr);
  DrawRecordRows(dc, WordRecordRows, r.WordRecords, nullptr);
  DrawRecordRows(dc, RomajiRecordRows, r.RomajiRecords, nullptr);
  SetColors(dc, ColorBlack, ColorWhite);
}
