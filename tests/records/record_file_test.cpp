/*
 * Checks the round trip of the practice records between memory and a text file of fixed columns,
 * in English and Japanese wording, including damaged input and saves that fail. The usual path is
 * to put known values in the global PracticeRecords, turn them into text with FormatRecordText or
 * SaveRecords, and read them back with ReadRecordText or LoadRecords. The total on the first line
 * has the time since StartTimestamp added, so tests comparing it fix that stamp or the fake clock
 * first. Records, wording and working directory are shared state, which the fixture prepares
 * before a test body runs.
 */
#include "records/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/shift_jis.h"
#include "records/record_store.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

namespace {

// Fills with spaces up to the column where the next field starts; s must be no longer than width,
// because the subtraction is unsigned.
std::string Pad(const std::string& s, size_t width) {
  return s + std::string(width - s.size(), ' ');
}

// A final newline adds no empty last element, so text with or without one gives the same lines.
// Without it, end is npos and substr stops at the end of the text. A carriage return stays in its
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ResetRecords();
  }
  void TearDown() override { ResetTextScreen(); }

  // A store with something in every kind of field.
  static void Fill() {
    PracticeRecords.PastPracticeSeconds = 3 * 3600 + 4 * 60 + 5;
    PracticeRecords.PositionPracticeSeconds = 12 * 3600 + 7;
    SpeedRecord& home = PracticeRecords.RandomRecords[0];
    home.BestSpeed = 123.4;
    home.PracticeSeconds = 330;
    // Nine bytes: the eight characters of the date and the terminating zero.
    std::memcpy(home.Date, "97/05/23", 9);
    SpeedRecord& word = PracticeRecords.WordRecords[6];
    // The file keeps one decimal, so this comes back as 1234.6.
    word.BestSpeed = 1234.56;
    word.PracticeSeconds = 59;
    std::memcpy(word.Date, "99/12/31", 9);
    PracticeRecords.RomajiRecords[1].PracticeSeconds = 61;
  }

  // Members are built before SetUp runs, so the resets already happen in the temporary directory
  // and under the fake clock.
  InTempDir dir;
  FakeClock clock;
};

}  // namespace

TEST_F(RecordFileTest, NoFileGivesInitialValuesSilently) {
  LoadRecords();
  EXPECT_EQ(PracticeRecords.PastPracticeSeconds, 0);
  for (const SpeedRecord& r : PracticeRecords.RandomRecords) {
    EXPECT_EQ(r.BestSpeed, 0.0);
    EXPECT_EQ(r.PracticeSeconds, 0);
    EXPECT_STREQ(r.Date, "        ");
  }
  // The start date has the month first, while a record's date has the year first, as in 97/05/23.
  EXPECT_STREQ(PracticeRecords.StartDate, "05/23/97");
  EXPECT_STREQ(PracticeRecords.StartTime, "09:15:02");
  EXPECT_EQ(PracticeRecords.StartTimestamp, clock.now.seconds);
}

TEST_F(RecordFileTest, TheFirstSaveWritesNineteenLines) {
  LoadRecords();
  // Advance counts in milliseconds: 65 s pass, which the first line shows as 1mi 5se.
  clock.Advance(65 * 1000);
  ASSERT_TRUE(SaveRecords());
  const std::vector<std::string> lines = Lines(ReadFile(RecordFileName));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "Total_Practice_Time    0hour 1mi 5se");
  EXPECT_EQ(lines[1], Pad("Position_Practice", 50) + "     0hour 0mi 0se");
  EXPECT_EQ(lines[2], Pad("Home_Row", 34) + "    0.0" + "          " + "    0hour 0mi 0se");
  EXPECT_EQ(lines[18], Pad("Romaji_Word", 34) + "    0.0" + "          " + "    0hour 0mi 0se");
  // Starts at 1 because the total line is unpadded and only 36 bytes long. A record line is 34
  // bytes of name, 7 of speed, 10 of date with its blanks and 17 of time, 68 in all;
  // Position_Practice reaches the same with 50 + 18.
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].size(), 68u) << i;
}

