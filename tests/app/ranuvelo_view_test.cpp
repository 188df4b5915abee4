#include "app/ranuvelo_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "practice/practice_session.h"
#include "progress/history_runs.h"
#include "progress/key_file.h"
#include "progress/key_statistics.h"
#include "progress/run_history.h"
#include "records/record_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

HistoryRun FinishedRun() {
  return ARun("2026-12-30T10:00:00+01:00", 100);
}

}  // namespace

// A kill right after a run's end: whatever the history holds, the record and key files
// hold too.
TEST(RanuveloView, TheHistoryNamesARunOnlyOnceTheRecordAndKeyFilesHoldIt) {
  InTempDir dir;
  ASSERT_EQ(mkdir(RecordFileName, 0700), 0);  // a record file that cannot be saved now
  CRanuveloView view;
  QueueHistoryRun(FinishedRun());
  RecordKeystroke('D', 'D', 0);
  CheckpointDue = true;
  view.AfterPresent();
  EXPECT_FALSE(fs::exists(HistoryFileName)) << "the record file lacks the run";
  EXPECT_NE(ReadFile(KeyFileName).find("key 68 1 "), std::string::npos);

  // Any other event: the history still waits, and nothing is saved in vain.
  view.AfterPresent();
  EXPECT_FALSE(fs::exists(HistoryFileName));

  // The next checkpoint that succeeds takes the run along.
  ASSERT_EQ(rmdir(RecordFileName), 0);
  RecordKeystroke('F', 'F', 0);
  CheckpointDue = true;
  view.AfterPresent();
  EXPECT_TRUE(fs::exists(RecordFileName));
  EXPECT_EQ(ReadFile(HistoryFileName),
            std::string(HistoryHeader) + "\n" + FormatHistoryLine(FinishedRun()));
  ResetRunHistory();
  ResetPractice();
}
