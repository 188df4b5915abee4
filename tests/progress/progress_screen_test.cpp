#include "progress/progress_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "history_runs.h"
#include "progress/run_history.h"
#include "support/fake_clock.h"
#include "support/fake_window.h"
#include "support/recording_dc.h"
#include "support/syscall_faults.h"
#include "support/temp_dir.h"
#include "support/text_rows.h"
#include "textscreen/text_screen.h"

namespace {

constexpr const char* HomeRow = "Random Practice/Home Row";
constexpr const char* CLanguage = "English Word Practice/C Language";

// The formatted line carries its own line feed, so results can be joined directly into a history
// text.
std::string Line(const char* when, double speed, int keys, int errors, double seconds,
                 const char* drill = HomeRow) {
  return FormatHistoryLine(ARun(when, speed, keys, errors, drill, seconds));
}

// Three days of Home Row across the turn of the year, one of C Language before them.
std::string Fixture() {
  // C Language comes first so that Home Row, practised later, is the drill shown on opening. The
  // damaged line must be passed over without losing the run after it.
  return std::string(HistoryHeader) + "\n" +
         Line("2026-12-29T20:00:00+01:00", 60.0, 60, 0, 60.0, CLanguage) +
         Line("2026-12-30T10:00:00+01:00", 100.0, 100, 0, 60.0) +
         Line("2026-12-31T09:00:00+01:00", 180.0, 180, 20, 60.0) +
         Line("2026-12-31T09:05:00+01:00", 90.0, 90, 10, 60.0) +
         Line("2026-12-31T09:10:00+01:00", 80.0, 80, 0, 30.0) + "damaged line\n" +
         Line("2027-01-02T08:00:00+01:00", 120.0, 120, 0, 45.0);
}

class ProgressScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ResetProgressScreen();
    ClientRect = {0, 0, 642, 402};
    Today(2027, 1, 2);
  }
  void Today(int year, int month, int day) {
    clock.year = year;
    clock.month = month;
    clock.day = day;
  }
  void TearDown() override { ResetProgressScreen(); }

  void Show(const std::string& text) {
    ProgressHistory h;
    h.AddLines(text);
    ShowProgressOf(h);
  }
  // The reads of the history file that opening the screen makes, in pieces of 1 KB.
  static int ReadsOfOpening() {
    syscalls::StartLog();
    OpenProgressScreenWithin(HistoryFileLimit, 1024);
    int reads = 0;
    for (const std::string& c : syscalls::Log())
      reads += c == std::string("read ") + HistoryFileName;
    syscalls::Clear();
    return reads;
  }
  std::string Row(int y, int x, Colorref colour) const { return TextRow(dc, y, x, &colour); }
  // The five characters of a day's column.
  std::string Cell(int y, int x, Colorref colour) const { return Row(y, x, colour).substr(0, 5); }
  // The fills of a colour whose box is (y1, x1)-(y2, x2) on the 640 x 400 screen.
  int FillsAt(int y1, int x1, int y2, int x2, Colorref colour) const {
    int n = 0;
    for (const DrawCall& c : dc.Of(DrawCall::Fill)) {
      n += c.color == colour && c.rect.left == ToPixelX(x1) && c.rect.top == ToPixelY(y1) &&
           c.rect.right == ToPixelX(x2) - 1 && c.rect.bottom == ToPixelY(y2) - 1;
    }
    return n;
  }
  int FillsOf(Colorref colour) const {
    int n = 0;
    for (const DrawCall& c : dc.Of(DrawCall::Fill))
      n += c.color == colour;
    return n;
  }

  FakeClock clock;
  RecordingDc dc;
  FakeWindow window;
};

