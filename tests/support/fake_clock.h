/*
 * Puts a clock with test-chosen values in place of the current source for as long as the object
 * lives; the destructor sets the source to null and does not bring back an earlier one, so two
 * such clocks should not overlap.
 */
#pragma once

#include "platform/clock.h"

// A clock the test sets by hand; installed for the lifetime of the object.
class FakeClock final : public ClockSource {
 public:
  FakeClock() { SetClockSource(this); }
  ~FakeClock() override { SetClockSource(nullptr); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  ClockReading Now() override { return now; }
  void LocalTime(int& y, int& mo, int& d, int& h, int& mi, int& s) override {
    y = year;
    mo = month;
    d = day;
    h = hour;
    mi = minute;
    s = second;
  }
  // Carries whole seconds out of the milliseconds: at 900 ms, 1200 more makes 2100, which adds 2
  // seconds and leaves 100 ms. The local time fields do not move with it.
  void Advance(int ms) {
    const long long total = now.milliseconds + ms;
    now.seconds += total / 1000;
    now.milliseconds = static_cast<int>(total % 1000);
  }

  ClockReading now{852000000, 0};
  int year = 1997, month = 5, day = 23, hour = 9, minute = 15, second = 2;
};
