#include "progress/key_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/syscall_faults.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

KeyCounts& Key(KeyStatisticsStore& s, char key) {
  return s.keys[key - StatKeyFirst];
}
std::uint32_t& Pair(KeyStatisticsStore& s, char expected, char struck) {
  return s.confusions[expected - StatKeyFirst][struck - StatKeyFirst];
}

// A small fixture of statistics and the text it is written as.
void Sample(KeyStatisticsStore& s) {
  ResetKeyStatisticsStore(s);
  Key(s, ' ') = {40, 1, 6000, 30};
  Key(s, 'D') = {120, 14, 30000, 100};
  Key(s, 'F') = {90, 0, 18000, 85};
  Pair(s, 'D', 'F') = 12;
  Pair(s, 'D', 'S') = 2;
  Pair(s, ' ', 'N') = 1;
  Pair(s, 'N', ' ') = 3;  // the first key of the table struck for another
  s.weakBestSpeed = 212.5;
  std::snprintf(s.weakBestDate, sizeof s.weakBestDate, "26/12/18");
}
const char* SampleText =
    "ranuvelo-keys 1\n"
    "key 32 40 1 6000 30\n"
    "key 68 120 14 30000 100\n"
    "key 70 90 0 18000 85\n"
    "confusion 32 78 1\n"
    "confusion 68 70 12\n"
    "confusion 68 83 2\n"
    "confusion 78 32 3\n"
    "weak-best 212.5 26/12/18\n";

bool Same(const KeyStatisticsStore& a, const KeyStatisticsStore& b) {
  return FormatKeyText(a) == FormatKeyText(b);
}

TEST(KeyFileText, WrittenAsDocumentedAndReadBack) {
  static KeyStatisticsStore s, back;
  Sample(s);
  EXPECT_EQ(FormatKeyText(s), SampleText);
  ResetKeyStatisticsStore(back);
  EXPECT_EQ(ReadKeyText(SampleText, back), KeyTextRead::Read);
  EXPECT_TRUE(Same(s, back));
  EXPECT_EQ(back.keys['D' - StatKeyFirst].errors, 14u);
  EXPECT_EQ(back.confusions['D' - StatKeyFirst]['F' - StatKeyFirst], 12u);
  EXPECT_DOUBLE_EQ(back.weakBestSpeed, 212.5);
  EXPECT_STREQ(back.weakBestDate, "26/12/18");
  ResetKeyStatisticsStore(back);
  EXPECT_EQ(FormatKeyText(back), "ranuvelo-keys 1\n") << "nothing counted yet";
}

