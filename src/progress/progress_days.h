#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Days since 1970-01-01 of a YYYY-MM-DD date (proleptic Gregorian, negative before it), or
// NotADay when it is not one.
inline constexpr long NotADay = LONG_MIN;
long DayNumber(std::string_view date);

// The days with runs of this drill, oldest first.
std::vector<ProgressDay> ProgressByDay(const std::vector<HistoryRun>& runs, std::string_view drill);

// Every drill's days at once, added to run by run as a history is read (a long one in
// pieces), keeping only what the days need: a speed per run.
class ProgressHistory {
 public:
  void Add(const HistoryRunView& run);
  // The history file's text, whole lines; what does not parse is skipped.
  void AddLines(std::string_view text);
  void Clear();
  bool Empty() const { return drills_.empty(); }
  // The drills with runs, the most recently practised first.
  std::vector<std::string> Drills() const;
  std::vector<ProgressDay> Days(std::string_view drill) const;

 private:
  struct DayRuns {
    long dayNumber;
    std::string date;
    std::vector<double> speeds;
    long keys = 0, errors = 0;
    double seconds = 0;
  };
  struct DrillRuns {
    std::string name;
    std::vector<DayRuns> days;  // by day
    unsigned long lastRun = 0;  // the order in which runs were added
  };
  // Names to their place in drills_, looked up by the line's own text.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<DrillRuns> drills_;
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
  unsigned long runs_ = 0;
  size_t lastDrill_ = 0;  // runs of one drill come together: looked at first
};

struct ProgressTrend {
  bool known = false;  // at least two days with runs in the window
  double change = 0;   // the last of those days' median less the first's
  int days = 0;        // the window's length in calendar days
};
// Over the days with runs in the `window` calendar days that end with today (days since
// 1970-01-01); nothing with fewer than two such days.
ProgressTrend TrendOf(const std::vector<ProgressDay>& days, long today, int window = 14);
// "+12.4/min over the last 14 days"; "" when the trend is not known.
std::string TrendText(const ProgressTrend& t);
