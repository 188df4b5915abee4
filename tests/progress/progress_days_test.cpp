/*
 * Exercises the grouping of practice runs by calendar day, from date strings up to the text of a
 * trend. ARun builds the runs, ProgressByDay picks out those of one drill and folds them into
 * days, and TrendOf and TrendText work on that list of days. ProgressHistory reaches the same kind
 * of list from formatted history lines added a piece at a time. Day numbers tie the steps
 * together: the trend's window is counted in them, so the date cases come first.
 */
#include "progress/progress_days.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_runs.h"

namespace {

// Day 0 is 1970-01-01 and earlier dates are negative. The pairs around the end of February pin the
// century rule: 2000-02-29 exists, while 2100-02-28 and 2100-03-01 are neighbours, 47540 and
// 47541. Year 0000 is a leap year, so its March 1 comes 31 + 29 = 60 days after its January 1. The
// rest are malformed or out of range, one with a letter O in the year, and must give NotADay, not
// a nearby day.
TEST(ProgressDaysTest, DayNumbersAcrossMonthsAndLeapDays) {
  const struct {
    const char* date;
    long day;
  } cases[] = {{"1970-01-01", 0},       {"2026-01-31", 20484},   {"2026-02-01", 20485},
               {"2026-03-29", 20541},   {"2000-02-29", 11016},   {"2000-03-01", 11017},
               {"1900-03-01", -25508},  {"2100-03-01", 47541},   {"2100-02-28", 47540},
               {"1969-12-31", -1},      {"0000-03-01", -719468}, {"0000-01-01", -719528},
               {"2026-13-01", NotADay}, {"2026-1-31", NotADay},  {"2026/01/31", NotADay},
               {"2026-01-00", NotADay}, {"2026-00-10", NotADay}, {"2026-01-32", NotADay},
               {"2026-01-3x", NotADay}, {"2O26-01-30", NotADay}, {"-026-01-30", NotADay}};
  for (const auto& c : cases)
    EXPECT_EQ(DayNumber(c.date), c.day) << c.date;
}

// Accuracy is pooled over the day, not averaged over its runs: on January 31 there are 100 + 110 +
// 90 = 300 right keys and 20 errors, so 300 / 320 = 93.75%, where the mean of the three runs' own
// figures would be about 93.9%. An even number of runs takes the mean of the middle two, (140 +
// 150) / 2 = 145.
TEST(ProgressDaysTest, EachDaysBestMedianAccuracyRunsAndTime) {
  const std::vector<HistoryRun> runs = {
      ARun("2026-01-31T10:00:00+01:00", 100.0, 100, 0),
      ARun("2026-01-31T20:00:00+01:00", 120.0, 110, 10),
      ARun("2026-01-31T21:00:00+01:00", 90.0, 90, 10, "Random Practice/Home Row", 30),
      ARun("2026-02-01T09:00:00+01:00", 130.0),  // the next day, in the next month
      ARun("2026-02-01T09:30:00+01:00", 500.0, 10, 0, "Weak Keys Practice"),  // another drill
      // The night the clocks go forward: both runs are on the 29th as written.
      ARun("2026-03-29T01:30:00+01:00", 140.0),
      ARun("2026-03-29T03:30:00+02:00", 150.0),
      ARun("not a date", 999.0),
  };
  const std::vector<ProgressDay> days = ProgressByDay(runs, "Random Practice/Home Row");
  // Fatal on a mismatch, because the loop below indexes three days.
  ASSERT_EQ(days.size(), 3u);
  const struct {
    const char* date;
    long dayNumber;
    double best, median, accuracy;
    int runs;
    double seconds;
  } want[] = {
      {"2026-01-31", 20484, 120.0, 100.0, 100.0 * 300 / 320, 3, 150},
      {"2026-02-01", 20485, 130.0, 130.0, 100.0, 1, 60},
      {"2026-03-29", 20541, 150.0, 145.0, 100.0, 2, 120},
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(days[i].date, want[i].date);
    EXPECT_EQ(days[i].dayNumber, want[i].dayNumber);
    EXPECT_DOUBLE_EQ(days[i].best, want[i].best) << want[i].date;
    EXPECT_DOUBLE_EQ(days[i].median, want[i].median) << want[i].date;
    EXPECT_DOUBLE_EQ(days[i].accuracy, want[i].accuracy) << want[i].date;
    EXPECT_EQ(days[i].runs, want[i].runs) << want[i].date;
    EXPECT_DOUBLE_EQ(days[i].seconds, want[i].seconds) << want[i].date;
  }
  EXPECT_TRUE(ProgressByDay(runs, "English Word Practice/BASIC").empty());
}

// The change is the last median in the window less the first, and the window includes today: 14
// days ending on the 15th begin on the 2nd, giving 140 - 110 = 30, and 15 days take in the 1st,
// giving 140 - 100 = 40. With fewer than two days inside, the trend is unknown and its text empty.
TEST(ProgressDaysTest, TheTrendIsTheChangeOfTheMediansOverTheDaysUpToToday) {
  const std::vector<ProgressDay> days = ProgressByDay(
      {ARun("2026-02-01T09:00:00+01:00", 100.0), ARun("2026-02-08T09:00:00+01:00", 110.0),
       ARun("2026-02-15T09:00:00+01:00", 130.0), ARun("2026-02-15T10:00:00+01:00", 150.0)},
      "Random Practice/Home Row");
  const long feb15 = DayNumber("2026-02-15");
  const struct {
    long today;
    int window;
    bool known;
    double change;
    const char* text;
  } cases[] = {
      // 14 days back from the 15th reach the 8th but not the 1st: the 15th's median is 140.
      {feb15, 14, true, 30.0, "+30.0/min over the last 14 days"},
      {feb15, 15, true, 40.0, "+40.0/min over the last 15 days"},
      // Today, not the last day with runs, ends the window: a week later only the 15th is in.
      {feb15 + 7, 14, false, 0, ""},
      {feb15 + 14, 14, false, 0, ""},
      // Runs after today are not counted.
      {DayNumber("2026-02-08"), 14, true, 10.0, "+10.0/min over the last 14 days"},
  };
  for (const auto& c : cases) {
    const ProgressTrend t = TrendOf(days, c.today, c.window);
    EXPECT_EQ(t.known, c.known) << c.today << " " << c.window;
    EXPECT_NEAR(t.change, c.change, 1e-9) << c.today << " " << c.window;
    EXPECT_EQ(TrendText(t), c.text) << c.today << " " << c.window;
  }
  // Two runs on consecutive days at 100 and 110: ten more, not a slope times the window.
  const std::vector<ProgressDay> two = ProgressByDay(
      {ARun("2026-12-14T09:00:00+01:00", 100.0), ARun("2026-12-15T09:00:00+01:00", 110.0)},
      "Random Practice/Home Row");
  EXPECT_EQ(TrendText(TrendOf(two, DayNumber("2026-12-15"))), "+10.0/min over the last 14 days");
  const std::vector<ProgressDay> down = ProgressByDay(
      {ARun("2026-02-14T09:00:00+01:00", 130.0), ARun("2026-02-15T09:00:00+01:00", 125.0)},
      "Random Practice/Home Row");
  EXPECT_EQ(TrendText(TrendOf(down, feb15)), "-5.0/min over the last 14 days");
  EXPECT_EQ(TrendText(TrendOf({}, feb15)), "");
}

}  // namespace