TEST(KeyFileText, DamagedLinesAreSkippedAndTheRestIsTaken) {
  const std::string header = "ranuvelo-keys 1\n";
  const std::string good = "key 70 90 0 18000 85\n";
  const struct {
    std::string text;
    KeyTextRead read;
    std::uint32_t fStrokes;  // what F's line gave
  } cases[] = {
      {header + good, KeyTextRead::Read, 90},
      {good, KeyTextRead::Damaged, 90},                        // no header
      {"", KeyTextRead::Damaged, 0},                           // nothing at all
      {"ranuvelo-keys 2\n" + good, KeyTextRead::Newer, 0},     // a newer format
      {"ranuvelo-keys 0\n" + good, KeyTextRead::Damaged, 90},  // no such version
      {"ranuvelo-keys x\n" + good, KeyTextRead::Damaged, 90},
      {header + "key 70 90 0 18000 85", KeyTextRead::Damaged, 90},  // cut before its end
      {header + "key 70 90 0 18000\n", KeyTextRead::Damaged, 0},    // a field short
      {header + "key 70 90 0 18000 85 1\n", KeyTextRead::Damaged, 0},
      {header + "key 70  90 0 18000 85\n", KeyTextRead::Damaged, 0},
      {header + "key 70 90 0 18000 85 \n", KeyTextRead::Damaged, 0},
      {header + "key 70 -90 0 18000 85\n", KeyTextRead::Damaged, 0},
      {header + "key 70 +90 0 18000 85\n", KeyTextRead::Damaged, 0},
      {header + "key 70 9x 0 18000 85\n", KeyTextRead::Damaged, 0},
      {header + "key 70 4294967296 0 1 1\n", KeyTextRead::Damaged, 0},  // past 32 bits
      {header + "key 70 4294967295 0 1 1\n", KeyTextRead::Read, 4294967295u},
      {header + "key 70 5 6 0 0\n", KeyTextRead::Damaged, 0},  // more errors than strokes
      {header + "key 70 5 0 0 6\n", KeyTextRead::Damaged, 0},  // more intervals than strokes
      {header + "key 31 5 0 0 0\n" + good, KeyTextRead::Damaged, 90},  // not a printable key
      {header + "key 127 5 0 0 0\n" + good, KeyTextRead::Damaged, 90},
      {header + good + "key 70 7 0 0 0\n", KeyTextRead::Damaged, 7},      // twice: the last
      {header + "confusion 70 70 3\n" + good, KeyTextRead::Damaged, 90},  // with itself
      {header + "confusion 70 68\n" + good, KeyTextRead::Damaged, 90},
      {header + "weak-best 99999.9 26/12/18\n" + good, KeyTextRead::Read, 90},
      {header + "weak-best 100000.0 26/12/18\n" + good, KeyTextRead::Damaged, 90},
      {header + "weak-best 12.34 26/12/18\n" + good, KeyTextRead::Damaged, 90},
      {header + "weak-best 12 26/12/18\n" + good, KeyTextRead::Damaged, 90},
      {header + "weak-best 12.5 26-12-18\n" + good, KeyTextRead::Damaged, 90},
      {header + "weak-best 12.5 2a/12/18\n" + good, KeyTextRead::Damaged, 90},
      {header + "best 12.5 26/12/18\n" + good, KeyTextRead::Damaged, 90},
      {header + "\n" + good, KeyTextRead::Damaged, 90},
      {header + good + "key 70 90 0 18000 85\r\n", KeyTextRead::Damaged, 90},
  };
  for (const auto& c : cases) {
    static KeyStatisticsStore s;
    ResetKeyStatisticsStore(s);
    EXPECT_EQ(ReadKeyText(c.text, s), c.read) << c.text;
    EXPECT_EQ(s.keys['F' - StatKeyFirst].strokes, c.fStrokes) << c.text;
  }
}

TEST(KeyFileText, AMergeAddsWhatThisCopyCountedToWhatTheFileHoldsNow) {
  static KeyStatisticsStore disk, saved, mine, merged;
  ResetKeyStatisticsStore(disk);
  ResetKeyStatisticsStore(saved);
  Key(saved, 'A') = {10, 1, 1000, 8};
  Pair(saved, 'A', 'S') = 1;
  mine = saved;
  Key(mine, 'A') = {15, 3, 1600, 11};  // five strokes more since the last save
  Pair(mine, 'A', 'S') = 3;
  disk = saved;
  Key(disk, 'A') = {30, 2, 4000, 25};  // another copy's strokes meanwhile
  Key(disk, 'B') = {4, 0, 500, 3};
  Pair(disk, 'A', 'S') = 2;
  // The first and last keys of the table, new in this copy.
  Key(mine, ' ') = {2, 1, 300, 1};
  Key(mine, '~') = {3, 0, 400, 2};
  Pair(mine, ' ', '~') = 1;
  Pair(mine, '~', ' ') = 2;
  merged = MergeKeyStatistics(disk, saved, mine);
  EXPECT_EQ(merged.keys[' ' - StatKeyFirst].strokes, 2u);
  EXPECT_EQ(merged.keys[' ' - StatKeyFirst].intervalMs, 300u);
  EXPECT_EQ(merged.keys['~' - StatKeyFirst].strokes, 3u);
  EXPECT_EQ(merged.keys['~' - StatKeyFirst].intervals, 2u);
  EXPECT_EQ(merged.confusions[' ' - StatKeyFirst]['~' - StatKeyFirst], 1u);
  EXPECT_EQ(merged.confusions['~' - StatKeyFirst][' ' - StatKeyFirst], 2u);
  EXPECT_EQ(merged.keys['A' - StatKeyFirst].strokes, 35u);
  EXPECT_EQ(merged.keys['A' - StatKeyFirst].errors, 4u);
  EXPECT_EQ(merged.keys['A' - StatKeyFirst].intervalMs, 4600u);
  EXPECT_EQ(merged.keys['A' - StatKeyFirst].intervals, 28u);
  EXPECT_EQ(merged.keys['B' - StatKeyFirst].strokes, 4u);
  EXPECT_EQ(merged.confusions['A' - StatKeyFirst]['S' - StatKeyFirst], 4u);

  // The higher weak-keys best stays with its own date; a tie keeps the file's.
  const struct {
    double disk, mine;
    const char* diskDate;
    const char* mineDate;
    double speed;
    const char* date;
  } bests[] = {
      {100.0, 120.0, "26/12/01", "26/12/18", 120.0, "26/12/18"},
      {130.0, 120.0, "26/12/01", "26/12/18", 130.0, "26/12/01"},
      {120.0, 120.0, "26/12/01", "26/12/18", 120.0, "26/12/01"},
      {0.0, 0.0, "", "", 0.0, ""},
  };
  for (const auto& b : bests) {
    disk.weakBestSpeed = b.disk;
    std::snprintf(disk.weakBestDate, 9, "%s", b.diskDate);
    mine.weakBestSpeed = b.mine;
    std::snprintf(mine.weakBestDate, 9, "%s", b.mineDate);
    merged = MergeKeyStatistics(disk, saved, mine);
    EXPECT_DOUBLE_EQ(merged.weakBestSpeed, b.speed) << b.disk << " " << b.mine;
    EXPECT_STREQ(merged.weakBestDate, b.date) << b.disk << " " << b.mine;
  }
}

