/*
 * Answers the core's questions about time through one replaceable source. Readings, calendar
 * seconds and text all go through the file-wide pointer `source`, so replacing it changes them
 * together; DateText and TimeText share TwoDigits for their layout.
 */
#include "platform/clock.h"

#include <ctime>

namespace {

class SystemClock final : public ClockSource {
 public:
  ClockReading Now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return {static_cast<std::int64_t>(ts.tv_sec), static_cast<int>(ts.tv_nsec / 1000000)};
  }
  void LocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second) override {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
    second = tm.tm_sec;
  }
};

SystemClock systemClock;
ClockSource* source = &systemClock;

void TwoDigits(char* out, int a, int b, int c, char sep) {
  const int v[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    // The remainder of a negative number is negative, so 100 is added and the remainder taken
    // again: 2024 gives 24, -1 gives 99. Two digits always come out, which keeps the text at eight
    // characters plus the terminator.
    const int n = ((v[i] % 100) + 100) % 100;
    out[3 * i] = static_cast<char>('0' + n / 10);
    out[3 * i + 1] = static_cast<char>('0' + n % 10);
    if (i < 2) out[3 * i + 2] = sep;
  }
  out[8] = 0;
}

}  // namespace

void SetClockSource(ClockSource* s) {
  // Only the pointer is kept: s must outlive its use here.
  source = s ? s : &systemClock;
}

ClockReading ReadClock() {
  return source->Now();
}

std::int64_t CalendarSeconds() {
  return source->Now().seconds;
}

void DateText(char out[9]) {
  int y, mo, d, h, mi, s;
  source->LocalTime(y, mo, d, h, mi, s);
  TwoDigits(out, mo, d, y, '/');
}

void TimeText(char out[9]) {
  int y, mo, d, h, mi, s;
  source->LocalTime(y, mo, d, h, mi, s);
  TwoDigits(out, h, mi, s, ':');
}

void LocalDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  source->LocalTime(year, month, day, hour, minute, second);
}
