/*
 * Plays drills from the submenu through to the saved record, with the clock moved by hand. Choose
 * fills the global PracticeSession and points it at the drill's slots in PracticeRecords and
 * PracticeCounts; a key or a clock tick then ends the run and leaves a verdict on the result
 * screen. A new best waits there until Enter, ESC, CommitBest or the exit copies it into the
 * records, while a checkpoint can already write it to the file. Because this state is global,
 * several tests call SetUp again between runs.
 */
#include "practice/practice_session.h"

#include <cstring>
#include <filesystem>
#include <functional>

#include "content/practice_content.h"
#include "practice/statistics.h"
#include "practice_fixture.h"
#include "records/record_file.h"

namespace {

// Running sets the run's fields directly instead of typing, so a test picks the speed by its
// numbers: 90 keys over 60 s make 90.0 a minute.
class SessionTest : public PracticeTest {
 protected:
  // A timed run of the Home Row random drill that has been typing for a while.
  void Running(int typed) {
    // Choosing comes first, since it clears started and typedCount and would wipe the values set
    // below.
    Choose(22, '1');
    PracticeSession.started = 1;
    PracticeSession.startStamp = clock.now;
    PracticeSession.typedCount = typed;
    // No key was pressed to start the clock, so the timer is set here; the time limit test can
    // then see that ending the run removes it.
    window.SetTimer(ClockTimerId, ClockPeriodMs);
  }
  // The character the typing drill waits for.
  int NextInText() const {
    const PracticeSessionState& s = PracticeSession;
    // The cast keeps a byte of 0x80 or more from turning into a negative key code.
    return static_cast<unsigned char>(s.practiceText[s.line][s.column]);
  }
  int SpeedLogLines() const {
    // Each logged run is one line ending in a newline, so counting newlines counts runs.
    int n = 0;
    for (char c : ReadFile("ranuvelo.spd"))
      n += c == '\n';
    return n;
  }
  bool Congratulated() const {
    // Found by row and colour among the calls recorded since dc.calls was last cleared, so a
    // message drawn by an earlier run would still match.
    for (const auto& t : dc.Of(DrawCall::Text)) {
      if (t.y1 == ToPixelY(320) && t.textColor == ColorGreen) return true;
    }
    return false;
  }
};

}  // namespace