class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyStatistics(); }
  void TearDown() override { ResetKeyStatistics(); }
  InTempDir dir;
};

TEST_F(KeyFileTest, AMissingFileIsNoStatisticsYetAndTheFirstSaveMakesIt) {
  LoadKeyStatistics();
  EXPECT_TRUE(KeyFileProblem.ok) << KeyFileProblem.reason;
  EXPECT_EQ(KeyStatistics.keys['D' - StatKeyFirst].strokes, 0u);
  EXPECT_FALSE(fs::exists(KeyFileName)) << "loading writes nothing";
  StartKeyRun();
  RecordKeystroke('D', 'F', 1000);
  RecordKeystroke('D', 'D', 1200);
  ASSERT_TRUE(SaveKeyStatistics()) << KeyFileSaveError;
  EXPECT_EQ(ReadFile(KeyFileName), "ranuvelo-keys 1\nkey 68 2 1 0 0\nconfusion 68 70 1\n");
  // Saving again adds nothing twice.
  ASSERT_TRUE(SaveKeyStatistics());
  EXPECT_EQ(ReadFile(KeyFileName), "ranuvelo-keys 1\nkey 68 2 1 0 0\nconfusion 68 70 1\n");
}

TEST_F(KeyFileTest, ASessionThatCountedNothingWritesNothing) {
  // No file, no key: none is made (on a full disk the save would fail for nothing).
  LoadKeyStatistics();
  ASSERT_TRUE(SaveKeyStatistics()) << KeyFileSaveError;
  EXPECT_FALSE(fs::exists(KeyFileName));
  // A file and no new key: left as it is, not replaced by the same text.
  WriteFile(KeyFileName, "ranuvelo-keys 1\nkey 68 2 1 0 0\n");
  struct stat was {};
  ASSERT_EQ(stat(KeyFileName, &was), 0);
  LoadKeyStatistics();
  ASSERT_TRUE(SaveKeyStatistics()) << KeyFileSaveError;
  struct stat now {};
  ASSERT_EQ(stat(KeyFileName, &now), 0);
  EXPECT_EQ(now.st_ino, was.st_ino) << "the file was replaced";
  // One key: saved.
  RecordKeystroke('D', 'D', 0);
  ASSERT_TRUE(SaveKeyStatistics()) << KeyFileSaveError;
  EXPECT_EQ(ReadFile(KeyFileName), "ranuvelo-keys 1\nkey 68 3 1 0 0\n");
}

TEST_F(KeyFileTest, TwoCopiesAddTheirCountsAndNeitherIsLost) {
  WriteFile(KeyFileName, "ranuvelo-keys 1\nkey 68 10 2 0 0\n");
  LoadKeyStatistics();
  RecordKeystroke('D', 'S', 0);
  // Another copy saves meanwhile.
  WriteFile(KeyFileName, "ranuvelo-keys 1\nkey 68 30 2 0 0\nkey 70 5 0 0 0\n");
  ASSERT_TRUE(SaveKeyStatistics()) << KeyFileSaveError;
  EXPECT_EQ(ReadFile(KeyFileName),
            "ranuvelo-keys 1\nkey 68 31 3 0 0\nkey 70 5 0 0 0\nconfusion 68 83 1\n");
  EXPECT_EQ(KeyStatistics.keys['F' - StatKeyFirst].strokes, 5u) << "the screens see both";
}