TEST_F(RecordFileTest, EnglishWordingByteForByte) {
  Fill();
  PracticeRecords.StartTimestamp = 1000;
  // 3660 s after the stamp, so the total of 3 h 4 min 5 s becomes 4 h 5 min 5 s. The position time
  // gets nothing added and stays at 12 h 0 min 7 s.
  const std::vector<std::string> lines = Lines(FormatRecordText(1000 + 3600 + 60));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "Total_Practice_Time    4hour 5mi 5se");
  EXPECT_EQ(lines[1], Pad("Position_Practice", 50) + "    12hour 0mi 7se");
  EXPECT_EQ(lines[2], Pad("Home_Row", 34) + "  123.4 97/05/23     0hour 5mi30se");
  EXPECT_EQ(lines[16], Pad("8086_Assembler", 34) + " 1234.6 99/12/31     0hour 0mi59se");
  EXPECT_EQ(lines[17], Pad("Romaji_Random", 34) + "    0.0              0hour 0mi 0se");
  EXPECT_EQ(lines[18], Pad("Romaji_Word", 34) + "    0.0              0hour 1mi 1se");
  EXPECT_EQ(lines[10].substr(0, 13), "Basic_English");
  EXPECT_EQ(lines[14].substr(0, 7), "FORTRAN");
}

TEST_F(RecordFileTest, JapaneseWordingByteForByte) {
  Fill();
  UseEnglish = 0;
  PracticeRecords.StartTimestamp = 1000;
  // The time passed in equals the stamp, so the total stays as filled.
  const std::vector<std::string> lines = Lines(FormatRecordText(1000));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], Utf8ToCp932("練習時間　    3時間 4分 5秒"));
  EXPECT_EQ(lines[2], Pad("Home_Row", 34) + "  123.4 97/05/23" + Utf8ToCp932("     0時間 5分30秒"));
  // The widths equal the English ones because the units take as many bytes in code page 932: 時間
  // four like hour, 分 and 秒 two like mi and se.
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].size(), 68u) << i;
}

TEST_F(RecordFileTest, EitherWordingReadsBackInTheOther) {
  for (int writer : {1, 0}) {
    std::filesystem::remove(RecordFileName);  // a save adds to what the file holds
    ResetRecords();
    Fill();
    UseEnglish = writer;
    PracticeRecords.StartTimestamp = clock.now.seconds;
    ASSERT_TRUE(SaveRecords());
    UseEnglish = 1 - writer;
    LoadRecords();
    EXPECT_EQ(PracticeRecords.PastPracticeSeconds, 3 * 3600 + 4 * 60 + 5) << writer;
    EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 12 * 3600 + 7);
    EXPECT_DOUBLE_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 123.4);
    EXPECT_STREQ(PracticeRecords.RandomRecords[0].Date, "97/05/23");
    EXPECT_EQ(PracticeRecords.RandomRecords[0].PracticeSeconds, 330);
    EXPECT_DOUBLE_EQ(PracticeRecords.WordRecords[6].BestSpeed, 1234.6);
    EXPECT_STREQ(PracticeRecords.RandomRecords[1].Date, "        ") << "a blank date survives";
    EXPECT_EQ(PracticeRecords.RomajiRecords[1].PracticeSeconds, 61);
  }
}

TEST_F(RecordFileTest, TheSavedTotalAddsTheTimeSinceStartUp) {
  WriteFile(RecordFileName, "Total_Practice_Time    1hour 0mi 0se\n");
  LoadRecords();
  // 125.9 s pass; the part of a second is dropped, so the hour from the file grows by 2 min 5 s.
  clock.Advance(125 * 1000 + 900);
  ASSERT_TRUE(SaveRecords());
  EXPECT_EQ(Lines(ReadFile(RecordFileName))[0], "Total_Practice_Time    1hour 2mi 5se");
}

TEST_F(RecordFileTest, KeysAreNotCheckedOnlyPositions) {
  Fill();
  std::string text = FormatRecordText(PracticeRecords.StartTimestamp);
  // The replacement has eight bytes too, so the columns after it do not move.
  text.replace(text.find("Home_Row"), 8, "Edited!!");
  ResetRecords();
  ReadRecordText(text);
  EXPECT_DOUBLE_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 123.4);
}