// Neighbouring rows of the table belong to different families, so a pointer that Choose failed to
// replace would show up as the wrong slot. The digit is one more than the index: '8' in submenu 22
// takes RandomRecords[7].
TEST_F(SessionTest, AChosenDrillTakesTheContentAndSlotsOfItsFamily) {
  // One drill after another, each after a run of another family has left its marks.
  const struct {
    int submenu;
    char digit;
    // Null where the drill must have no key set, not where the check is skipped.
    const char* keySet;
    WordList words;
    // Null for the position drills, which keep no best speed or date and share one total of
    // seconds.
    double* best;
    const char* date;
    int* time;
    int* count;
    const char* title;
  } cases[] = {
      {21, '4', "ZXCVBNM", nullptr, nullptr, nullptr, &PracticeRecords.PositionPracticeSeconds,
       &PracticeCounts.position[3], "Lower Row"},
      {24, '2', nullptr, HiraganaWordList(), &PracticeRecords.RomajiRecords[1].BestSpeed,
       PracticeRecords.RomajiRecords[1].Date, &PracticeRecords.RomajiRecords[1].PracticeSeconds,
       &PracticeCounts.romaji[1], "Japanese Romaji Word"},
      {22, '8', PracticeRowSets[7], nullptr, &PracticeRecords.RandomRecords[7].BestSpeed,
       PracticeRecords.RandomRecords[7].Date, &PracticeRecords.RandomRecords[7].PracticeSeconds,
       &PracticeCounts.random[7], "All Row"},
      {23, '7', nullptr, EnglishWordLists[6], &PracticeRecords.WordRecords[6].BestSpeed,
       PracticeRecords.WordRecords[6].Date, &PracticeRecords.WordRecords[6].PracticeSeconds,
       &PracticeCounts.word[6], "8086 Assembler"},
      {21, '1', "ASDFGHJKL", nullptr, nullptr, nullptr, &PracticeRecords.PositionPracticeSeconds,
       &PracticeCounts.position[0], "Home Row"},
      {24, '1', nullptr, nullptr, &PracticeRecords.RomajiRecords[0].BestSpeed,
       PracticeRecords.RomajiRecords[0].Date, &PracticeRecords.RomajiRecords[0].PracticeSeconds,
       &PracticeCounts.romaji[0], "Japanese Romaji Random"},
      {23, '1', nullptr, EnglishWordLists[0], &PracticeRecords.WordRecords[0].BestSpeed,
       PracticeRecords.WordRecords[0].Date, &PracticeRecords.WordRecords[0].PracticeSeconds,
       &PracticeCounts.word[0], "Basic English Word"},
      {22, '2', PracticeRowSets[1], nullptr, &PracticeRecords.RandomRecords[1].BestSpeed,
       PracticeRecords.RandomRecords[1].Date, &PracticeRecords.RandomRecords[1].PracticeSeconds,
       &PracticeCounts.random[1], "Upper Row"},
  };
  for (const auto& c : cases) {
    PracticeSessionState& s = PracticeSession;
    // What a run before leaves behind.
    s.typedCount = s.errorCount = s.wrongPending = s.column = s.line = 5;
    s.kanaCount = s.kanaPos = s.started = s.finished = s.advice = 1;
    s.currentSpeed = s.secondSpeed = s.elapsed = 9.5;
    s.result = NotImproved;
    s.lastWrongKey = 'Q';
    Choose(c.submenu, c.digit);
    // Compared by content, because the position rows are literals here; the word lists and record
    // slots below are compared by address.
    if (c.keySet) {
      EXPECT_STREQ(s.keySet, c.keySet);
    } else {
      EXPECT_EQ(s.keySet, nullptr) << c.title;
    }
    EXPECT_EQ(s.wordList, c.words) << c.title;
    EXPECT_EQ(s.bestSpeed, c.best) << c.title;
    EXPECT_EQ(s.recordDate, c.date) << c.title;
    EXPECT_EQ(s.practiceTime, c.time) << c.title;
    EXPECT_EQ(s.practiceCount, c.count) << c.title;
    EXPECT_STREQ(s.drillTitle, c.title);
    EXPECT_EQ(s.result, NoResult);
    EXPECT_EQ(ScreenMode, 3);
    // Each of the five was set to 5, so one field left alone would already make the sum 5.
    EXPECT_EQ(s.typedCount + s.errorCount + s.wrongPending + s.column + s.line, 0) << c.title;
    EXPECT_EQ(s.kanaCount + s.kanaPos + s.started + s.finished + s.advice, 0) << c.title;
    EXPECT_EQ(s.currentSpeed + s.secondSpeed + s.elapsed, 0.0) << c.title;
    // The last wrong key is checked for the position drills alone; the table asks nothing about it
    // for the other families.
    if (c.submenu == 21) {
      EXPECT_EQ(s.lastWrongKey, 0) << "no red key of an earlier run";
    }
    // In a timed drill the first ESC stops on the result screen and the second leaves it, so no
    // run stays open for the next row.
    Key(27);
    Key(27);
  }
}

// The tick comes at 60.3 s, but the time is cut to 60.0 before the speed is worked out: 90 keys
// give exactly 90.0, where 60.3 s would give about 89.6. A tick at exactly 60 s ends a run as
// well, as the tests that advance 60000 show.
TEST_F(SessionTest, TheTimeLimitEndsTheRunAtTheFirstTickPastSixtySeconds) {
  Running(90);
  clock.Advance(60300);
  Tick(ClockTimerId);
  EXPECT_EQ(PracticeSession.elapsed, 60.0);
  EXPECT_EQ(PracticeSession.currentSpeed, 90.0) << "the speed equals the keys typed";
  EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 60);
  EXPECT_EQ(ScreenMode, 4);
  EXPECT_EQ(PracticeSession.result, FirstRecord);
  EXPECT_FALSE(Congratulated()) << "a first record has no message";
  EXPECT_EQ(window.timers.count(ClockTimerId), 0u);
  EXPECT_EQ(PracticeCounts.random[0], 1);
  EXPECT_EQ(SpeedLogLines(), 1);
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 0.0) << "stored only when committed";
}