TEST_F(KeyFileTest, ADamagedFileIsKeptAsideAndWhatCouldBeReadIsKept) {
  const std::string damaged = "ranuvelo-keys 1\nkey 68 10 2 0 0\nkey 70 garbage\n";
  WriteFile(KeyFileName, damaged);
  LoadKeyStatistics();
  EXPECT_FALSE(KeyFileProblem.ok);
  EXPECT_TRUE(KeyFileProblem.damaged);
  EXPECT_NE(KeyFileProblem.reason.find("ranuvelo.key.damaged"), std::string::npos)
      << KeyFileProblem.reason;
  EXPECT_EQ(ReadFile(std::string(KeyFileName) + ".damaged"), damaged);
  EXPECT_EQ(KeyStatistics.keys['D' - StatKeyFirst].strokes, 10u);
  ASSERT_TRUE(SaveKeyStatistics());
  EXPECT_EQ(ReadFile(KeyFileName), "ranuvelo-keys 1\nkey 68 10 2 0 0\n");
}

TEST_F(KeyFileTest, AFileOfANewerVersionIsLeftAsItIs) {
  const std::string newer = "ranuvelo-keys 2\nsomething we do not know\n";
  // However large its number: one past any integer is no less a version.
  for (const std::string& file :
       {newer, std::string("ranuvelo-keys 10\nkey 68 1 0 0 0\n"),
        std::string("ranuvelo-keys 99999999999999999999999\nkey 68 1 0 0 0\n")}) {
    WriteFile(KeyFileName, file);
    LoadKeyStatistics();
    EXPECT_FALSE(KeyFileProblem.ok) << file;
    EXPECT_TRUE(KeyFileProblem.newer) << file;
    EXPECT_FALSE(KeyFileProblem.damaged) << file;
    EXPECT_NE(KeyFileProblem.reason.find("newer version"), std::string::npos);
    RecordKeystroke('D', 'D', 0);
    EXPECT_TRUE(SaveKeyStatistics());
    EXPECT_EQ(ReadFile(KeyFileName), file);
    EXPECT_FALSE(fs::exists(std::string(KeyFileName) + ".damaged"));
  }
  WriteFile(KeyFileName, newer);

  // Written by a newer copy after this one started: left to it from then on.
  fs::remove(KeyFileName);
  LoadKeyStatistics();
  RecordKeystroke('D', 'D', 0);
  WriteFile(KeyFileName, newer);
  EXPECT_TRUE(SaveKeyStatistics());
  EXPECT_TRUE(KeyFileProblem.newer);
  EXPECT_EQ(ReadFile(KeyFileName), newer);
}

// A file that is there but cannot be read is said so at start, and nothing of it is taken.
TEST_F(KeyFileTest, AFileThatCannotBeReadIsAProblem) {
  WriteFile(KeyFileName, "ranuvelo-keys 1\nkey 68 10 2 0 0\n");
  syscalls::Fail("read", EIO);
  LoadKeyStatistics();
  syscalls::Clear();
  EXPECT_FALSE(KeyFileProblem.ok);
  EXPECT_NE(KeyFileProblem.reason.find(std::strerror(EIO)), std::string::npos)
      << KeyFileProblem.reason;
  EXPECT_EQ(KeyStatistics.keys['D' - StatKeyFirst].strokes, 0u);
}

TEST_F(KeyFileTest, OnlyARegularFileIsReadOrReplaced) {
  ASSERT_EQ(mkfifo(KeyFileName, 0644), 0);
  LoadKeyStatistics();  // returns: nothing blocks
  EXPECT_FALSE(KeyFileProblem.ok);
  EXPECT_NE(KeyFileProblem.reason.find("named pipe"), std::string::npos) << KeyFileProblem.reason;
  RecordKeystroke('D', 'D', 0);
  EXPECT_FALSE(SaveKeyStatistics());
  EXPECT_NE(KeyFileSaveError.find("named pipe"), std::string::npos) << KeyFileSaveError;
  EXPECT_TRUE(fs::is_fifo(KeyFileName));
}

