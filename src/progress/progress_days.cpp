#include "progress/progress_days.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace {

int Number(std::string_view s) {
  int v = -1;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

long DayNumber(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return -1;
  const int y = Number(date.substr(0, 4));
  const int m = Number(date.substr(5, 2));
  const int d = Number(date.substr(8, 2));
  if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
  // Days from the civil date (the era-based method: years start in March).
  const int yy = m <= 2 ? y - 1 : y;
  const long era = (yy >= 0 ? yy : yy - 399) / 400;
  const long yoe = yy - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::vector<ProgressDay> ProgressByDay(const std::vector<HistoryRun>& runs,
                                       std::string_view drill) {
  struct Acc {
    std::vector<double> speeds;
    long keys = 0, errors = 0;
    double seconds = 0;
  };
  std::map<std::string, Acc, std::less<>> byDate;  // sorted by date, which sorts by day
  for (const HistoryRun& r : runs) {
    if (r.drill != drill || r.when.size() < 10) continue;
    const std::string_view date = std::string_view(r.when).substr(0, 10);
    auto it = byDate.find(date);
    if (it == byDate.end()) {
      if (DayNumber(date) < 0) continue;
      it = byDate.emplace(std::string(date), Acc{}).first;
    }
    Acc& a = it->second;
    a.speeds.push_back(r.speed);
    a.keys += r.keys;
    a.errors += r.errors;
    a.seconds += r.seconds;
  }
  std::vector<ProgressDay> days;
  for (const auto& [date, a] : byDate) {
    ProgressDay d;
    d.date = date;
    d.dayNumber = DayNumber(date);
    d.best = *std::max_element(a.speeds.begin(), a.speeds.end());
    d.median = Median(a.speeds);
    d.accuracy = Accuracy(static_cast<int>(a.keys), static_cast<int>(a.errors));
    d.runs = static_cast<int>(a.speeds.size());
    d.seconds = a.seconds;
    days.push_back(d);
  }
  return days;
}

ProgressTrend TrendOf(const std::vector<ProgressDay>& days, int window) {
  ProgressTrend t;
  t.days = window;
  if (days.empty()) return t;
  const long last = days.back().dayNumber;
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const ProgressDay& d : days) {
    if (d.dayNumber <= last - window) continue;
    const double x = static_cast<double>(d.dayNumber - last);
    n += 1;
    sx += x;
    sy += d.median;
    sxx += x * x;
    sxy += x * d.median;
  }
  const double spread = n * sxx - sx * sx;
  if (n < 2 || spread <= 0) return t;
  const double slope = (n * sxy - sx * sy) / spread;  // per day
  t.known = true;
  t.change = slope * window;
  return t;
}

std::string TrendText(const ProgressTrend& t) {
  if (!t.known) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%+.1f/min over the last %d days", t.change, t.days);
  return buf;
}