// The ticks fall at 0.9, 1.1, 1.4 and 2.2 s. Those at 1.1 and 2.2 draw, because each is the first
// in a new whole second.
TEST_F(SessionTest, TicksDrawOncePerWholeSecondAndNothingInTheFirst) {
  Running(10);
  clock.Advance(900);
  dc.calls.clear();
  Tick(ClockTimerId);
  EXPECT_TRUE(dc.calls.empty());
  EXPECT_EQ(PracticeSession.shownSeconds, 0.0);
  clock.Advance(200);
  Tick(ClockTimerId);
  EXPECT_EQ(PracticeSession.lastShownSecond, 1);
  EXPECT_NE(dc.Text().find("Elapsed Time 1sec"), std::string::npos);
  dc.calls.clear();
  clock.Advance(300);
  Tick(ClockTimerId);
  EXPECT_TRUE(dc.calls.empty()) << "the same second is not drawn again";
  clock.Advance(800);
  Tick(ClockTimerId);
  EXPECT_NE(dc.Text().find("Elapsed Time 2sec"), std::string::npos);
  // The speed uses the exact 2.2 s and not the 2 s shown: about 272.7, where whole seconds would
  // give 300.
  EXPECT_NEAR(PracticeSession.currentSpeed, 10 / 2.2 * 60, 1e-9);
}

// Only a strictly higher speed beats the best, and a run that does not beat it writes no log line,
// though it still counts as a practice.
TEST_F(SessionTest, AnEqualSpeedIsNoNewBestAFasterOneIs) {
  PracticeRecords.RandomRecords[0].BestSpeed = 90.0;
  Running(90);
  clock.Advance(60000);
  Tick(ClockTimerId);
  EXPECT_EQ(PracticeSession.result, NotImproved);
  EXPECT_FALSE(Congratulated());
  EXPECT_EQ(SpeedLogLines(), 0);

  Key(13);  // another run
  // Enter has cleared the session, so the run is set up again by hand. Tick calls the handler
  // directly and needs no window timer.
  PracticeSession.started = 1;
  PracticeSession.startStamp = clock.now;
  PracticeSession.typedCount = 95;
  // The limit cuts 61 s to 60, so 95 keys make 95.0 against the best of 90.0.
  clock.Advance(61000);
  Tick(ClockTimerId);
  EXPECT_EQ(PracticeSession.result, NewRecord);
  EXPECT_TRUE(Congratulated());
  EXPECT_EQ(SpeedLogLines(), 1);
  EXPECT_EQ(PracticeCounts.random[0], 2);
}

TEST_F(SessionTest, CommitBestStoresTheSpeedAndDateOnce) {
  Running(120);
  clock.Advance(60000);
  Tick(ClockTimerId);
  ASSERT_EQ(PracticeSession.result, FirstRecord);
  CommitBest();
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 120.0);
  EXPECT_STREQ(PracticeRecords.RandomRecords[0].Date, "97/05/23");
  // With the verdict gone, a second commit must leave the slot alone, even though the session now
  // holds another speed.
  PracticeSession.result = NoResult;
  PracticeSession.currentSpeed = 1.0;
  CommitBest();
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 120.0);
}

// Three states at exit: a timed run still going, a result with its best pending, and a position
// run still going. Seconds are cut, not rounded: 75.5 s adds 75 and 12.3 s adds 12.
TEST_F(SessionTest, ExitSettlesTheRun) {
  Running(10);
  clock.Advance(75500);  // beyond the limit: the time of a run still going is not capped
  SettleSessionAtExit();
  EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 75);

  // SetUp clears the records and the session but does not turn back the clock; that does no harm,
  // since a run is timed from its own start stamp.
  SetUp();
  Running(100);
  clock.Advance(60000);
  Tick(ClockTimerId);
  SettleSessionAtExit();  // a result screen: the pending best is stored
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 100.0);
  EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 60) << "no time twice";

  SetUp();
  Choose(21, '1');
  // The first right key starts the clock of a position run, so the 12.3 s are counted from here.
  Key(Expected());
  clock.Advance(12300);
  SettleSessionAtExit();
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 12);
}

