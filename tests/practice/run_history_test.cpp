// Which runs the history keeps: every run that finished or was ended by the clock, in each
// drill family; a stopped run is not history.
#include <cctype>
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
      const int k = ScreenId / 100 == 4   ? std::tolower(Expected())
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
  TypeAll(530);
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
  // Its time as measured, not the whole seconds its result screen shows.
  EXPECT_NEAR(runs[2].seconds, 59 * 0.53, 0.005);
  EXPECT_NEAR(runs[2].speed, 60 / (59 * 0.53) * 60, 0.05);
  EXPECT_EQ(runs[3].drill, "Japanese Romaji Practice/Japanese Romaji Random");
  // The fake clock's local time stands still while its instant moves on, so only the
  // first run's offset is the true one.
  EXPECT_EQ(runs[0].when, "1997-05-23T09:15:02+00:00");
  for (const HistoryRun& r : runs)
    EXPECT_EQ(r.when.substr(0, 19), "1997-05-23T09:15:02") << r.drill;
}

// The first and the last entry of each family, and the weak-keys drill: each run named by
// its family and entry, a position run's speed from its keys and time.
TEST_F(DrillHistoryTest, EachDrillIsNamedByItsFamilyAndEntry) {
  KeyStatistics.keys['F' - StatKeyFirst] = {40, 4, 8000, 30};
  const struct {
    int submenu;
    char digit;
    const char* drill;
  } drills[] = {
      {21, '1', "Position Practice/Home Row"},
      {21, '8', "Position Practice/All Row"},
      {22, '1', "Random Practice/Home Row"},
      {22, '8', "Random Practice/All Row"},
      {23, '1', "English Word Practice/Basic English Word"},
      {23, '7', "English Word Practice/8086 Assembler"},
      {24, '1', "Japanese Romaji Practice/Japanese Romaji Random"},
      {24, '2', "Japanese Romaji Practice/Japanese Romaji Word"},
      {25, '2', "Weak Keys Practice"},
  };
  std::vector<double> shown;  // the result screen's speed: kana per minute in romaji
  std::vector<int> lengths;
  RecordStore beforeWeak;
  int romajiRuns = 0;
  for (const auto& d : drills) {
    if (d.submenu == 25) {
      beforeWeak = PracticeRecords;
      romajiRuns = PracticeCounts.romaji[1];
    }
    Choose(d.submenu, d.digit);
    ASSERT_EQ(ScreenMode, 3) << d.drill;
    lengths.push_back(PracticeSession.totalChars);
    TypeAll(200);
    shown.push_back(PracticeSession.currentSpeed);
    Key(27);
  }
  // The weak-keys run counted and timed as its own, from nothing: not as the drill before.
  EXPECT_EQ(PracticeCounts.weak, 1);
  EXPECT_EQ(PracticeCounts.romaji[1], romajiRuns);
  EXPECT_EQ(PracticeRecords.RomajiRecords[1].PracticeSeconds,
            beforeWeak.RomajiRecords[1].PracticeSeconds);
  const std::vector<HistoryRun> runs = Written();
  ASSERT_EQ(runs.size(), std::size(drills)) << ReadFile(HistoryFileName);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].drill, drills[i].drill);
    EXPECT_GT(runs[i].keys, 0) << drills[i].drill;
    EXPECT_GT(runs[i].speed, 0) << drills[i].drill;
  }
  for (size_t i : {2u, 3u, 8u}) {
    EXPECT_EQ(runs[i].keys, lengths[i]) << drills[i].drill << ": every key of the text, once";
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const double speed = i < 2 ? runs[i].keys / runs[i].seconds * 60 : shown[i];
    EXPECT_NEAR(runs[i].speed, speed, 0.05) << drills[i].drill;
  }
}

}  // namespace