TEST_F(ProgressScreenTest, TheChartOfTheMostRecentDrillWithItsAxisDaysAndSummary) {
  Show(Fixture());
  DrawProgressScreen(dc);
  EXPECT_EQ(Row(1, 272, ColorPurple), "  Progress  ");
  EXPECT_EQ(dc.Of(DrawCall::Ellipse).size(), 6u) << "the header's bullets";
  EXPECT_EQ(Row(24, 8, ColorGreen), "Random Practice/Home Row  (1 of 2)");
  // The best is 180: four steps of 50.
  const struct {
    int y;
    const char* label;
  } axis[] = {{216, "    0"}, {176, "   50"}, {136, "  100"}, {96, "  150"}, {56, "  200"}};
  for (const auto& a : axis)
    EXPECT_EQ(Row(a.y, 8, ColorBlack), a.label) << a.y;
  EXPECT_EQ(Row(40, 8, ColorBlack), "/minthe last days with runsbestmedian");
  // Each day's best as a teal bar on 160 pixels for 200/min, its median across it in maroon.
  const struct {
    int x;
    int bestTop, medianAt;
    const char *date, *accuracy, *runs, *minutes;
  } days[] = {
      {60, 144, 144, "12/30", "100.0", "    1", "  1.0"},
      {108, 80, 152, "12/31", " 92.1", "    3", "  2.5"},  // 350 of 380 right
      {156, 128, 128, "01/02", "100.0", "    1", "  0.8"},
  };
  for (const auto& d : days) {
    EXPECT_EQ(FillsAt(d.bestTop, d.x + 8, 224, d.x + 40, ColorTeal), 1) << d.date;
    // A median mark only where a day has more than its one run.
    EXPECT_EQ(FillsAt(d.medianAt - 2, d.x + 4, d.medianAt + 2, d.x + 44, ColorMaroon),
              d.runs == std::string("    1") ? 0 : 1)
        << d.date;
    EXPECT_EQ(Cell(228, d.x + 4, ColorBlack), d.date);
    EXPECT_EQ(Cell(252, d.x + 4, ColorBlack), d.accuracy) << d.date;
    EXPECT_EQ(Cell(268, d.x + 4, ColorBlack), d.runs) << d.date;
    EXPECT_EQ(Cell(284, d.x + 4, ColorBlack), d.minutes) << d.date;
  }
  EXPECT_EQ(FillsOf(ColorTeal), 3 + 1) << "three bars and the legend's box";
  EXPECT_EQ(Row(252, 8, ColorBlack).substr(0, 4), "Acc%");
  EXPECT_EQ(Row(252, 8, ColorBlack).size(), 4 + 3 * 5u) << "no fourth day";
  EXPECT_EQ(Row(268, 8, ColorBlack).substr(0, 4), "Runs");
  EXPECT_EQ(Row(284, 8, ColorBlack).substr(0, 3), "Min");
  EXPECT_EQ(Row(40, 444, ColorBlack), "bestmedian");
  EXPECT_EQ(Row(40, 520, ColorBlack), "median");
  EXPECT_EQ(FillsAt(44, 424, 56, 440, ColorTeal), 1);
  EXPECT_EQ(FillsAt(48, 500, 52, 516, ColorMaroon), 1);
  // Medians 100, 90, 120 on the days within 14 of today: from the first to the last, 20 more.
  EXPECT_EQ(Row(312, 8, ColorNavy), "+20.0/min over the last 14 days");
  EXPECT_EQ(Row(328, 8, ColorBlack), "Best 180.0/min on 2026-12-31.  5 runs, 0 h 04 min in all.");
  EXPECT_EQ(Row(368, 144, ColorTeal), "1-9 or arrow keys: another drill   ESC: menu");
  EXPECT_EQ(dc.TextColor(), ColorBlack) << "the colours the other screens expect";
  EXPECT_EQ(dc.BkColor(), ColorWhite);
}