TEST_F(SessionTest, TheSpeedLogStatusFollowsTheMostRecentAppend) {
  // A directory under the log's name makes the append fail.
  std::filesystem::create_directory("ranuvelo.spd");
  Running(50);
  clock.Advance(60000);
  Tick(ClockTimerId);
  EXPECT_FALSE(SpeedLogStatus);
  CommitBest();
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 50.0) << "the record is still kept";
  std::filesystem::remove("ranuvelo.spd");
  Key(13);
  PracticeSession.started = 1;
  PracticeSession.startStamp = clock.now;
  // 70 has to beat the 50 just committed: a run without a new best appends nothing, and the status
  // would have no reason to change.
  PracticeSession.typedCount = 70;
  clock.Advance(60000);
  Tick(ClockTimerId);
  EXPECT_TRUE(SpeedLogStatus);
}

// At 8 units a character the 16 characters take 128, and (640 - 128) / 2 gives 256. Text is drawn
// one call per character, hence 16 calls.
TEST_F(SessionTest, DrillTitleIsCentredInPurple) {
  PracticeSession.drillTitle = "Home Row";
  DrawDrillTitle(dc, "Title (%s)");  // 16 bytes: centred at x 256
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 16u);
  EXPECT_EQ(t[0].x1, ToPixelX(256));
  EXPECT_EQ(t[0].textColor, ColorPurple);
  EXPECT_EQ(dc.Text(), "Title (Home Row)");
}

namespace {

// Reads the file into a fresh store, so the values compared come from the disk and not from the
// live PracticeRecords. A value absent from the file shows up as its reset default.
RecordStore FileRecords() {
  RecordStore r;
  ResetRecordStore(r);
  ReadRecordText(ReadFile(RecordFileName), r);
  return r;
}

}  // namespace

TEST_F(SessionTest, ARunThatEndsByTheClockIsSavedWithItsPendingBest) {
  Running(90);
  EXPECT_FALSE(CheckpointDue);
  clock.Advance(60300);
  Tick(ClockTimerId);
  // The end of the run only marks a checkpoint as due; CheckpointRecords does the writing and
  // clears the mark.
  ASSERT_TRUE(CheckpointDue);
  ASSERT_TRUE(CheckpointRecords());
  EXPECT_FALSE(CheckpointDue);
  RecordStore file = FileRecords();
  EXPECT_EQ(file.RandomRecords[0].BestSpeed, 90.0) << "a kill now loses nothing";
  EXPECT_STREQ(file.RandomRecords[0].Date, "97/05/23");
  EXPECT_EQ(file.RandomRecords[0].PracticeSeconds, 60);
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 0.0) << "still pending in the drill";

  Key(27);  // stores the best; the exit then saves the same values, not twice
  SettleSessionAtExit();
  ASSERT_TRUE(SaveRecords());
  file = FileRecords();
  EXPECT_EQ(file.RandomRecords[0].BestSpeed, 90.0);
  EXPECT_EQ(file.RandomRecords[0].PracticeSeconds, 60);
}

// Time added to the records is enough to make a checkpoint due, with or without a new best. ESC
// before the first key adds none.
TEST_F(SessionTest, ACheckpointFollowsEveryRunEndThatChangedSomething) {
  const struct {
    const char* what;
    std::function<void()> run;
    bool due;
    // The whole seconds expected in the file: 3.5 s is saved as 3 and 2.2 s as 2.
    int homeRowSeconds, positionSeconds;
  } cases[] = {
      {"a timed run cancelled after 3.5 s",
       [this] {
         Running(5);
         clock.Advance(3500);
         Key(27);
       },
       true, 3, 0},
      {"ESC before the first key", [this] { Choose(22, '1'), Key(27); }, false, 0, 0},
      {"a run no faster than the best still adds its time",
       [this] {
         PracticeRecords.RandomRecords[0].BestSpeed = 500.0;
         Running(5);
         clock.Advance(60000);
         Tick(ClockTimerId);
       },
       true, 60, 0},
      {"a position run cancelled after 2.2 s",
       [this] {
         Choose(21, '1');
         Key(Expected());
         clock.Advance(2200);
         Key(27);
       },
       true, 0, 2},
  };
  for (const auto& c : cases) {
    SetUp();
    // SetUp does not empty the directory, so the file of the case before must go or its values
    // could be read as this one's.
    std::filesystem::remove(RecordFileName);
    c.run();
    EXPECT_EQ(CheckpointDue, c.due) << c.what;
    if (!CheckpointDue) continue;
    ASSERT_TRUE(CheckpointRecords()) << c.what;
    const RecordStore file = FileRecords();
    EXPECT_EQ(file.RandomRecords[0].PracticeSeconds, c.homeRowSeconds) << c.what;
    EXPECT_EQ(file.PositionPracticeSeconds, c.positionSeconds) << c.what;
  }
}