// What one start-up found is not carried into the next: each load begins clean.
TEST_F(KeyFileTest, EachLoadStartsFromNothing) {
  WriteFile(KeyFileName, "ranuvelo-keys 1\nkey 70 garbage\n");
  LoadKeyStatistics();
  ASSERT_TRUE(KeyFileProblem.damaged);
  RecordKeystroke('D', 'S', 0);
  fs::remove(KeyFileName);
  LoadKeyStatistics();
  EXPECT_TRUE(KeyFileProblem.ok) << KeyFileProblem.reason;
  EXPECT_FALSE(KeyFileProblem.damaged);
  EXPECT_EQ(KeyFileProblem.reason, "");
  EXPECT_EQ(KeyStatistics.keys['D' - StatKeyFirst].strokes, 0u) << "counts of before are gone";
  EXPECT_EQ(KeyStatistics.confusions['D' - StatKeyFirst]['S' - StatKeyFirst], 0u);
}

TEST_F(KeyFileTest, TheNewerVersionIsToldInFull) {
  WriteFile(KeyFileName, "ranuvelo-keys 9\n");
  LoadKeyStatistics();
  EXPECT_EQ(KeyFileProblem.reason,
            "it was written by a newer version of the program; it is left as it is, and the key "
            "statistics of this session are not kept");
  EXPECT_FALSE(KeyFileProblem.damaged);
}

// A file that can be read and not replaced, or not read at all: told at start-up, with
// the system's reason, and the save fails with the same reason.
TEST_F(KeyFileTest, AFileThatCannotBeSavedIsToldAtStartUp) {
  // Its temporary would need a name longer than the system allows.
  const std::string longName(250, 'k');
  WriteFile(longName, "ranuvelo-keys 1\nkey 68 10 2 0 0\n");
  fs::create_symlink(longName, KeyFileName);
  LoadKeyStatistics();
  EXPECT_FALSE(KeyFileProblem.ok);
  EXPECT_FALSE(KeyFileProblem.damaged);
  EXPECT_EQ(KeyFileProblem.reason, std::strerror(ENAMETOOLONG));
  EXPECT_EQ(KeyStatistics.keys['D' - StatKeyFirst].strokes, 10u) << "what it holds is read";
  EXPECT_TRUE(SaveKeyStatistics()) << "nothing new: nothing to write, nothing fails";
  RecordKeystroke('D', 'D', 0);
  EXPECT_FALSE(SaveKeyStatistics());
  EXPECT_EQ(KeyFileSaveError, std::strerror(ENAMETOOLONG));
  fs::remove(KeyFileName);
  fs::remove(longName);

  fs::create_directory(KeyFileName);
  LoadKeyStatistics();
  EXPECT_FALSE(KeyFileProblem.ok);
  EXPECT_FALSE(KeyFileProblem.damaged);
  EXPECT_NE(KeyFileProblem.reason.find("folder"), std::string::npos) << KeyFileProblem.reason;
  EXPECT_FALSE(SaveKeyStatistics());
  EXPECT_NE(KeyFileSaveError.find("folder"), std::string::npos) << KeyFileSaveError;

  // Once the folder is gone, the next save succeeds and the error is cleared.
  fs::remove(KeyFileName);
  RecordKeystroke('D', 'D', 0);
  ASSERT_TRUE(SaveKeyStatistics());
  EXPECT_EQ(KeyFileSaveError, "");
  EXPECT_EQ(ReadFile(KeyFileName), "ranuvelo-keys 1\nkey 68 1 0 0 0\n");
}

// A save that finds the file damaged by someone else keeps that text aside before
// replacing it, and keeps what could be read of it.
TEST_F(KeyFileTest, AFileDamagedBeforeASaveIsKeptAsideByTheSave) {
  LoadKeyStatistics();
  RecordKeystroke('D', 'D', 0);
  const std::string damaged = "ranuvelo-keys 1\nkey 70 5 0 0 0\nkey 71\n";
  WriteFile(KeyFileName, damaged);
  ASSERT_TRUE(SaveKeyStatistics()) << KeyFileSaveError;
  EXPECT_EQ(ReadFile(std::string(KeyFileName) + ".damaged"), damaged);
  EXPECT_EQ(ReadFile(KeyFileName), "ranuvelo-keys 1\nkey 68 1 0 0 0\nkey 70 5 0 0 0\n");
}

