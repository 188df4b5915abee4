#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "progress/run_history.h"

// The history of one drill, day by day, for the progress chart. A day is the local date
// the run was written with, so a change of the clocks (daylight saving) moves no run to
// another day.

struct ProgressDay {
  std::string date;    // YYYY-MM-DD
  long dayNumber = 0;  // days since 1970-01-01, for spacing the days on an axis
  double best = 0;
  double median = 0;
  double accuracy = 0;  // of all keys struck that day, percent
  int runs = 0;
  double seconds = 0;  // practice time
};

// Days since 1970-01-01 of a YYYY-MM-DD date (proleptic Gregorian), or -1 when it is not one.
long DayNumber(std::string_view date);

// The days with runs of this drill, oldest first.
std::vector<ProgressDay> ProgressByDay(const std::vector<HistoryRun>& runs, std::string_view drill);

struct ProgressTrend {
  bool known = false;  // at least two days with runs in the window
  double change = 0;   // speed per minute gained over the window (least squares of the medians)
  int days = 0;        // the window's length in calendar days
};
// Over the days with runs in the last `window` calendar days up to the last one.
ProgressTrend TrendOf(const std::vector<ProgressDay>& days, int window = 14);
// "+12.4/min over the last 14 days"; "" when the trend is not known.
std::string TrendText(const ProgressTrend& t);
