/*
 * Builds one text line per call and appends it to a log file. Each append function collects its
 * parts in a local LineBuilder, which hands the finished line to AppendKeptFile in one go.
 * Practice times arrive in seconds and are split by SplitSeconds, and UseEnglish picks English or
 * CP932 unit words. Each log has its own error string, so a failure of one does not overwrite the
 * other's reason.
 */
#include "records/practice_logs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/durable_file.h"
#include "platform/shift_jis.h"
#include "records/record_store.h"
#include "textscreen/text_screen.h"

bool SpeedLogStatus = true;

std::string PracticeLogError;
std::string SpeedLogError;

namespace {

// The parts of one line, formatted in order until one fails.
class LineBuilder {
 public:
  template <typename... Args>
  void Write(const char* fmt, Args... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, fmt, args...);
    if (n < 0) {
      ok_ = false;
    } else {
      // snprintf returns the length the full text would have had, so it is capped: 300 appends the
      // 255 bytes that buffer holds.
      line_.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    }
  }
  // Appended with one write, so that two copies of the program never mix their lines.
  bool AppendTo(const char* name, std::string& reason) {
    // One failed part leaves ok_ false for good, so a line with a piece missing is not written.
    if (!ok_) {
      reason = "a line could not be formatted";
      return false;
    }
    return AppendKeptFile(name, line_, reason);
  }

 private:
  std::string line_;
  bool ok_ = true;
};

}  // namespace

void ResetLogs() {
  SpeedLogStatus = true;
  PracticeLogError.clear();
  SpeedLogError.clear();
}

bool AppendPracticeLog(const char* startDate, const char* startTime, int seconds) {
  char date[9];
  // The date is reordered so the year leads: 03/25/24 is logged as 24/03/25.
  ToRecordDate(startDate, date);
  const SplitTime t = SplitSeconds(seconds);
  LineBuilder log;
  log.Write("%s %s", date, startTime);
  if (UseEnglish == 1) {
    log.Write(" Practice Time%3dhour%2dmin%2dsec\n", t.hours, t.minutes, t.seconds);
  } else {
    static const std::string format = Utf8ToCp932(" 練習時間%3d時間%2d分%2d秒\n");
    log.Write(format.c_str(), t.hours, t.minutes, t.seconds);
  }
  return log.AppendTo(PracticeLogName, PracticeLogError);
}

bool AppendSpeedLog(const char* label, const char* recordDate, const char* timeText, double speed,
                    int practiceSeconds) {
  const SplitTime t = SplitSeconds(practiceSeconds);
  LineBuilder log;
  // recordDate goes in unchanged, unlike startDate above. A label over 34 bytes shifts the columns
  // after it.
  log.Write("%s %s %-34s", recordDate, timeText, label);
  log.Write(" %5.1f", speed);
  if (UseEnglish == 1) {
    log.Write(" %5dhour%2dmin%2dsec\n", t.hours, t.minutes, t.seconds);
  } else {
    static const std::string format = Utf8ToCp932(" %5d時間%2d分%2d秒\n");
    log.Write(format.c_str(), t.hours, t.minutes, t.seconds);
  }
  return log.AppendTo(SpeedLogName, SpeedLogError);
}
