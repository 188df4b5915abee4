// The platform's clock and random numbers as the system gives them: the real clock when
// no test clock stands in, and the sequence of the C runtime's rand.
#include <gtest/gtest.h>

#include <vector>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/random.h"

TEST(Random, TheSequenceOfTheCRuntimesRand) {
  // state = state x 214013 + 2531011; each number is bits 16 to 30 of the state.
  SeedRandom(1);
  const int want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int w : want)
    EXPECT_EQ(NextRandom(), w);
  SeedRandom(12345);
  const int again[] = {7584, 19164, 25795};
  for (int w : again)
    EXPECT_EQ(NextRandom(), w);
}

TEST(Random, SeededFromATimeItsLow15BitsAndWarmedUpByItsLow8) {
  const struct {
    long long seconds;
    unsigned seed, draws;
  } cases[] = {
      {0x12345 + (0x7FFF + 1) * 3, 0x2345, 0x45 + 10},
      {0, 0, 10},
      {0x7FFF, 0x7FFF, 0xFF + 10},
  };
  for (const auto& c : cases) {
    SeedRandomFromTime(c.seconds);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i)
      got.push_back(NextRandom());
    SeedRandom(c.seed);
    for (unsigned i = 0; i < c.draws; ++i)
      NextRandom();
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(got[static_cast<size_t>(i)], NextRandom()) << c.seconds;
  }
}

TEST(Clock, TheSystemClockReadsTheSystemsTime) {
  const std::time_t before = std::time(nullptr);
  const ClockReading r = ReadClock();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(r.seconds, before);
  EXPECT_LE(r.seconds, after);
  EXPECT_GE(r.milliseconds, 0);
  EXPECT_LT(r.milliseconds, 1000);
  EXPECT_GE(CalendarSeconds(), before);

  // MM/DD/YY and HH:MM:SS of the local time; read twice around it in case a second turns.
  const auto local = [](const char* format) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, format, &tm);
    return std::string(out);
  };
  const std::string dateBefore = local("%m/%d/%y"), timeBefore = local("%H:%M:%S");
  char date[9], time[9];
  DateText(date);
  TimeText(time);
  const std::string dateAfter = local("%m/%d/%y"), timeAfter = local("%H:%M:%S");
  EXPECT_TRUE(date == dateBefore || date == dateAfter) << date;
  EXPECT_TRUE(time == timeBefore || time == timeAfter) << time;

  // Broken down, as the run history stores it: a four-digit year and months from 1.
  const std::string isoBefore = local("%Y-%m-%d %H:%M:%S");
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  LocalDateTime(y, mo, d, h, mi, sec);
  const std::string isoAfter = local("%Y-%m-%d %H:%M:%S");
  char iso[32];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, sec);
  EXPECT_TRUE(iso == isoBefore || iso == isoAfter) << iso;
}