// Every fill of the chart at its place: the axes, the grid, the bars, the medians, the
// legend; nothing else but the clearing of the screen.
TEST_F(ProgressScreenTest, TheChartsBoxesAndLines) {
  Show(Fixture());
  DrawProgressScreen(dc);
  struct Box {
    int y1, x1, y2, x2;
    Colorref colour;
    bool operator==(const Box&) const = default;
  };
  // Days of one run (12/30 and 01/02) have their bar alone: no median apart from the best.
  const std::vector<Box> want = {
      {144, 68, 224, 100, ColorTeal},                                      // 12/30
      {80, 116, 224, 148, ColorTeal},  {150, 112, 154, 152, ColorMaroon},  // 12/31
      {128, 164, 224, 196, ColorTeal},                                     // 01/02
      {64, 56, 225, 58, ColorBlack},   {224, 56, 226, 636, ColorBlack},    // the axes
      {44, 424, 56, 440, ColorTeal},   {48, 500, 52, 516, ColorMaroon},    // the legend
  };
  // The grid at 50, 100, 150 and 200: at least a pixel tall, whatever the size.
  std::vector<int> grid;
  for (const DrawCall& c : dc.Of(DrawCall::Fill)) {
    if (c.color != ColorGrey) continue;
    EXPECT_GE(c.rect.bottom - c.rect.top, 1) << "the grid line at pixel " << c.rect.top;
    EXPECT_EQ(c.rect.left, ToPixelX(56));
    EXPECT_EQ(c.rect.right, ToPixelX(636) - 1);
    grid.push_back(c.rect.top);
  }
  EXPECT_EQ(grid, (std::vector<int>{ToPixelY(184), ToPixelY(144), ToPixelY(104), ToPixelY(64)}));
  std::vector<Box> got;
  for (const DrawCall& c : dc.Of(DrawCall::Fill)) {
    if (c.rect.left == 0 && c.rect.top == 0 && c.rect.right == 642) continue;  // the clear
    if (c.color == ColorGrey) continue;
    Box b{-1, -1, -1, -1, c.color};
    for (int v = 0; v <= 640; ++v) {
      if (ToPixelX(v) == c.rect.left && b.x1 < 0) b.x1 = v;
      if (ToPixelX(v) - 1 == c.rect.right && b.x2 < 0) b.x2 = v;
    }
    for (int v = 0; v <= 400; ++v) {
      if (ToPixelY(v) == c.rect.top && b.y1 < 0) b.y1 = v;
      if (ToPixelY(v) - 1 == c.rect.bottom && b.y2 < 0) b.y2 = v;
    }
    got.push_back(b);
  }
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(got[i] == want[i])
        << i << ": " << got[i].y1 << "," << got[i].x1 << " " << got[i].y2 << "," << got[i].x2;
  }
}

// Drawn in the layout of the 640 x 400 screen whatever the screen before it used.
TEST_F(ProgressScreenTest, ItsOwnLayoutAfterAnEnlargedScreen) {
  Show(Fixture());
  // Stands for what an enlarged screen leaves behind; drawing must set the layout back itself,
  // without help from the caller.
  EnlargedLayout = 1;
  DrawProgressScreen(dc);
  EXPECT_EQ(EnlargedLayout, 0);
  EXPECT_EQ(Row(24, 8, ColorGreen), "Random Practice/Home Row  (1 of 2)");
}

TEST_F(ProgressScreenTest, TheSummarysHoursAndTheFirstOfEqualBests) {
  // Seconds must be summed before they are rounded to minutes. Rounded one by one, the runs would
  // be 60, 60 and 1 minutes, and the summary would read 2 h 01.
  Show(Line("2026-12-01T10:00:00+01:00", 150.0, 150, 0, 3600.0) +
       Line("2026-12-02T10:00:00+01:00", 150.0, 150, 0, 3580.0) +
       Line("2026-12-03T10:00:00+01:00", 90.0, 90, 0, 49.5));
  DrawProgressScreen(dc);
  // 7,229.5 seconds: 120.49 minutes, rounded to 120 (2 h 00 min), half a second short of
  // the next minute; the first day with 150.
  EXPECT_EQ(Row(328, 8, ColorBlack), "Best 150.0/min on 2026-12-01.  3 runs, 2 h 00 min in all.");
}