// A line is given up at its first bad field, from left to right: after a bad speed the good date
// and time are ignored, while a bad hour keeps speed and date but loses the readable 5mi30se. The
// words nan and inf count as bad, although C number parsing accepts them.
TEST_F(RecordFileTest, DamagedLinesKeepTheirInitialValuesAndTheRestIsRead) {
  Fill();
  const std::vector<std::string> good = Lines(FormatRecordText(PracticeRecords.StartTimestamp));
  const struct {
    const char* what;
    // A std::string because the binary case holds zero bytes, at which a C string would end.
    std::string line3;  // replaces the Home_Row line
    double speed;
    const char* date;
    int seconds;
  } cases[] = {
      {"letters for the speed", Pad("Home_Row", 34) + "  abc.d 97/05/23     0hour 5mi30se", 0.0,
       "        ", 0},
      {"letters for the hours", Pad("Home_Row", 34) + "  123.4 97/05/23     Xhour 5mi30se", 123.4,
       "97/05/23", 0},
      {"cut after the speed", Pad("Home_Row", 34) + "  123.4", 123.4, "        ", 0},
      {"a speed that is not a number", Pad("Home_Row", 34) + "    nan 97/05/23     0hour 5mi30se",
       0.0, "        ", 0},
      {"an infinite speed", Pad("Home_Row", 34) + "    inf 97/05/23     0hour 5mi30se", 0.0,
       "        ", 0},
      {"a line of 100 kB", std::string(100 * 1024, '7'), 0.0, "        ", 0},
      {"binary bytes",
       std::string("\x01\xff\x00\x82\x9f\x20 12\x00\x00\x00\x00\x00\x00\x00\x00", 18), 0.0,
       "        ", 0},
      {"an empty line", "", 0.0, "        ", 0},
  };
  for (const auto& c : cases) {
    std::string text;
    for (size_t i = 0; i < good.size(); ++i)
      text += (i == 2 ? c.line3 : good[i]) + "\n";
    // Clears what the previous case read, so a leftover value cannot pass for one read from this
    // text.
    ResetRecords();
    // Each is reported as damage, but a blank line, which holds nothing to lose.
    EXPECT_EQ(ReadRecordText(text), c.line3.empty()) << c.what;
    const SpeedRecord& home = PracticeRecords.RandomRecords[0];
    EXPECT_DOUBLE_EQ(home.BestSpeed, c.speed) << c.what;
    EXPECT_STREQ(home.Date, c.date) << c.what;
    EXPECT_EQ(home.PracticeSeconds, c.seconds) << c.what;
    // These values stand on the second, 17th and last lines, around the damaged third: the damage
    // must neither shift nor stop the reading of the others.
    EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 12 * 3600 + 7) << c.what;
    EXPECT_DOUBLE_EQ(PracticeRecords.WordRecords[6].BestSpeed, 1234.6) << c.what;
    EXPECT_EQ(PracticeRecords.RomajiRecords[1].PracticeSeconds, 61) << c.what;
  }
}

TEST_F(RecordFileTest, ShortEmptyAndCrlfFiles) {
  Fill();
  const std::string full = FormatRecordText(PracticeRecords.StartTimestamp);
  const std::vector<std::string> lines = Lines(full);

  std::string shortFile;
  for (int i = 0; i < 3; ++i)
    shortFile += lines[i] + "\n";
  WriteFile(RecordFileName, shortFile);
  LoadRecords();
  EXPECT_EQ(PracticeRecords.PositionPracticeSeconds, 12 * 3600 + 7);
  EXPECT_DOUBLE_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 123.4);
  EXPECT_EQ(PracticeRecords.WordRecords[6].BestSpeed, 0.0)
      << "the lines missing keep initial values";

  WriteFile(RecordFileName, "");
  // The load before left 3 h 4 min 5 s in memory, so the zero shows that loading starts again from
  // the initial values.
  LoadRecords();
  EXPECT_EQ(PracticeRecords.PastPracticeSeconds, 0);

  std::string crlf;
  for (const std::string& l : lines)
    crlf += l + "\r\n";
  WriteFile(RecordFileName, crlf);
  LoadRecords();
  EXPECT_EQ(PracticeRecords.PastPracticeSeconds, 3 * 3600 + 4 * 60 + 5);
  EXPECT_STREQ(PracticeRecords.WordRecords[6].Date, "99/12/31");
  EXPECT_EQ(PracticeRecords.RomajiRecords[1].PracticeSeconds, 61);

  // The value checked stands on the last line, the one that loses its newline here.
  std::string noFinalNewline = full.substr(0, full.size() - 1);
  WriteFile(RecordFileName, noFinalNewline);
  LoadRecords();
  EXPECT_EQ(PracticeRecords.RomajiRecords[1].PracticeSeconds, 61);
}