// Typed keys make a checkpoint wanted, but not while their run is still going; a successful
// CheckpointRecords then clears the wish.
TEST_F(SessionTest, ARunWhoseKeysWereCountedAsksForACheckpointOnceItIsOver) {
  const struct {
    const char* what;
    std::function<void()> run;
    bool wanted;
  } cases[] = {
      {"a position run left after 0.4 s",
       [this] {
         Choose(21, '1');
         Key(Expected());
         Key(WrongKey());
         clock.Advance(400);
         Key(27);
       },
       true},
      {"a timed run cancelled after 0.3 s",
       [this] {
         Choose(22, '1');
         Key(NextInText());
         clock.Advance(300);
         Key(27);
       },
       true},
      {"keys of a run still going",
       [this] {
         Choose(22, '1');
         // NextInText is read anew for each key, because the right key before it has moved the
         // column on.
         Key(NextInText());
         Key(NextInText());
       },
       false},
      {"a drill left before any key", [this] { Choose(22, '1'), Key(27); }, false},
  };
  for (const auto& c : cases) {
    // This also drops the run that the third case leaves open.
    SetUp();
    c.run();
    EXPECT_EQ(CheckpointWanted(), c.wanted) << c.what;
    if (!c.wanted) continue;
    ASSERT_TRUE(CheckpointRecords()) << c.what;
    EXPECT_FALSE(CheckpointWanted()) << c.what << ": once only";
  }
}

TEST_F(SessionTest, ABestOfNothingTakesEvenARunOfNothing) {
  // No best yet: a run with speed 0.0 is a first record, logs its line, and once
  // committed stamps the date while the best stays 0.0.
  Running(0);
  clock.Advance(60000);
  Tick(ClockTimerId);
  EXPECT_EQ(PracticeSession.result, FirstRecord);
  EXPECT_EQ(SpeedLogLines(), 1);
  Key(27);
  EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 0.0);
  EXPECT_STREQ(PracticeRecords.RandomRecords[0].Date, "97/05/23");
}

TEST_F(SessionTest, OnlyAFirstOrNewRecordIsCommitted) {
  const struct {
    RunResult result;
    bool stored;
  } cases[] = {{FirstRecord, true}, {NewRecord, true}, {NotImproved, false}, {NoResult, false}};
  for (const auto& c : cases) {
    SetUp();
    Choose(22, '1');
    // The speed of 42.0 beats this best in all four cases, so the verdict alone decides what is
    // stored.
    PracticeRecords.RandomRecords[0].BestSpeed = 10.0;
    PracticeSession.currentSpeed = 42.0;
    // Nine bytes are eight characters and the closing zero. The session holds month/day/year and
    // the record year/month/day, so 12/31/99 is stored as 99/12/31.
    std::memcpy(PracticeSession.endDate, "12/31/99", 9);
    PracticeSession.result = c.result;
    CommitBest();
    EXPECT_EQ(PracticeRecords.RandomRecords[0].BestSpeed, c.stored ? 42.0 : 10.0) << c.result;
    EXPECT_STREQ(PracticeRecords.RandomRecords[0].Date, c.stored ? "99/12/31" : "        ")
        << c.result;
  }
}

// A run that has started costs at least one second, even if no time has passed.
TEST_F(SessionTest, EscAtNoTimeAtAllCountsOneSecond) {
  Running(3);  // started this very moment
  Key(27);
  EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 1);
  EXPECT_EQ(PracticeSession.result, NoResult);
  EXPECT_EQ(PracticeCounts.random[0], 0) << "a cancelled run is not counted";
}

TEST_F(SessionTest, TheSpeedLogLineHasTheRunsDateTimeSpeedAndPracticeTime) {
  // 3900 s before the run and its 60 s make 3960 s, which the line shows as 1hour 6min 0sec.
  PracticeRecords.RandomRecords[0].PracticeSeconds = 3600 + 5 * 60;  // before this run
  clock.hour = 14;
  clock.minute = 3;
  clock.second = 22;
  Running(123);
  clock.Advance(60000);
  Tick(ClockTimerId);
  // The practice time is the drill's after this run's 60 s were added.
  EXPECT_EQ(ReadFile("ranuvelo.spd"),
            "97/05/23 14:03:22 Home Row" + std::string(26, ' ') + " 123.0     1hour 6min 0sec\n");
}

