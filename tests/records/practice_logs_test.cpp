/*
 * Checks the practice-time and speed logs byte for byte. Each wording test appends one English
 * line, clears UseEnglish, appends a Japanese one and compares the whole file. Directories
 * standing where the logs belong make an append fail, and a reset must clear the remembered
 * failures.
 */
#include "records/practice_logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/shift_jis.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

namespace {

class LogsTest : public ::testing::Test {
 protected:
  // Tests clear UseEnglish and leave it so, while the next one counts on English at its start.
  void SetUp() override { ResetTextScreen(); }
  void TearDown() override { ResetTextScreen(); }
  InTempDir dir;
};

}  // namespace

TEST_F(LogsTest, PracticeLogLinesInBothWordings) {
  ASSERT_TRUE(AppendPracticeLog("05/23/97", "09:15:02", 25 * 60 + 3));
  UseEnglish = 0;
  ASSERT_TRUE(AppendPracticeLog("05/23/97", "09:15:02", 12 * 3600 + 5));
  EXPECT_EQ(ReadFile(PracticeLogName), "97/05/23 09:15:02 Practice Time  0hour25min 3sec\n" +
                                           std::string("97/05/23 09:15:02") +
                                           Utf8ToCp932(" 練習時間 12時間 0分 5秒\n"));
}

TEST_F(LogsTest, SpeedLogLinesInBothWordings) {
  ASSERT_TRUE(AppendSpeedLog("Home Row", "97/05/23", "14:03:22", 123.4, 330));
  UseEnglish = 0;
  // 7.25 is an exact tie in binary and rounds to the even digit, 7.2. The names pad to 34 columns:
  // 8 + 26 and 22 + 12.
  ASSERT_TRUE(AppendSpeedLog("Japanese Romaji Random", "97/05/24", "08:00:00", 7.25, 3600));
  const std::string english =
      "97/05/23 14:03:22 Home Row" + std::string(26, ' ') + " 123.4     0hour 5min30sec\n";
  const std::string japanese = "97/05/24 08:00:00 Japanese Romaji Random" + std::string(12, ' ') +
                               "   7.2" + Utf8ToCp932("     1時間 0分 0秒\n");
  EXPECT_EQ(ReadFile(SpeedLogName), english + japanese);
}

TEST_F(LogsTest, AnUnwritableLogReportsFailureAndTouchesNothingElse) {
  // A directory cannot be opened for appending, even by root.
  std::filesystem::create_directory(PracticeLogName);
  std::filesystem::create_directory(SpeedLogName);
  EXPECT_FALSE(AppendPracticeLog("05/23/97", "09:15:02", 1));
  EXPECT_FALSE(AppendSpeedLog("Home Row", "97/05/23", "14:03:22", 1.0, 1));
  EXPECT_TRUE(std::filesystem::is_directory(PracticeLogName));
}

TEST(PracticeLogs, AResetForgetsTheLastFailures) {
  SpeedLogStatus = false;
  PracticeLogError = "disk full";
  SpeedLogError = "disk full";
  ResetLogs();
  EXPECT_TRUE(SpeedLogStatus);
  EXPECT_EQ(PracticeLogError, "");
  EXPECT_EQ(SpeedLogError, "");
}