TEST_F(ProgressScreenTest, DigitsAndArrowsChooseTheDrill) {
  Show(Fixture());
  // The steps build on each other, as the chosen drill carries over from one to the next. A
  // refused key draws nothing and leaves the choice alone, so the step forward after the refused
  // keys still starts from the second drill. Choosing the drill already shown, as in the last
  // step, does draw again.
  const struct {
    bool digit;
    int key;  // or step
    bool draws;
    const char* title;
  } steps[] = {
      {true, '2', true, "English Word Practice/C Language  (2 of 2)"},
      {true, '3', false, nullptr},  // no third drill
      {true, '0', false, nullptr},
      {true, 'a', false, nullptr},
      {false, 1, true, "Random Practice/Home Row  (1 of 2)"},  // round from the last
      {false, -1, true, "English Word Practice/C Language  (2 of 2)"},
      {false, -1, true, "Random Practice/Home Row  (1 of 2)"},
      {true, '1', true, "Random Practice/Home Row  (1 of 2)"},
  };
  for (const auto& s : steps) {
    // Leaves only this step's drawing in the record, so that an empty record means the key was
    // ignored.
    dc.calls.clear();
    if (s.digit) {
      ProgressKey(window, dc, s.key);
    } else {
      ProgressStep(window, dc, s.key);
    }
    // Has to be an ASSERT: the code below takes the first call, which does not exist when nothing
    // was drawn.
    ASSERT_EQ(!dc.calls.empty(), s.draws) << s.key;
    if (s.draws) {
      // Drawn afresh: the other drill's chart goes first.
      const DrawCall& first = dc.calls.front();
      EXPECT_TRUE(first.kind == DrawCall::Fill && first.color == ColorWhite &&
                  first.rect.left == 0 && first.rect.top == 0 && first.rect.right == 642 &&
                  first.rect.bottom == 402)
          << s.key;
    }
    if (s.title) {
      EXPECT_EQ(Row(24, 8, ColorGreen), s.title) << s.key;
    }
  }
  Show(Line("2026-12-30T10:00:00+01:00", 100.0, 100, 0, 60.0));
  dc.calls.clear();
  ProgressStep(window, dc, 1);
  EXPECT_TRUE(dc.calls.empty()) << "one drill: nothing to step to";

  // Nine drills, practised in turn: 9 is the first of them, the arrows go round.
  std::string nine;
  // All nine runs carry the same time, so the order comes from their place in the text: the last
  // one read, Drill 9, is at index 0 and Drill 1 at index 8.
  for (int d = 1; d <= 9; ++d) {
    const std::string drill = "Random Practice/Drill " + std::to_string(d);
    nine += Line("2026-12-30T10:00:00+01:00", 10.0 * d, 10 * d, 0, 60.0, drill.c_str());
  }
  Show(nine);
  ProgressKey(window, dc, '9');
  EXPECT_EQ(Progress.drills[static_cast<size_t>(Progress.drill)], "Random Practice/Drill 1");
  ProgressStep(window, dc, 1);
  // The key 9 chose index 8, so one step forward wraps to 0; further down, two steps back from 1
  // pass 0 and wrap to 8.
  EXPECT_EQ(Progress.drill, 0);
  ProgressStep(window, dc, 1);
  EXPECT_EQ(Progress.drill, 1);
  ProgressStep(window, dc, -1);
  ProgressStep(window, dc, -1);
  EXPECT_EQ(Progress.drill, 8);
}

TEST_F(ProgressScreenTest, TheChartHoldsTheLastTwelveDaysAndTheSummaryAllOfThem) {
  std::string text;
  for (int day = 1; day <= 15; ++day) {
    char when[48];
    std::snprintf(when, sizeof when, "2026-11-%02dT10:00:00+01:00", day);
    text += Line(when, 10.0 * day, 10 * day, 0, 60.0);
  }
  Today(2026, 11, 15);
  Show(text);
  DrawProgressScreen(dc);
  EXPECT_EQ(Cell(228, 64, ColorBlack), "11/04");
  EXPECT_EQ(Row(228, 64 + 48 * 11, ColorBlack), "11/15");
  EXPECT_EQ(FillsOf(ColorTeal), 12 + 1);
  // Best 150 of the axis' 200 at the last slot.
  EXPECT_EQ(FillsAt(104, 60 + 48 * 11 + 8, 224, 60 + 48 * 11 + 40, ColorTeal), 1);
  EXPECT_EQ(Row(328, 8, ColorBlack), "Best 150.0/min on 2026-11-15.  15 runs, 0 h 15 min in all.");
  // The 2nd to the 15th: from 20 to 150.
  EXPECT_EQ(Row(312, 8, ColorNavy), "+130.0/min over the last 14 days");
}

