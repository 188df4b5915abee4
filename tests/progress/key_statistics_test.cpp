#include "progress/key_statistics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

class KeyStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyStatistics(); }
  void TearDown() override { ResetKeyStatistics(); }

  static const KeyCounts& Of(char key) { return KeyStatistics.keys[key - StatKeyFirst]; }
  static std::uint32_t Confused(char expected, char struck) {
    return KeyStatistics.confusions[expected - StatKeyFirst][struck - StatKeyFirst];
  }
};

TEST_F(KeyStatisticsTest, StrokesErrorsAndWhatWasStruckInstead) {
  StartKeyRun();
  RecordKeystroke('F', 'F', 1000);
  RecordKeystroke('D', 'F', 1100);  // F struck for D
  RecordKeystroke('D', 'S', 1200);
  RecordKeystroke('D', 'F', 1300);
  RecordKeystroke('D', 'D', 1400);
  EXPECT_EQ(Of('F').strokes, 1u);
  EXPECT_EQ(Of('F').errors, 0u);
  EXPECT_EQ(Of('D').strokes, 4u);
  EXPECT_EQ(Of('D').errors, 3u);
  EXPECT_EQ(Confused('D', 'F'), 2u);
  EXPECT_EQ(Confused('D', 'S'), 1u);
  EXPECT_EQ(Confused('F', 'D'), 0u) << "a pair is counted one way round";
  EXPECT_EQ(Of('S').strokes, 0u) << "a key struck is not a key expected";
}

TEST_F(KeyStatisticsTest, IntervalsRunFromThePreviousCorrectKeyAndSkipPausesAndTheFirstKey) {
  const struct {
    char expected, struck;
    std::int64_t at;
  } strokes[] = {
      {'A', 'A', 10000},  // the run's first key: no interval
      {'S', 'S', 10300},  // 300
      {'D', 'F', 10500},  // wrong: no interval, and the clock runs on from S
      {'D', 'D', 10900},  // 600 since S
      {'F', 'F', 12901},  // 2001: a pause
      {'G', 'G', 14901},  // 2000: still counted
  };
  StartKeyRun();
  for (const auto& s : strokes)
    RecordKeystroke(s.expected, s.struck, s.at);
  const struct {
    char key;
    std::uint64_t ms;
    std::uint32_t intervals;
  } want[] = {{'A', 0, 0}, {'S', 300, 1}, {'D', 600, 1}, {'F', 0, 0}, {'G', 2000, 1}};
  for (const auto& w : want) {
    EXPECT_EQ(Of(w.key).intervalMs, w.ms) << w.key;
    EXPECT_EQ(Of(w.key).intervals, w.intervals) << w.key;
  }
  // A new run: its first key is not timed from the last run's.
  StartKeyRun();
  RecordKeystroke('S', 'S', 15000);
  EXPECT_EQ(Of('S').intervals, 1u);
  EXPECT_EQ(Of('S').strokes, 2u);
  // A clock that goes back is no interval either.
  RecordKeystroke('S', 'S', 14000);
  EXPECT_EQ(Of('S').intervals, 1u);
}

TEST_F(KeyStatisticsTest, OnlyPrintableKeysAreCounted) {
  RecordKeystroke(13, 13, 0);
  RecordKeystroke(127, 'a', 0);
  RecordKeystroke(31, 'a', 0);
  for (const KeyCounts& k : KeyStatistics.keys)
    EXPECT_EQ(k.strokes, 0u);
  RecordKeystroke(' ', ' ', 0);
  RecordKeystroke('~', 27, 0);  // ESC struck for '~': an error, but no pair
  EXPECT_EQ(Of(' ').strokes, 1u);
  EXPECT_EQ(Of('~').errors, 1u);
  std::uint64_t pairs = 0;
  for (const auto& row : KeyStatistics.confusions) {
    for (std::uint32_t c : row)
      pairs += c;
  }
  EXPECT_EQ(pairs, 0u);
}

TEST_F(KeyStatisticsTest, CountersStopAtTheirLargestValue) {
  KeyCounts& k = KeyStatistics.keys['A' - StatKeyFirst];
  k.strokes = std::numeric_limits<std::uint32_t>::max();
  k.errors = std::numeric_limits<std::uint32_t>::max() - 1;
  RecordKeystroke('A', 'B', 0);
  RecordKeystroke('A', 'B', 1);
  EXPECT_EQ(k.strokes, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(k.errors, std::numeric_limits<std::uint32_t>::max());
}

TEST(ClockMillisecondsTest, SecondsAndMilliseconds) {
  EXPECT_EQ(ClockMilliseconds({0, 0}), 0);
  EXPECT_EQ(ClockMilliseconds({12, 345}), 12345);
  EXPECT_EQ(ClockMilliseconds({1'700'000'000, 999}), 1'700'000'000'999);
}

}  // namespace

TEST_F(KeyStatisticsTest, ARunFromTheClocksFirstMillisecondAndKeysAtOneInstant) {
  StartKeyRun();
  RecordKeystroke('A', 'A', 0);
  RecordKeystroke('S', 'S', 300);  // 300 from a key at 0
  RecordKeystroke('D', 'D', 300);  // 0: at the same instant, still an interval
  EXPECT_EQ(Of('S').intervals, 1u);
  EXPECT_EQ(Of('S').intervalMs, 300u);
  EXPECT_EQ(Of('D').intervals, 1u);
  EXPECT_EQ(Of('D').intervalMs, 0u);
  // Within two seconds of the last key, but after a new run or a reset: not timed.
  StartKeyRun();
  RecordKeystroke('F', 'F', 900);
  EXPECT_EQ(Of('F').intervals, 0u);
  ResetKeyStatistics();
  RecordKeystroke('G', 'G', 1200);
  EXPECT_EQ(Of('G').intervals, 0u);
  EXPECT_EQ(Of('G').strokes, 1u);
}
