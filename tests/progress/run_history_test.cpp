/*
 * Checks the history file's line format and the way finished runs reach the file.
 * FormatHistoryLine and ParseHistoryLine are tested against each other and against fixed text,
 * since files already on disk must stay readable. Runs are first queued with QueueHistoryRun and
 * written by FlushRunHistory, which keeps them queued when writing fails and leaves the reason in
 * HistoryError. Queue and reason are global, so the file tests reset them before and after and
 * work in a temporary directory.
 */
#include "progress/run_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

// The values have no more decimals than the format writes (one for speed and accuracy, two for
// seconds), so they survive writing and reading unchanged.
HistoryRun Sample() {
  HistoryRun r;
  r.when = "2026-12-18T23:10:05+01:00";
  r.drill = "Random Practice/Home Row";
  r.speed = 123.4;
  r.keys = 250;
  r.errors = 5;
  r.accuracy = 98.0;
  r.seconds = 60.0;
  return r;
}

TEST(RunHistoryLine, WrittenAsDocumentedAndReadBack) {
  const std::string line = FormatHistoryLine(Sample());
  EXPECT_EQ(line,
            "2026-12-18T23:10:05+01:00\tRandom Practice/Home Row\t123.4\t250\t5\t98.0\t60.00\n");
  HistoryRun back;
  ASSERT_TRUE(ParseHistoryLine(line, back));
  EXPECT_EQ(back.when, "2026-12-18T23:10:05+01:00");
  EXPECT_EQ(back.drill, "Random Practice/Home Row");
  EXPECT_DOUBLE_EQ(back.speed, 123.4);
  EXPECT_EQ(back.keys, 250);
  EXPECT_EQ(back.errors, 5);
  EXPECT_DOUBLE_EQ(back.accuracy, 98.0);
  EXPECT_DOUBLE_EQ(back.seconds, 60.0);
}

