#include "records/practice_logs.h"

#include <cstdio>
#include <string>

#include "platform/shift_jis.h"
#include "records/record_store.h"
#include "textscreen/text_screen.h"

bool SpeedLogStatus = true;

namespace {

// Opens for appending, writes the parts in order until one fails, closes.
class Appender {
 public:
  explicit Appender(const char* name) : f_(std::fopen(name, "a")), ok_(f_ != nullptr) {}
  ~Appender() {
    if (f_) std::fclose(f_);
  }
  Appender(const Appender&) = delete;
  Appender& operator=(const Appender&) = delete;

  template <typename... Args>
  void Write(const char* fmt, Args... args) {
    if (ok_ && std::fprintf(f_, fmt, args...) < 0) ok_ = false;
  }
  bool Close() {
    if (!f_) return false;
    const bool closed = std::fclose(f_) == 0;
    f_ = nullptr;
    return ok_ && closed;
  }

 private:
  std::FILE* f_;
  bool ok_;
};

}  // namespace

void ResetLogs() {
  SpeedLogStatus = true;
}

bool AppendPracticeLog(const char* startDate, const char* startTime, int seconds) {
  char date[9];
  ToRecordDate(startDate, date);
  const SplitTime t = SplitSeconds(seconds);
  Appender log(PracticeLogName);
  log.Write("%s %s", date, startTime);
  if (UseEnglish == 1) {
    log.Write(" Practice Time%3dhour%2dmin%2dsec\n", t.hours, t.minutes, t.seconds);
  } else {
    static const std::string format = Utf8ToCp932(" 練習時間%3d時間%2d分%2d秒\n");
    log.Write(format.c_str(), t.hours, t.minutes, t.seconds);
  }
  return log.Close();
}

bool AppendSpeedLog(const char* label, const char* recordDate, const char* timeText, double speed,
                    int practiceSeconds) {
  const SplitTime t = SplitSeconds(practiceSeconds);
  Appender log(SpeedLogName);
  log.Write("%s %s %-34s", recordDate, timeText, label);
  log.Write(" %5.1f", speed);
  if (UseEnglish == 1) {
    log.Write(" %5dhour%2dmin%2dsec\n", t.hours, t.minutes, t.seconds);
  } else {
    static const std::string format = Utf8ToCp932(" %5d時間%2d分%2d秒\n");
    log.Write(format.c_str(), t.hours, t.minutes, t.seconds);
  }
  return log.Close();
}
