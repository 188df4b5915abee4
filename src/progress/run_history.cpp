#include "progress/run_history.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/durable_file.h"

std::string HistoryError;

namespace {

std::string Pending;

// The line's tab-separated fields into out, at most max of them: their count, or max + 1
// when there are more. Nothing is allocated: a long history is read line by line.
size_t Fields(std::string_view line, std::string_view* out, size_t max) {
  size_t n = 0, at = 0;
  for (;;) {
    const size_t tab = line.find('\t', at);
    if (n == max) return max + 1;
    out[n++] = line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
    if (tab == std::string_view::npos) return n;
    at = tab + 1;
  }
}

bool Int(std::string_view s, int& out) {
  if (s.empty() || s.size() > 9 || s[0] < '0' || s[0] > '9') return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Digits, a point and as many decimals as written.
bool Fixed(std::string_view s, int decimals, double& out) {
  const size_t point = s.find('.');
  if (point == std::string_view::npos || point == 0 || s.size() - point - 1 != size_t(decimals)) {
    return false;
  }
  int whole = 0, part = 0;
  if (!Int(s.substr(0, point), whole) || !Int(s.substr(point + 1), part)) return false;
  out = whole + part / (decimals == 1 ? 10.0 : 100.0);
  return true;
}

bool IsoTime(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS+HH:MM
  if (s.size() != 25) return false;
  const char* shape = "dddd-dd-ddTdd:dd:dd+dd:dd";
  for (size_t i = 0; i < 25; ++i) {
    const char want = shape[i];
    const char c = s[i];
    if (want == 'd' ? (c < '0' || c > '9') : want == '+' ? (c != '+' && c != '-') : c != want) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string FormatHistoryLine(const HistoryRun& r) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "\t%.1f\t%d\t%d\t%.1f\t%.2f\n", r.speed, r.keys, r.errors,
                r.accuracy, r.seconds);
  return r.when + "\t" + r.drill + numbers;
}

bool ParseHistoryLine(std::string_view line, HistoryRunView& out) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::string_view f[7];
  HistoryRunView r;
  if (Fields(line, f, 7) != 7 || !IsoTime(f[0]) || f[1].empty()) return false;
  if (!Fixed(f[2], 1, r.speed) || !Int(f[3], r.keys) || !Int(f[4], r.errors) ||
      !Fixed(f[5], 1, r.accuracy) || !Fixed(f[6], 2, r.seconds) || r.accuracy > 100.0) {
    return false;
  }
  r.when = f[0];
  r.drill = f[1];
  out = r;
  return true;
}

bool ParseHistoryLine(std::string_view line, HistoryRun& out) {
  HistoryRunView v;
  if (!ParseHistoryLine(line, v)) return false;
  out.when = std::string(v.when);
  out.drill = std::string(v.drill);
  out.speed = v.speed;
  out.keys = v.keys;
  out.errors = v.errors;
  out.accuracy = v.accuracy;
  out.seconds = v.seconds;
  return true;
}

std::string IsoLocalTime(std::int64_t epoch, int year, int month, int day, int hour, int minute,
                         int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // The local fields read as if they were UTC, less the instant: the zone's offset.
  const std::int64_t offset = static_cast<std::int64_t>(timegm(&local)) - epoch;
  const long minutes = std::lround(static_cast<double>(offset) / 60.0);
  const long a = minutes < 0 ? -minutes : minutes;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", year, month, day,
                hour, minute, second, minutes < 0 ? '-' : '+', a / 60, a % 60);
  return buf;
}

double Accuracy(int keys, int errors) {
  const int all = keys + errors;
  return all <= 0 ? 100.0 : 100.0 * keys / all;
}

void QueueHistoryRun(const HistoryRun& run) {
  Pending += FormatHistoryLine(run);
}

bool FlushRunHistory() {
  if (Pending.empty()) return true;
  // A new file starts with the version line; two copies that both start one leave a second
  // version line, which readers skip like any line that is not a run.
  struct stat st {};
  const bool fresh = lstat(HistoryFileName, &st) != 0 && errno == ENOENT;
  const std::string text = fresh ? std::string(HistoryHeader) + "\n" + Pending : Pending;
  if (!AppendKeptFile(HistoryFileName, text, HistoryError)) return false;
  Pending.clear();
  HistoryError.clear();
  return true;
}

void ResetRunHistory() {
  Pending.clear();
  HistoryError.clear();
}
