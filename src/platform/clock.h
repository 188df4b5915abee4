#pragma once

#include <cstdint>

// Time as the core reads it. Tests replace the source with a clock they set by hand.

struct ClockReading {
  std::int64_t seconds = 0;  // since the epoch
  int milliseconds = 0;      // 0..999
};

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual ClockReading Now() = 0;
  // Local date and time, broken down.
  virtual void LocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second) = 0;
};

// nullptr puts the system clock back.
void SetClockSource(ClockSource* source);

ClockReading ReadClock();
std::int64_t CalendarSeconds();
void DateText(char out[9]);  // MM/DD/YY, local time
void TimeText(char out[9]);  // HH:MM:SS, local time
// The local date and time, broken down (a four-digit year, months from 1).
void LocalDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second);