TEST_F(KeyFileTest, TemporariesOfAKilledSaveAreRemovedAtStartUp) {
  WriteFile(std::string(KeyFileName) + ".tmp-a1B2c3", "half a save");
  WriteFile(std::string(KeyFileName) + ".other", "not ours");
  LoadKeyStatistics();
  EXPECT_FALSE(fs::exists(std::string(KeyFileName) + ".tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(std::string(KeyFileName) + ".other"));
}

}  // namespace

namespace {

// Each character of the weak-keys best's date and of a number, on its own.
TEST(KeyFileText, EveryCharacterOfADateAndANumberIsChecked) {
  const std::string header = "ranuvelo-keys 1\n";
  for (size_t at : {0, 1, 3, 4, 6, 7}) {
    for (char c : {'x', '/', ':'}) {  // ':' is the character after '9'
      std::string date = "26/12/18";
      date[at] = c;
      static KeyStatisticsStore s;
      ResetKeyStatisticsStore(s);
      EXPECT_EQ(ReadKeyText(header + "weak-best 12.5 " + date + "\n", s), KeyTextRead::Damaged)
          << date;
      EXPECT_STREQ(s.weakBestDate, "") << date;
    }
  }
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  EXPECT_EQ(ReadKeyText(header + "weak-best 12.5 09/09/09\n", s), KeyTextRead::Read);
  EXPECT_STREQ(s.weakBestDate, "09/09/09");
  // A speed of one digit, and speeds that are not numbers on either side of the point.
  ResetKeyStatisticsStore(s);
  EXPECT_EQ(ReadKeyText(header + "weak-best 5.0 26/12/18\n", s), KeyTextRead::Read);
  EXPECT_DOUBLE_EQ(s.weakBestSpeed, 5.0);
  for (const char* speed : {"1x.5", "12.x", ".5", "12.", "12.50", "12"}) {
    ResetKeyStatisticsStore(s);
    EXPECT_EQ(ReadKeyText(header + "weak-best " + speed + " 26/12/18\n", s), KeyTextRead::Damaged)
        << speed;
    EXPECT_STREQ(s.weakBestDate, "") << speed;
  }
  // A number with something after its digits is no number, whatever the other fields.
  for (const char* line : {"key 70 9x 0 0 0\n", "key 70 9 0x 0 0\n", "key 70 9 0 0x 0\n",
                           "key 70 9 0 0 0x\n", "confusion 70 68 3x\n", "key 7x 9 0 0 0\n"}) {
    ResetKeyStatisticsStore(s);
    EXPECT_EQ(ReadKeyText(header + line, s), KeyTextRead::Damaged) << line;
    EXPECT_EQ(s.keys['F' - StatKeyFirst].strokes, 0u) << line;
    EXPECT_EQ(s.confusions['F' - StatKeyFirst]['D' - StatKeyFirst], 0u) << line;
  }
  // Twenty digits are the most a number may have; the value must still fit.
  ResetKeyStatisticsStore(s);
  EXPECT_EQ(ReadKeyText(header + "key 70 9 0 00000000000000000009 0\n", s), KeyTextRead::Read);
  EXPECT_EQ(s.keys['F' - StatKeyFirst].intervalMs, 9u);
  EXPECT_EQ(ReadKeyText(header + "key 70 9 0 000000000000000000009 0\n", s), KeyTextRead::Damaged);
  // A key may be missed on every stroke, and every stroke may be timed.
  ResetKeyStatisticsStore(s);
  EXPECT_EQ(ReadKeyText(header + "key 70 9 9 900 9\n", s), KeyTextRead::Read);
  EXPECT_EQ(s.keys['F' - StatKeyFirst].errors, 9u);
  EXPECT_EQ(s.keys['F' - StatKeyFirst].intervals, 9u);
  // A second weak-keys best is damage, and the first stays.
  ResetKeyStatisticsStore(s);
  EXPECT_EQ(ReadKeyText(header + "weak-best 12.5 26/12/18\nweak-best 99.0 26/12/19\n", s),
            KeyTextRead::Damaged);
  EXPECT_DOUBLE_EQ(s.weakBestSpeed, 12.5);
}

}  // namespace
