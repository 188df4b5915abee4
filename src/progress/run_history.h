#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// "ranuvelo.hist": a line for every run that finished or was ended by the clock, never
// rewritten. Appended like the logs (opened, written, closed per line), after the frame
// that ends the run is shown. Tab-separated lines after a first line naming the version:
//
//   ranuvelo-history 1
//   WHEN  DRILL  SPEED  KEYS  ERRORS  ACCURACY  SECONDS
//
// WHEN is local time in ISO 8601 with its offset (2026-12-18T23:10:05+01:00); DRILL the
// menu's names ("Random Practice/Home Row"); SPEED per minute and ACCURACY in percent
// with one decimal; KEYS the right keys and ERRORS the wrong ones; SECONDS with two
// decimals. A line that does not parse is skipped by readers.

inline constexpr const char* HistoryFileName = "ranuvelo.hist";
inline constexpr const char* HistoryHeader = "ranuvelo-history 1";
// Years of daily practice are a few megabytes; this is far past them.
inline constexpr std::size_t HistoryFileLimit = 256u << 20;

struct HistoryRun {
  std::string when;
  std::string drill;
  double speed = 0;
  int keys = 0;
  int errors = 0;
  double accuracy = 0;
  double seconds = 0;
};

// The same run, its texts still in the line it was read from.
struct HistoryRunView {
  std::string_view when;
  std::string_view drill;
  double speed = 0;
  int keys = 0;
  int errors = 0;
  double accuracy = 0;
  double seconds = 0;
};

std::string FormatHistoryLine(const HistoryRun& run);
bool ParseHistoryLine(std::string_view line, HistoryRun& out);
bool ParseHistoryLine(std::string_view line, HistoryRunView& out);
// epoch seconds and the same instant's local date and time, as ISO 8601 with the offset
// between them (rounded to minutes).
std::string IsoLocalTime(std::int64_t epoch, int year, int month, int day, int hour, int minute,
                         int second);
// The percentage of right keys among all keys struck; 100 with none struck.
double Accuracy(int keys, int errors);

// Kept until the frame that ends the run is shown, then written.
void QueueHistoryRun(const HistoryRun& run);
// Writes what is queued; true when nothing is left to write.
bool FlushRunHistory();
extern std::string HistoryError;
void ResetRunHistory();