TEST_F(ProgressScreenTest, ASentenceInsteadOfAnEmptyChartAndADayAloneHasNoTrend) {
  Show("");
  DrawProgressScreen(dc);
  EXPECT_EQ(Row(160, 88, ColorTeal), "No runs yet: finish a drill and its days are charted here.");
  EXPECT_EQ(Row(208, 192, ColorTeal), "Press ESC key to go back to Menu");
  EXPECT_EQ(FillsOf(ColorMaroon), 0);

  dc.calls.clear();
  // A total of 59.99 seconds must round to 1 minute, where cutting off would show 0. A single run
  // also takes the singular "1 run".
  Show(Line("2026-12-30T10:00:00+01:00", 100.0, 1, 0, 59.99));
  DrawProgressScreen(dc);
  EXPECT_EQ(Row(312, 8, ColorNavy), "A trend needs runs on two days within 14 days.");
  EXPECT_EQ(Row(328, 8, ColorBlack), "Best 100.0/min on 2026-12-30.  1 run, 0 h 01 min in all.");
}

// The step is the smallest of the series whose four steps reach the highest value. A value exactly
// at the top still fits: 400 keeps 100, but 401 needs 200 because 4 x 100 falls short. With
// nothing to show the step is 1, so the axis keeps a height.
TEST_F(ProgressScreenTest, AxisStepsAreOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double highest, step;
  } cases[] = {{0, 1},     {4, 1},    {4.1, 2},   {8, 2},     {9, 5},     {20, 5},   {21, 10},
               {210, 100}, {180, 50}, {400, 100}, {401, 200}, {800, 200}, {801, 500}};
  for (const auto& c : cases)
    EXPECT_EQ(ProgressAxisStep(c.highest), c.step) << c.highest;
}

TEST_F(ProgressScreenTest, TheAxisLeavesOutOneDayFarAboveTheRest) {
  const auto reach = [](std::vector<double> bests) {
    std::vector<ProgressDay> days;
    for (double b : bests) {
      ProgressDay d;
      d.best = b;
      days.push_back(d);
    }
    return ProgressAxisReach(days);
  };
  EXPECT_EQ(reach({}), 0);
  EXPECT_EQ(reach({100}), 100);
  EXPECT_EQ(reach({100, 200}), 200) << "exactly twice: no day is left out";
  EXPECT_EQ(reach({100, 201}), 100);
  EXPECT_EQ(reach({100, 999.9, 110, 105}), 110) << "wherever it stands";
  EXPECT_EQ(reach({20, 30, 40, 60}), 60) << "a steady climb is all on the axis";
  EXPECT_EQ(reach({100, 999.9, 990}), 999.9) << "two days so high are no outlier";

  // Drawn: the rest keep the axis of 50 steps, the outlier's bar is cut at the top of the
  // axis, broken, with its figure.
  Show(std::string(HistoryHeader) + "\n" + Line("2026-12-30T10:00:00+01:00", 100.0, 100, 0, 60) +
       Line("2026-12-31T10:00:00+01:00", 999.9, 999, 0, 60) +
       Line("2026-12-31T11:00:00+01:00", 990.0, 990, 0, 60) +
       Line("2027-01-01T10:00:00+01:00", 180.0, 180, 0, 60));
  DrawProgressScreen(dc);
  EXPECT_EQ(Cell(56, 8, ColorBlack), "  200") << "the top of the axis";
  EXPECT_EQ(FillsAt(64, 116, 224, 148, ColorTeal), 1) << "the outlier's bar up to the top";
  EXPECT_EQ(FillsAt(70, 116, 72, 148, ColorWhite), 1) << "its break";
  EXPECT_EQ(Row(74, 116, ColorWhite), " 999") << "whole units, not rounded up";
  EXPECT_EQ(FillsOf(ColorMaroon), 1) << "its median is off the axis too: only the legend's";
  EXPECT_EQ(FillsAt(80, 164, 224, 196, ColorTeal), 1) << "180 on the axis of 200";
}