TEST_F(SessionTest, TheTimedDrillsTextsStandWhereTheyBelong) {
  // With a best already there, the typed run below becomes a new record; a first record would show
  // no congratulation.
  PracticeRecords.RandomRecords[0].BestSpeed = 1.0;
  Choose(22, '1');
  // Running: the limit and the way out.
  EXPECT_EQ(RowFrom(64, 16, ColorGreen), "Time Limit 60sec");
  EXPECT_EQ(RowFrom(368, 192, ColorTeal), "Press ESC key to cancel");
  EXPECT_EQ(dc.calls.front().kind, DrawCall::Fill);
  const FontUnitsResult fu = FontUnits(1.0);
  bool title = false;
  for (const DrawCall& t : dc.Of(DrawCall::Text))
    title = title || (t.textColor == ColorPurple && t.y1 == ToPixelY(1) + fu.ch - fu.u);
  EXPECT_TRUE(title) << "the title on the first row";

  // Stopped: the cancel hint goes, the two result hints come.
  dc.calls.clear();
  Key(27);
  EXPECT_EQ(RowFrom(352, 192, ColorTeal), "Press Enter key to try again");
  EXPECT_EQ(RowFrom(368, 192, ColorTeal), "Press ESC key to go back to Menu");
  EXPECT_NE(RowFrom(368, 192, ColorWhite), "") << "the cancel hint is blanked first";

  // A new record is congratulated in green.
  Key(13);
  dc.calls.clear();
  // Types the whole text, so the run ends with its last character and not by the clock.
  for (int line = 0; line < PracticeSession.lineCount; ++line) {
    for (int column = 0; column < 40 && PracticeSession.practiceText[line][column]; ++column) {
      Key(static_cast<unsigned char>(PracticeSession.practiceText[line][column]));
      // The first key starts the clock, so time is moved only after it. The run then lasts 10 s,
      // well within the limit.
      if (line == 0 && column == 0) clock.Advance(10000);  // all the rest 10 s later
    }
  }
  ASSERT_EQ(ScreenMode, 4);
  ASSERT_EQ(PracticeSession.result, NewRecord);
  EXPECT_EQ(RowFrom(320, 160, ColorGreen), "Congratulations You have updated your speed record");
  EXPECT_EQ(RowFrom(352, 192, ColorTeal), "Press Enter key to try again");
  EXPECT_EQ(RowFrom(368, 192, ColorTeal), "Press ESC key to go back to Menu");
}

// The result screen is built by hand from speed, verdict, date and mode, so no run has to be
// typed. The digit again picks the index one lower: 7, 6 and 1.
TEST_F(SessionTest, ACheckpointSavesTheBestWaitingOnTheResultOfEveryFamily) {
  const struct {
    int submenu;
    char digit;
  } drills[] = {{22, '8'}, {23, '7'}, {24, '2'}};
  for (const auto& d : drills) {
    ResetRecords();
    Choose(d.submenu, d.digit);
    PracticeSession.currentSpeed = 42.5;
    PracticeSession.result = FirstRecord;
    std::memcpy(PracticeSession.endDate, "12/18/26", 9);
    ScreenMode = 4;
    ASSERT_TRUE(CheckpointRecords());
    RecordStore file;
    ResetRecordStore(file);
    ASSERT_TRUE(ReadRecordText(ReadFile("ranuvelo.rec"), file));
    const SpeedRecord& r = d.submenu == 22   ? file.RandomRecords[7]
                           : d.submenu == 23 ? file.WordRecords[6]
                                             : file.RomajiRecords[1];
    EXPECT_DOUBLE_EQ(r.BestSpeed, 42.5) << d.submenu;
    EXPECT_STREQ(r.Date, "26/12/18") << d.submenu;
    // bestSpeed points into the live records, which the checkpoint must leave unchanged while the
    // file already has 42.5.
    EXPECT_DOUBLE_EQ(*PracticeSession.bestSpeed, 0.0) << "the store waits for Enter or ESC";
    Key(27);
  }
}