TEST_F(RecordFileTest, ASaveThatCannotBePutInPlaceLeavesTheDirectoryAsItWas) {
  // A file cannot take the place of a directory, so this makes the save fail without needing
  // special permissions.
  std::filesystem::create_directory(RecordFileName);
  LoadRecords();
  EXPECT_FALSE(SaveRecords());
  EXPECT_TRUE(std::filesystem::is_directory(RecordFileName));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    ++entries;
    EXPECT_EQ(e.path().filename(), RecordFileName) << "no new file is left behind";
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(RecordFileTest, AFailedWriteKeepsThePreviousRecords) {
  Fill();
  ASSERT_TRUE(SaveRecords());
  const std::string before = ReadFile(RecordFileName);
  // Makes the new text differ from the saved one, so an overwritten file would be noticed.
  PracticeRecords.PositionPracticeSeconds += 100;
  // A file size limit makes the write itself fail, as a full disk would.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  // The full text is 1279 bytes, so it cannot fit. Only the soft limit is lowered; the hard one
  // stays, which lets the process raise it again.
  tiny.rlim_cur = 100;
  // Must come before the limit is lowered: by default this signal ends the process, while ignored
  // it lets the write return an error.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tiny);
  // The result is kept until the limit and signal are restored, since both apply to the whole
  // process, test output included.
  const bool saved = SaveRecords();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile(RecordFileName), before);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator("."))
    entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(RecordFileTest, ALinkAndTheFileModeAreKept) {
  std::filesystem::create_directory("elsewhere");
  WriteFile("elsewhere/records", "");
  // Set explicitly, so the mode does not depend on the umask; a save that made a fresh file
  // without copying the mode could lose it.
  chmod("elsewhere/records", 0640);
  std::filesystem::create_symlink("elsewhere/records", RecordFileName);
  Fill();
  ASSERT_TRUE(SaveRecords());
  EXPECT_TRUE(std::filesystem::is_symlink(RecordFileName));
  EXPECT_EQ(Lines(ReadFile("elsewhere/records")).size(), 19u);
  struct stat st {};
  stat("elsewhere/records", &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(RecordFileTest, LoadingReadsAndStampsAndNothingElse) {
  clock.now.seconds = 0x12345;
  SeedRandom(99);
  // The first number after seed 99. Seeding again and loading must yield the same number next,
  // which would not hold if loading drew from the generator.
  const int next = NextRandom();
  SeedRandom(99);
  LoadRecords();
  EXPECT_EQ(PracticeRecords.StartTimestamp, 0x12345);
  EXPECT_EQ(NextRandom(), next) << "the generator is left as it was";
}

// Hours are neither wrapped into days nor capped: the largest case, 359999999 s, still fits a
// 32-bit int and splits into 99999 h 59 min 59 s.
TEST(RecordStore, SplitJoinAndDates) {
  const struct {
    int seconds, h, m, s;
  } cases[] = {{0, 0, 0, 0},    {59, 0, 0, 59},      {330, 0, 5, 30},
               {3600, 1, 0, 0}, {86399, 23, 59, 59}, {99999 * 3600 + 3599, 99999, 59, 59}};
  for (const auto& c : cases) {
    const SplitTime t = SplitSeconds(c.seconds);
    EXPECT_EQ(t.hours, c.h);
    EXPECT_EQ(t.minutes, c.m);
    EXPECT_EQ(t.seconds, c.s);
    EXPECT_EQ(JoinSeconds(t.hours, t.minutes, t.seconds), c.seconds);
  }
  char out[9];
  ToRecordDate("10/12/97", out);
  EXPECT_STREQ(out, "97/10/12");
  ToRecordDate("01/02/26", out);
  EXPECT_STREQ(out, "26/01/02") << "the two-digit year stays as it is";
}