TEST_F(ProgressScreenTest, OpeningReadsWhatWasAppendedSinceAndAReplacedFileWhole) {
  InTempDir dir;
  OpenProgressScreen();
  EXPECT_TRUE(Progress.drills.empty()) << "no file yet";
  EXPECT_TRUE(Progress.error.empty());

  WriteFile(HistoryFileName, std::string(HistoryHeader) + "\n" +
                                 Line("2026-12-30T10:00:00+01:00", 100.0, 100, 0, 60.0));
  OpenProgressScreen();
  ASSERT_EQ(Progress.drills, std::vector<std::string>{HomeRow});

  // Appended by a run, and half a line of another copy still being written.
  const std::string more = Line("2026-12-31T10:00:00+01:00", 50.0, 50, 0, 60.0, CLanguage);
  const std::string next = Line("2026-12-31T11:00:00+01:00", 150.0, 150, 0, 60.0);
  // The 20 characters stop inside the time and have no line feed. This tail must neither count as
  // a run nor be marked as read, or its second half could not complete it later.
  WriteFile(HistoryFileName, ReadFile(HistoryFileName) + more + next.substr(0, 20));
  OpenProgressScreen();
  EXPECT_EQ(Progress.drills, (std::vector<std::string>{CLanguage, HomeRow}));
  EXPECT_EQ(Progress.drill, 0) << "the most recent first";
  ASSERT_EQ(Progress.days.size(), 1u);
  EXPECT_EQ(Progress.days[0].best, 50.0);

  WriteFile(HistoryFileName, ReadFile(HistoryFileName) + next.substr(20));
  OpenProgressScreen();
  // The completed line makes Home Row the most recent drill again, so it moves back to the front,
  // with its run of the 30th still there from the first opening.
  EXPECT_EQ(Progress.drills, (std::vector<std::string>{HomeRow, CLanguage}));
  ASSERT_EQ(Progress.days.size(), 2u);
  EXPECT_EQ(Progress.days[1].best, 150.0) << "the line, once whole, is read once";
  EXPECT_EQ(Progress.days[1].runs, 1);

  // What was read is not read again: a line changed in place (which never happens to an
  // appended file) stays as it was read, with or without new lines after it.
  {
    // Opening for both input and output keeps the existing contents, and binary mode makes the
    // seek an exact byte offset. The block closes the file, so the change is on disk before the
    // screen opens it.
    std::fstream f(HistoryFileName, std::ios::in | std::ios::out | std::ios::binary);
    // Skips the version line with its line feed, then 25 characters of time and a tab, to land on
    // the first letter of the drill.
    f.seekp(static_cast<std::streamoff>(std::strlen(HistoryHeader) + 1 + 26));
    f.write("C", 1);  // the first run's drill, "Random Practice", made "Candom Practice"
  }
  OpenProgressScreen();
  // Reading from the start again would bring in a third drill, "Candom Practice/Home Row".
  EXPECT_EQ(Progress.drills, (std::vector<std::string>{HomeRow, CLanguage}));
  WriteFile(HistoryFileName,
            ReadFile(HistoryFileName) + Line("2027-01-01T10:00:00+01:00", 1.0, 1, 0, 1.0));
  OpenProgressScreen();
  EXPECT_EQ(Progress.drills, (std::vector<std::string>{HomeRow, CLanguage}));
  EXPECT_EQ(Progress.days.size(), 3u);

  // Another file in its place (a restored backup, without the version line): read whole,
  // from its first byte, the old runs gone.
  ASSERT_EQ(std::rename(HistoryFileName, "old"), 0);
  WriteFile(HistoryFileName, Line("2026-12-01T10:00:00+01:00", 70.0, 70, 0, 60.0, CLanguage));
  OpenProgressScreen();
  ASSERT_EQ(Progress.drills, std::vector<std::string>{CLanguage});
  ASSERT_EQ(Progress.days.size(), 1u);
  EXPECT_EQ(Progress.days[0].best, 70.0);

  // Everything read earlier must go along with the file, although the screen still held it from
  // the last opening.
  ASSERT_EQ(std::remove(HistoryFileName), 0);
  OpenProgressScreen();
  EXPECT_TRUE(Progress.drills.empty()) << "a history removed is no history";
  EXPECT_TRUE(Progress.days.empty());
}