TEST(ProgressDaysTest, AHistoryReadInPiecesKeepsDaysInOrderAndDrillsByTheirLastRun) {
  ProgressHistory h;
  // Each run goes through the history's text format and is added on its own, so days must be
  // merged across separate AddLines calls.
  const auto add = [&](const char* when, double speed, const char* drill) {
    const HistoryRun r = ARun(when, speed, 100, 0, drill);
    h.AddLines(FormatHistoryLine(r));
  };
  add("2026-12-30T10:00:00+01:00", 100.0, "A");
  add("2026-12-30T10:05:00+01:00", 50.0, "B");
  add("2026-12-28T10:00:00+01:00", 80.0, "A");  // a clock set back: an earlier day after
  add("2026-12-30T11:00:00+01:00", 120.0, "A");
  add("2026-12-29T10:00:00+01:00", 90.0, "A");
  add("2026-12-28T12:00:00+01:00", 70.0, "A");  // the earlier day again
  add("2026-12-31T10:00:00+01:00", 60.0, "B");
  // The drill practised last comes first, whatever the order in which the drills first appeared.
  EXPECT_EQ(h.Drills(), (std::vector<std::string>{"B", "A"}));
  const std::vector<ProgressDay> a = h.Days("A");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].date, "2026-12-28");
  EXPECT_EQ(a[0].runs, 2);
  EXPECT_EQ(a[1].date, "2026-12-29");
  EXPECT_EQ(a[2].date, "2026-12-30");
  EXPECT_EQ(a[2].runs, 2);
  // The mean of A's 100 and 120; B's 50 on the same date stays out.
  EXPECT_EQ(a[2].median, 110.0);
  add("2026-12-31T12:00:00+01:00", 70.0, "A");
  EXPECT_EQ(h.Drills(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(h.Days("B").size(), 2u);
  EXPECT_TRUE(h.Days("C").empty());
  h.Clear();
  EXPECT_TRUE(h.Empty());
  EXPECT_TRUE(h.Drills().empty());
}

TEST(ProgressDaysTest, TheMedianOfAnOddDayAndDaysAtTheEpoch) {
  // Five runs in any order: the middle one. The first day of 1970 is a day like any other.
  const std::vector<ProgressDay> days = ProgressByDay(
      {ARun("1970-01-01T09:00:00+00:00", 10.0), ARun("1970-01-01T09:10:00+00:00", 50.0),
       ARun("1970-01-01T09:20:00+00:00", 20.0), ARun("1970-01-01T09:30:00+00:00", 40.0),
       ARun("1970-01-01T09:40:00+00:00", 30.0), ARun("1969-12-31T23:00:00-01:00", 5.0),
       ARun("2026-12-30", 70.0)},
      "Random Practice/Home Row");
  ASSERT_EQ(days.size(), 3u);
  // The run at 23:00-01:00 is already January 1 in UTC, yet it counts for December 31 as written.
  // Given after the 1970 runs, it still sorts first.
  EXPECT_EQ(days[0].dayNumber, -1);
  EXPECT_EQ(days[1].dayNumber, 0);
  EXPECT_EQ(days[1].runs, 5);
  // Needs the speeds sorted: the third as given is 20, the third by size is 30.
  EXPECT_EQ(days[1].median, 30.0);
  EXPECT_EQ(days[2].date, "2026-12-30") << "a date alone is a day too";
}
