/*
 * Groups the runs of a practice history by drill and calendar day, then sums each day up as a
 * best, a median, an accuracy and a total time. Runs enter through Add, which keeps every drill's
 * days sorted by day number; Days and TrendOf rely on that order instead of sorting again. Dates
 * become day numbers first, so that spacing and windows are plain subtraction.
 */
#include "progress/progress_days.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// The whole text must be a number: "07" gives 7, while "7a" and "" give -1, which the range checks
// in DayNumber turn down.
int Number(std::string_view s) {
  int v = -1;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : -1;
}

// Needs at least one value. Sorts its own copy, so the caller's speeds keep their order.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

long DayNumber(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return NotADay;
  const int y = Number(date.substr(0, 4));
  const int m = Number(date.substr(5, 2));
  const int d = Number(date.substr(8, 2));
  if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return NotADay;
  // Days from the civil date (the era-based method: years start in March).
  const int yy = m <= 2 ? y - 1 : y;
  const long era = (yy >= 0 ? yy : yy - 399) / 400;
  const long yoe = yy - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01: January counts as month 10 of 1969, so era is 4, yoe 369, doy 306 and doe
  // 135080; 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

std::vector<ProgressDay> ProgressByDay(const std::vector<HistoryRun>& runs,
                                       std::string_view drill) {
  ProgressHistory h;
  for (const HistoryRun& r : runs) {
    if (r.drill == drill) {
      h.Add({r.when, r.drill, r.speed, r.keys, r.errors, r.accuracy, r.seconds});
    }
  }
  return h.Days(drill);
}

void ProgressHistory::Add(const HistoryRunView& r) {
  if (r.when.size() < 10) return;
  const std::string_view date = r.when.substr(0, 10);
  // The size test comes first because lastDrill_ is 0 even while drills_ is empty.
  if (lastDrill_ >= drills_.size() || drills_[lastDrill_].name != r.drill) {
    const auto found = index_.find(r.drill);
    if (found != index_.end()) {
      lastDrill_ = found->second;
    } else {
      // Checked before the drill is added, so that a bad date cannot leave a drill without days
      // behind.
      if (DayNumber(date) == NotADay) return;
      lastDrill_ = drills_.size();
      drills_.push_back({std::string(r.drill), {}});
      index_.emplace(std::string(r.drill), lastDrill_);
    }
  }
  DrillRuns& drill = drills_[lastDrill_];
  std::vector<DayRuns>& days = drill.days;
  // A history is written in order, so a run's day is nearly always the last one.
  auto it = days.end();
  if (days.empty() || days.back().date != date) {
    const long n = DayNumber(date);
    if (n == NotADay) return;
    // A run older than the last day still finds its place: with days 3 and 5 present, one for day
    // 4 is inserted between them.
    it = std::lower_bound(days.begin(), days.end(), n,
                          [](const DayRuns& d, long v) { return d.dayNumber < v; });
    if (it == days.end() || it->dayNumber != n) it = days.insert(it, {n, std::string(date), {}});
  } else {
    it = days.end() - 1;
  }
  it->speeds.push_back(r.speed);
  it->keys += r.keys;
  it->errors += r.errors;
  it->seconds += r.seconds;
  // Only accepted runs advance the counter, and no two drills share a value, so the order in
  // Drills has no ties.
  drill.lastRun = ++runs_;
}

void ProgressHistory::AddLines(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    HistoryRunView r;
    if (ParseHistoryLine(text.substr(at, end - at), r)) Add(r);
    at = end + 1;
  }
}

void ProgressHistory::Clear() {
  *this = ProgressHistory();
}

std::vector<std::string> ProgressHistory::Drills() const {
  std::vector<const DrillRuns*> order;
  for (const DrillRuns& d : drills_)
    order.push_back(&d);
  std::sort(order.begin(), order.end(),
            [](const DrillRuns* a, const DrillRuns* b) { return a->lastRun > b->lastRun; });
  std::vector<std::string> names;
  for (const DrillRuns* d : order)
    names.push_back(d->name);
  return names;
}

std::vector<ProgressDay> ProgressHistory::Days(std::string_view name) const {
  std::vector<ProgressDay> days;
  const auto found = index_.find(name);
  if (found != index_.end()) {
    const DrillRuns& drill = drills_[found->second];
    for (const DayRuns& a : drill.days) {
      ProgressDay d;
      d.date = a.date;
      d.dayNumber = a.dayNumber;
      // There is a speed to point at: Add creates a day only when it is about to store a run in
      // it.
      d.best = *std::max_element(a.speeds.begin(), a.speeds.end());
      d.median = Median(a.speeds);
      d.accuracy = Accuracy(static_cast<int>(a.keys), static_cast<int>(a.errors));
      d.runs = static_cast<int>(a.speeds.size());
      d.seconds = a.seconds;
      days.push_back(d);
    }
  }
  return days;
}

ProgressTrend TrendOf(const std::vector<ProgressDay>& days, long today, int window) {
  ProgressTrend t;
  t.days = window;
  const ProgressDay* first = nullptr;
  const ProgressDay* last = nullptr;
  for (const ProgressDay& d : days) {
    // With today 100 and a window of 14, days 87 to 100 count and day 86 does not.
    if (d.dayNumber <= today - window || d.dayNumber > today) continue;
    if (!first) first = &d;
    last = &d;
  }
  // A single day in the window is both first and last, and gives no change to report.
  if (!first || first == last) return t;
  t.known = true;
  t.change = last->median - first->median;
  return t;
}

std::string TrendText(const ProgressTrend& t) {
  if (!t.known) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%+.1f/min over the last %d days", t.change, t.days);
  return buf;
}