TEST_F(ProgressScreenTest, ALongHistoryShowsItsNewestRunsWhateverTheChunks) {
  InTempDir dir;
  // Runs on days 01..09, each line as long as the next (speeds of three digits).
  std::string text = std::string(HistoryHeader) + "\n";
  std::vector<std::string> lines;
  for (int day = 1; day <= 9; ++day) {
    char when[48];
    std::snprintf(when, sizeof when, "2026-12-%02dT10:00:00+01:00", day);
    lines.push_back(Line(when, 100.0 + day, 100, 0, 60.0));
    text += lines.back();
  }
  WriteFile(HistoryFileName, text);
  const std::size_t line = lines[0].size();
  const struct {
    std::size_t limit, chunk;
    std::vector<std::string> days;
  } cases[] = {
      {1 << 20,
       1 << 20,
       {"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06",
        "2026-12-07", "2026-12-08", "2026-12-09"}},
      // The bound holds three lines and part of one more: that part is not a run.
      {3 * line + 5, 1 << 20, {"2026-12-07", "2026-12-08", "2026-12-09"}},
      {3 * line, 1 << 20, {"2026-12-07", "2026-12-08", "2026-12-09"}},
      {3 * line - 1, 1 << 20, {"2026-12-08", "2026-12-09"}},
      // Read in pieces shorter than a line.
      {1 << 20,
       7,
       {"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06",
        "2026-12-07", "2026-12-08", "2026-12-09"}},
      {2 * line + 1, 5, {"2026-12-08", "2026-12-09"}},
  };
  for (const auto& c : cases) {
    ResetProgressScreen();
    OpenProgressScreenWithin(c.limit, c.chunk);
    std::vector<std::string> days;
    for (const ProgressDay& d : Progress.days)
      days.push_back(d.date);
    EXPECT_EQ(days, c.days) << c.limit << " " << c.chunk;
  }
  // Once past the bound, what was added since is read on top of what was read before.
  ResetProgressScreen();
  OpenProgressScreenWithin(2 * line, 64);
  WriteFile(HistoryFileName, text + Line("2026-12-10T10:00:00+01:00", 110.0, 100, 0, 60.0));
  OpenProgressScreenWithin(2 * line, 64);
  ASSERT_EQ(Progress.days.size(), 3u);
  EXPECT_EQ(Progress.days.back().date, "2026-12-10");
  for (const ProgressDay& d : Progress.days)
    EXPECT_EQ(d.runs, 1) << d.date << ": no run read twice";
}

TEST_F(ProgressScreenTest, ReadingStopsBetweenPiecesWhenAskedAndGoesOnNextTime) {
  InTempDir dir;
  const std::string first = Line("2026-12-01T10:00:00+01:00", 100.0, 100, 0, 60.0);
  const std::string second = Line("2026-12-02T10:00:00+01:00", 110.0, 100, 0, 60.0);
  WriteFile(HistoryFileName, first + second);
  static int pieces;
  pieces = 0;
  StopHistoryReadingWhen([] { return ++pieces > 1; });
  OpenProgressScreenWithin(HistoryFileLimit, first.size());
  EXPECT_EQ(Progress.days.size(), 1u) << "one piece, then the stop";
  StopHistoryReadingWhen(nullptr);
  OpenProgressScreenWithin(HistoryFileLimit, first.size());
  ASSERT_EQ(Progress.days.size(), 2u) << "the rest, once";
  EXPECT_EQ(Progress.days[0].runs, 1);
  EXPECT_EQ(Progress.days[1].runs, 1);
}

