// Which runs the history keeps: every run that finished or was ended by the clock, in each
// drill family; a stopped run is not history.
#include <sstream>
#include <string>
#include <vector>

#include "practice/practice_fixture.h"
#include "progress/run_history.h"

namespace {

class DrillHistoryTest : public PracticeTest {
 protected:
  void SetUp() override {
    PracticeTest::SetUp();
    ResetRunHistory();
    clock.now.seconds = 864378902;  // 1997-05-23 09:15:02 UTC, the fake clock's local time
  }
  void TearDown() override {
    ResetRunHistory();
    PracticeTest::TearDown();
  }
  void TypeAll(int ms) {
    while (ScreenMode == 3) {
      const PracticeSessionState& s = PracticeSession;
      const int k = ScreenId / 100 == 4   ? Expected() + 32
                    : ScreenId / 100 == 7 ? std::tolower(s.expectedKey)
                                          : s.practiceText[s.line][s.column];
      Key(k);
      clock.Advance(ms);
    }
  }
  std::vector<HistoryRun> Written() {
    EXPECT_TRUE(FlushRunHistory()) << HistoryError;
    std::istringstream in(ReadFile(HistoryFileName));
    std::vector<HistoryRun> runs;
    std::string line;
    while (std::getline(in, line)) {
      HistoryRun r;
      if (ParseHistoryLine(line, r)) runs.push_back(r);
    }
    return runs;
  }
};

TEST_F(DrillHistoryTest, FinishedAndTimedOutRunsAreKeptAndStoppedOnesAreNot) {
  Choose(22, '1');
  Key('#');  // one wrong key
  TypeAll(100);
  Key(27);  // leave the result
  Choose(23, '3');
  Key(PracticeSession.practiceText[0][0]);
  clock.Advance(61000);
  Key(PracticeSession.practiceText[0][1]);  // past the limit: ended by the clock
  ASSERT_EQ(ScreenMode, 4);
  Key(27);
  Choose(22, '2');
  Key(PracticeSession.practiceText[0][0]);
  Key(27);  // stopped
  Key(27);
  Choose(21, '1');
  TypeAll(500);
  Key(27);
  Choose(24, '1');
  TypeAll(100);
  const std::vector<HistoryRun> runs = Written();
  ASSERT_EQ(runs.size(), 4u) << ReadFile(HistoryFileName);
  EXPECT_EQ(runs[0].drill, "Random Practice/Home Row");
  EXPECT_EQ(runs[0].errors, 1);
  EXPECT_EQ(runs[0].keys, 119);
  EXPECT_NEAR(runs[0].accuracy, 100.0 * 119 / 120, 0.05);
  EXPECT_NEAR(runs[0].seconds, 11.8, 0.005);
  EXPECT_NEAR(runs[0].speed, 119 / 11.8 * 60, 0.05);
  EXPECT_EQ(runs[1].drill, "English Word Practice/C Language");
  EXPECT_EQ(runs[1].keys, 1);
  EXPECT_DOUBLE_EQ(runs[1].seconds, 60.0);
  EXPECT_DOUBLE_EQ(runs[1].speed, 1.0);
  EXPECT_EQ(runs[2].drill, "Position Practice/Home Row");
  EXPECT_EQ(runs[2].keys, 60);
  EXPECT_EQ(runs[2].errors, 0);
  EXPECT_EQ(runs[3].drill, "Japanese Romaji Practice/Japanese Romaji Random");
  // The fake clock's local time stands still while its instant moves on, so only the
  // first run's offset is the true one.
  EXPECT_EQ(runs[0].when, "1997-05-23T09:15:02+00:00");
  for (const HistoryRun& r : runs)
    EXPECT_EQ(r.when.substr(0, 19), "1997-05-23T09:15:02") << r.drill;
}

}  // namespace