// The parser takes only the exact form that is written: a numeric UTC offset, a drill that is not
// empty, one decimal for speed and accuracy, two for seconds, and seven fields. The line feed is
// optional, but a carriage return is refused. The version line fails too, so a reader can pass it
// over like a damaged one. Counts may have nine digits, which still fit a 32-bit int, but not ten.
// Accuracy is limited to 100 but not compared with the counts: 123456789 keys with 40.0 is
// accepted.
TEST(RunHistoryLine, ALineThatDoesNotParseIsSkipped) {
  const std::string good = "2026-12-18T23:10:05+01:00\tA/B\t1.0\t2\t3\t40.0\t5.00";
  const struct {
    std::string line;
    bool ok;
  } cases[] = {
      {good, true},
      {good + "\n", true},
      {"ranuvelo-history 1", false},
      {"", false},
      {"2026-12-18 23:10:05+01:00\tA/B\t1.0\t2\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05Z\tA/B\t1.0\t2\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05-05:00\tA/B\t1.0\t2\t3\t40.0\t5.00", true},
      {"2026-12-18T23:10:05+01:00\t\t1.0\t2\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1\t2\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t-2\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t2\tx\t40.0\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t2\t3\t100.1\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t2\t3\t40.0\t5.0", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t2\t3\t40.0", false},
      {good + "\textra", false},
      {good + "\r", false},
      {"X026-12-18T23:10:05+01:00\tA/B\t1.0\t2\t3\t40.0\t5.00", false},
      {"2026-1X-18T23:10:05+01:00\tA/B\t1.0\t2\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t12.x\t2\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t12a\t3\t40.0\t5.00", false},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t123456789\t3\t40.0\t5.00", true},
      {"2026-12-18T23:10:05+01:00\tA/B\t1.0\t1000000000\t3\t40.0\t5.00", false},
  };
  for (const auto& c : cases) {
    HistoryRun r;
    EXPECT_EQ(ParseHistoryLine(c.line, r), c.ok) << c.line;
  }
}

// The offset is found from the arguments alone, as the local fields read as UTC minus the epoch.
// For epoch 0, 19:00 on 1969-12-31 is -18000 seconds, hence -05:00; 05:30 on 1970-01-01 is 19800,
// hence +05:30.
TEST(RunHistoryLine, LocalTimeCarriesItsOffset) {
  const struct {
    std::int64_t epoch;
    int y, mo, d, h, mi, s;
    const char* iso;
  } cases[] = {
      {0, 1970, 1, 1, 1, 0, 0, "1970-01-01T01:00:00+01:00"},
      {0, 1969, 12, 31, 19, 0, 0, "1969-12-31T19:00:00-05:00"},
      {0, 1970, 1, 1, 5, 30, 0, "1970-01-01T05:30:00+05:30"},
      {1798000000, 2026, 12, 23, 4, 26, 40, "2026-12-23T04:26:40+00:00"},  // UTC
      {1798000000, 2026, 12, 23, 5, 26, 40, "2026-12-23T05:26:40+01:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsoLocalTime(c.epoch, c.y, c.mo, c.d, c.h, c.mi, c.s), c.iso);
  // The first argument counts right keys and the second wrong ones, so the share is 98 of 100.
  // With both at 0 there is nothing to divide by, and the result is defined as 100.
  EXPECT_DOUBLE_EQ(Accuracy(98, 2), 98.0);
  EXPECT_DOUBLE_EQ(Accuracy(0, 0), 100.0);
  EXPECT_DOUBLE_EQ(Accuracy(0, 4), 0.0);
}

class RunHistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRunHistory(); }
  void TearDown() override { ResetRunHistory(); }
  // As a member it exists before SetUp runs and outlives TearDown, so both resets happen inside
  // the temporary directory.
  InTempDir dir;
};

TEST_F(RunHistoryFileTest, RunsAreAppendedAfterTheVersionLine) {
  // An empty queue is a success and must not create a file holding just the version line.
  EXPECT_TRUE(FlushRunHistory()) << "nothing to write";
  EXPECT_FALSE(std::filesystem::exists(HistoryFileName));
  QueueHistoryRun(Sample());
  HistoryRun second = Sample();
  second.drill = "Weak Keys Practice";
  QueueHistoryRun(second);
  ASSERT_TRUE(FlushRunHistory()) << HistoryError;
  const std::string line1 = FormatHistoryLine(Sample());
  const std::string line2 = FormatHistoryLine(second);
  EXPECT_EQ(ReadFile(HistoryFileName), "ranuvelo-history 1\n" + line1 + line2);
  // A second flush must add nothing; had the first left its runs in the queue, both lines would
  // appear twice.
  ASSERT_TRUE(FlushRunHistory());
  QueueHistoryRun(Sample());
  ASSERT_TRUE(FlushRunHistory());
  EXPECT_EQ(ReadFile(HistoryFileName), "ranuvelo-history 1\n" + line1 + line2 + line1)
      << "appended, never rewritten, one version line";
}

TEST_F(RunHistoryFileTest, ARunThatCannotBeWrittenWaitsForTheNextChance) {
  // A folder in the file's place makes the write fail, and removing it makes the next one
  // possible.
  std::filesystem::create_directory(HistoryFileName);
  QueueHistoryRun(Sample());
  EXPECT_FALSE(FlushRunHistory());
  EXPECT_NE(HistoryError.find("folder"), std::string::npos) << HistoryError;
  std::filesystem::remove(HistoryFileName);
  // Nothing is queued again before this flush, so the line in the file can only be the run kept
  // from the failed attempt.
  ASSERT_TRUE(FlushRunHistory()) << HistoryError;
  EXPECT_EQ(ReadFile(HistoryFileName), "ranuvelo-history 1\n" + FormatHistoryLine(Sample()));
}

}  // namespace

TEST(RunHistoryLine, AccuracyOfTheKeysStruck) {
  EXPECT_EQ(Accuracy(0, 0), 100.0) << "nothing struck, nothing missed";
  EXPECT_EQ(Accuracy(0, 1), 0.0);
  EXPECT_EQ(Accuracy(1, 0), 100.0);
  // Three right of four struck: wrong keys belong to the total, so the result is 75 and not 3 to
  // 1.
  EXPECT_EQ(Accuracy(3, 1), 75.0);
}

TEST_F(RunHistoryFileTest, AWrittenRunClearsTheReasonAndAResetForgetsWhatWaits) {
  std::filesystem::create_directory(HistoryFileName);
  QueueHistoryRun(Sample());
  EXPECT_FALSE(FlushRunHistory());
  EXPECT_FALSE(HistoryError.empty());
  std::filesystem::remove(HistoryFileName);
  ASSERT_TRUE(FlushRunHistory());
  EXPECT_TRUE(HistoryError.empty()) << "the reason goes with the failure";

  std::filesystem::remove(HistoryFileName);
  std::filesystem::create_directory(HistoryFileName);
  QueueHistoryRun(Sample());
  EXPECT_FALSE(FlushRunHistory());
  // Drops both the waiting run and the reason. The folder is removed afterwards, so the next flush
  // could write the run if it were still queued; the absence of a file shows that it is gone.
  ResetRunHistory();
  EXPECT_TRUE(HistoryError.empty());
  std::filesystem::remove(HistoryFileName);
  EXPECT_TRUE(FlushRunHistory());
  EXPECT_FALSE(std::filesystem::exists(HistoryFileName)) << "nothing was left to write";
}