TEST_F(ProgressScreenTest, WhatNeverEndsInALineIsSkippedOnceAndNotReadAgain) {
  // In pieces smaller than the junk, and in one piece that holds it all.
  for (const std::size_t chunk : {std::size_t{1024}, std::size_t{1} << 20}) {
    InTempDir dir;
    ResetProgressScreen();
    const std::string junk(10000, 'j');
    WriteFile(HistoryFileName, std::string(HistoryHeader) + "\n" + junk);
    OpenProgressScreenWithin(HistoryFileLimit, chunk);
    EXPECT_TRUE(Progress.drills.empty());
    // The next append starts a line of its own; the run after the junk is read, and the
    // junk is not read again for it.
    const std::string run = Line("2026-12-30T10:00:00+01:00", 100.0, 100, 0, 60.0);
    WriteFile(HistoryFileName, ReadFile(HistoryFileName) + "\n" + run);
    const int reads = ReadsOfOpening();
    ASSERT_EQ(Progress.drills, std::vector<std::string>{HomeRow}) << chunk;
    EXPECT_LE(reads, 4) << "the junk was read again, " << chunk;
  }
  {
    // Junk and a run after it in one reading: the next opening finds nothing new to read.
    InTempDir dir;
    ResetProgressScreen();
    WriteFile(HistoryFileName, std::string(HistoryHeader) + "\n" + std::string(10000, 'j') + "\n" +
                                   Line("2026-12-30T10:00:00+01:00", 100.0, 100, 0, 60.0));
    OpenProgressScreenWithin(HistoryFileLimit, 1024);
    ASSERT_EQ(Progress.days.size(), 1u);
    const int reads = ReadsOfOpening();
    EXPECT_LE(reads, 2) << "read again";
    ASSERT_EQ(Progress.days.size(), 1u);
    EXPECT_EQ(Progress.days[0].runs, 1);
  }
  InTempDir dir;
  ResetProgressScreen();
  const std::string junk(10000, 'j');
  WriteFile(HistoryFileName, std::string(HistoryHeader) + "\n" + junk);
  OpenProgressScreenWithin(HistoryFileLimit, 1024);
  const std::string run = Line("2026-12-30T10:00:00+01:00", 100.0, 100, 0, 60.0);
  WriteFile(HistoryFileName, ReadFile(HistoryFileName) + "\n" + run);
  OpenProgressScreenWithin(HistoryFileLimit, 1024);
  ASSERT_EQ(Progress.drills, std::vector<std::string>{HomeRow});
  // The junk was passed for good: were it read again, runs written over it would show.
  {
    std::fstream f(HistoryFileName, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(std::strlen(HistoryHeader) + 1));
    const std::string other = Line("2026-11-01T10:00:00+01:00", 50.0, 50, 0, 60.0, CLanguage);
    f.write(other.data(), static_cast<std::streamsize>(other.size()));
  }
  WriteFile(HistoryFileName,
            ReadFile(HistoryFileName) + Line("2026-12-31T10:00:00+01:00", 100.0, 100, 0, 60.0));
  OpenProgressScreenWithin(HistoryFileLimit, 1024);
  EXPECT_EQ(Progress.drills, std::vector<std::string>{HomeRow});
  EXPECT_EQ(Progress.days.size(), 2u);
}

TEST_F(ProgressScreenTest, AHistoryThatCannotBeReadIsSaidOnTheScreen) {
  InTempDir dir;
  // A folder under the history's name makes reading fail while the name exists, unlike a missing
  // file, which counts as an empty history without an error.
  ASSERT_EQ(mkdir(HistoryFileName, 0700), 0);
  OpenProgressScreen();
  EXPECT_FALSE(Progress.error.empty());
  DrawProgressScreen(dc);
  EXPECT_EQ(Row(160, 60, ColorTeal),
            "The history could not be read: it is a folder, not a regular file");
  EXPECT_EQ(dc.TextColor(), ColorBlack);
  EXPECT_EQ(dc.BkColor(), ColorWhite);
  // Readable again: the reason goes.
  ASSERT_EQ(rmdir(HistoryFileName), 0);
  WriteFile(HistoryFileName, Line("2026-12-01T10:00:00+01:00", 70.0, 70, 0, 60.0));
  // The error belongs to the last opening only: a successful one clears it and loads the runs.
  OpenProgressScreen();
  EXPECT_TRUE(Progress.error.empty());
  EXPECT_EQ(Progress.drills.size(), 1u);
}

}  // namespace
