// The record file against what real disks and real users do to it: lines lost, moved or
// doubled, values no writer wrote, special files in its place, killed saves, two copies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "keyguide/keyboard_guide.h"
#include "platform/durable_file.h"
#include "platform/shift_jis.h"
#include "records/practice_logs.h"
#include "records/record_file.h"
#include "records/record_store.h"
#include "support/fake_clock.h"
#include "support/record_compare.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

namespace fs = std::filesystem;

namespace {

// A string already at or past the width comes back unchanged; the test before the subtraction
// keeps the unsigned difference from wrapping. "Home_Row" has 8 characters, so at width 34 it gets
// 26 blanks.
std::string Pad(const std::string& s, size_t width) {
  return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

// One line in the layout of the file: key in 34 columns, "%7.1f", a blank, the date, then
// " %5dhour%2dmi%2dse".
std::string Category(const std::string& key, const std::string& speed, const std::string& date,
                     const std::string& time) {
  // The speed must be at most 7 characters, since 7 - speed.size() is unsigned. The cases that
  // need a wider one, such as "1234567.0" or "000012.5", build their line by hand with Pad
  // instead.
  return Pad(key, 34) + std::string(7 - speed.size(), ' ') + speed + " " + date + time;
}

// The order matches the arrays of the store: the first eight keys are RandomRecords[0] to [7], the
// next seven WordRecords, the last two RomajiRecords. Lower_Row is fourth here and is checked
// below as RandomRecords[3].
const char* const Keys[] = {"Home_Row",      "Upper_Row",      "Home+Upper_Row",
                            "Lower_Row",     "Home+Lower_Row", "Home+Upper+Lower_Row",
                            "Number_Row",    "All_Row",        "Basic_English",
                            "MSDOS_Command", "C_Language",     "PASCAL",
                            "FORTRAN",       "BASIC",          "8086_Assembler",
                            "Romaji_Random", "Romaji_Word"};

// A file as the program writes it, with something in the fields the cases look at.
std::vector<std::string> GoodLines() {
  // These two lines carry no speed or date, so they do not go through Category. They read back as
  // 3 * 3600 + 4 * 60 + 5 = 11045 s and 12 * 3600 + 7 = 43207 s, the numbers the cases expect.
  std::vector<std::string> lines = {
      "Total_Practice_Time    3hour 4mi 5se",
      Pad("Position_Practice", 50) + "    12hour 0mi 7se",
  };
  // The four drills with something in them give 330 s, 3600 s, 59 s and 61 s. The others hold a
  // zero speed, a date of eight blanks and no time, which is also how a drill looks after a reset.
  for (const char* key : Keys) {
    const std::string k = key;
    if (k == "Home_Row") {
      lines.push_back(Category(k, "123.4", "97/05/23", "     0hour 5mi30se"));
    } else if (k == "Upper_Row") {
      lines.push_back(Category(k, "45.0", "98/01/02", "     1hour 0mi 0se"));
    } else if (k == "Basic_English") {
      lines.push_back(Category(k, "30.5", "99/12/31", "     0hour 0mi59se"));
    } else if (k == "Romaji_Word") {
      lines.push_back(Category(k, "0.0", "        ", "     0hour 1mi 1se"));
    } else {
      lines.push_back(Category(k, "0.0", "        ", "     0hour 0mi 0se"));
    }
  }
  return lines;
}

// The end goes after every line, the last one included, so text appended to the result starts a
// line of its own.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string out;
  for (const std::string& l : lines)
    out += l + end;
  return out;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& key) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // The blank after the key is compared too, so a key does not match a longer one that merely
    // begins with it. The first match counts, and lines.size() means that no line has the key.
    if (lines[i].compare(0, key.size() + 1, key + " ") == 0) return i;
  }
  return lines.size();
}

std::string Replaced(std::vector<std::string> lines, const std::string& key,
                     const std::string& line) {
  // The key must be in the lines: for a missing one IndexOf gives lines.size(), which is no valid
  // element. The vector is taken by value, so the caller's lines stay as they were for the next
  // case.
  lines[IndexOf(lines, key)] = line;
  return Join(lines);
}

std::string Without(std::vector<std::string> lines, const std::string& key) {
  lines.erase(lines.begin() + static_cast<long>(IndexOf(lines, key)));
  return Join(lines);
}

// A character device of the memory driver (null 3, zero 5) at path; false without root.
bool MakeDevice(const char* path, unsigned minor) {
  // A failure is returned and not asserted, so that callers can leave out the device cases and
  // still run the rest when the test has no right to make nodes.
  return mknod(path, S_IFCHR | 0666, makedev(1, minor)) == 0;
}

// The records and logs are globals of the process, so each test starts by resetting them.
// GoogleTest builds the members before it calls SetUp, so the folder and the clock are already in
// place when the resets run.
class RecordSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ResetRecords();
    ResetLogs();
  }
  void TearDown() override { ResetTextScreen(); }

  InTempDir dir;
  FakeClock clock;
};

}  // namespace

TEST_F(RecordSafetyTest, EveryValueGoesWhereItsKeySays) {
  const std::vector<std::string> good = GoodLines();
  // The reader has to go by the key and not by the position of a line; with the lines turned
  // round, every expected value stays the same.
  std::vector<std::string> reversed(good.rbegin(), good.rend());
  std::vector<std::string> japanese = good;
  // Two of the lines change to the Japanese units and the rest keep the English ones, so this case
  // also shows both wordings mixed in one file. The text is turned into code page 932 bytes, as in
  // the file itself.
  japanese[0] = Utf8ToCp932("練習時間　    3時間 4分 5秒");
  japanese[IndexOf(good, "Home_Row")] =
      Pad("Home_Row", 34) + "  123.4 97/05/23" + Utf8ToCp932("     0時間 5分30秒");
  std::vector<std::string> doubled = good;
  // The second Basic_English line is well formed, so the only thing wrong with it is that its key
  // came before. Its 99.9 must not replace the 30.5 read first, and the text as a whole must be
  // reported as not clean.
  doubled.push_back(Category("Basic_English", "99.9", "01/01/01", "     9hour 9mi 9se"));
  std::string binary;
  // 7919 is odd, so i * 7919 modulo 256 runs through all 256 byte values in every 256 steps. The
  // text therefore holds zero bytes, newlines and high bytes, the same ones on each run.
  for (int i = 0; i < 3000; ++i)
    binary += static_cast<char>((i * 7919) % 256);

  // Each case gives a text and what the store must hold after reading it. A false result does not
  // mean that nothing was read: fields before the bad one are kept and those after it on the line
  // stay at their reset values.
  const struct {
    const char* what;
    std::string text;
    // False for a text with something unreadable, unknown or doubled in it, true for one that
    // merely lacks a line: without Position_Practice the text still parses and the value is 0.
    bool parses;
    // Seconds. The total of 10000 hours fills all five hour columns and touches its key,
    // "Total_Practice_Time10000hour", so no blank parts them; it must still read as 10000 * 3600 =
    // 36000000.
    int total, position;
    // A bad speed costs the rest of its line: "-12.0", "1e3" and "12.3.4" all leave home at 0.0
    // with a blank date and 0 s. A bad date leaves the speed of 123.4 before it in place.
    double home, upper, basic;
    // Eight blanks stand for no date, which is what the reset store holds. A date with a wrong
    // character is dropped whole, and no part of it is kept.
    const char* homeDate;
    // Romaji_Word is the last line of the good file, so its 61 s show that reading went on after a
    // bad line above. The largest time is 99999 * 3600 + 59 * 60 + 59 = 359999999;
    // "99999hour99mi99se" would come to 360002439 and is refused.
    int homeSeconds, romajiWordSeconds;
  } cases[] = {
      {"as written", Join(good), true, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 61},
      {"with CR LF line ends", Join(good, "\r\n"), true, 11045, 43207, 123.4, 45.0, 30.5,
       "97/05/23", 330, 61},
      {"in the Japanese wording", Join(japanese), true, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23",
       330, 61},
      {"every line in reverse order", Join(reversed), true, 11045, 43207, 123.4, 45.0, 30.5,
       "97/05/23", 330, 61},
      {"the position line missing", Without(good, "Position_Practice"), true, 11045, 0, 123.4, 45.0,
       30.5, "97/05/23", 330, 61},
      {"the Home_Row line missing", Without(good, "Home_Row"), true, 11045, 43207, 0.0, 45.0, 30.5,
       "        ", 0, 61},
      {"a key twice: the first counts", Join(doubled), false, 11045, 43207, 123.4, 45.0, 30.5,
       "97/05/23", 330, 61},
      {"a speed wider than its field",
       Replaced(good, "Home_Row", Pad("Home_Row", 34) + "1234567.0 97/05/23     0hour 5mi30se"),
       false, 11045, 43207, 0.0, 45.0, 30.5, "        ", 0, 61},
      {"a negative speed",
       Replaced(good, "Home_Row", Category("Home_Row", "-12.0", "97/05/23", "     0hour 5mi30se")),
       false, 11045, 43207, 0.0, 45.0, 30.5, "        ", 0, 61},
      {"a speed with an exponent",
       Replaced(good, "Home_Row", Category("Home_Row", "1e3", "97/05/23", "     0hour 5mi30se")),
       false, 11045, 43207, 0.0, 45.0, 30.5, "        ", 0, 61},
      {"a date that is not one",
       Replaced(good, "Home_Row", Category("Home_Row", "123.4", "0 26/11/", "     0hour 5mi30se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "        ", 0, 61},
      {"hours wider than their field",
       Replaced(good, "Romaji_Word",
                Category("Romaji_Word", "0.0", "        ", "100000hour 1mi 1se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 0},
      {"negative seconds",
       Replaced(good, "Romaji_Word",
                Category("Romaji_Word", "0.0", "        ", "     0hour 1mi-1se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 0},
      {"a total of 10000 hours, read by its key",
       Replaced(good, "Total_Practice_Time", "Total_Practice_Time10000hour 0mi 0se"), true,
       36000000, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 61},
      {"junk after the last field",
       Replaced(good, "Upper_Row",
                Category("Upper_Row", "45.0", "98/01/02", "     1hour 0mi 0se") + " junk"),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 61},
      {"the widest speed the writer writes",
       Replaced(good, "Home_Row",
                Category("Home_Row", "99999.9", "97/05/23", "     0hour 5mi30se")),
       true, 11045, 43207, 99999.9, 45.0, 30.5, "97/05/23", 330, 61},
      {"a speed of two points",
       Replaced(good, "Home_Row", Category("Home_Row", "12.3.4", "97/05/23", "     0hour 5mi30se")),
       false, 11045, 43207, 0.0, 45.0, 30.5, "        ", 0, 61},
      {"a point with no digits",
       Replaced(good, "Home_Row", Category("Home_Row", ".", "97/05/23", "     0hour 5mi30se")),
       false, 11045, 43207, 0.0, 45.0, 30.5, "        ", 0, 61},
      {"a date with other separators",
       Replaced(good, "Home_Row", Category("Home_Row", "123.4", "97-05-23", "     0hour 5mi30se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "        ", 0, 61},
      {"a date with a letter",
       Replaced(good, "Home_Row", Category("Home_Row", "123.4", "97/0x/23", "     0hour 5mi30se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "        ", 0, 61},
      {"a unit word misspelt",
       Replaced(good, "Home_Row", Category("Home_Row", "123.4", "97/05/23", "     0hxur 5mi30se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 0, 61},
      {"more time than the fields can carry back",
       Replaced(good, "Romaji_Word",
                Category("Romaji_Word", "0.0", "        ", "99999hour99mi99se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 0},
      {"the most time they can",
       Replaced(good, "Romaji_Word",
                Category("Romaji_Word", "0.0", "        ", "99999hour59mi59se")),
       true, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 359999999},
      {"a twentieth line of no known key",
       Join(good) + "Extra_Line    1.0 97/05/23     0hour 0mi 1se\n", false, 11045, 43207, 123.4,
       45.0, 30.5, "97/05/23", 330, 61},
      {"binary bytes", binary, false, 0, 0, 0.0, 0.0, 0.0, "        ", 0, 0},
      {"in the Japanese wording, in reverse order",
       Join(std::vector<std::string>(japanese.rbegin(), japanese.rend())), true, 11045, 43207,
       123.4, 45.0, 30.5, "97/05/23", 330, 61},
      {"a Japanese total of 10000 hours, read by its key",
       Replaced(japanese, Utf8ToCp932("練習時間　"), Utf8ToCp932("練習時間　10000時間 0分 0秒")),
       true, 36000000, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 61},
      {"a line indented by blanks, in its place",
       Replaced(good, "Home_Row",
                "  " + Category("Home_Row", "123.4", "97/05/23", "     0hour 5mi30se")),
       true, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 61},
      {"a key alone on its line", Replaced(good, "Upper_Row", "Upper_Row"), false, 11045, 43207,
       123.4, 0.0, 30.5, "97/05/23", 330, 61},
      {"a line cut short in its hours",
       Replaced(good, "Total_Practice_Time", "Total_Practice_Time    3"), false, 0, 43207, 123.4,
       45.0, 30.5, "97/05/23", 330, 61},
      {"a line cut short after its speed",
       Replaced(good, "Home_Row", Pad("Home_Row", 34) + "  123.4"), false, 11045, 43207, 123.4,
       45.0, 30.5, "        ", 0, 61},
      {"a line cut short after its date",
       Replaced(good, "Home_Row", Pad("Home_Row", 34) + "  123.4 97/05/23"), false, 11045, 43207,
       123.4, 45.0, 30.5, "97/05/23", 0, 61},
      {"a line cut short inside its date",
       Replaced(good, "Home_Row", Pad("Home_Row", 34) + "  123.4 97/05"), false, 11045, 43207,
       123.4, 45.0, 30.5, "        ", 0, 61},
      {"the minutes missing",
       Replaced(good, "Home_Row", Category("Home_Row", "123.4", "97/05/23", "     0hour  mi30se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 0, 61},
      {"a speed of eight characters",
       Replaced(good, "Home_Row", Pad("Home_Row", 34) + "000012.5 97/05/23     0hour 5mi30se"),
       false, 11045, 43207, 0.0, 45.0, 30.5, "        ", 0, 61},
      {"a tab in place of the blank before the date",
       Replaced(good, "Home_Row", Pad("Home_Row", 34) + "  123.4\t97/05/23     0hour 5mi30se"),
       false, 11045, 43207, 123.4, 45.0, 30.5, "        ", 0, 61},
      {"a date of one slash and one dash",
       Replaced(good, "Home_Row", Category("Home_Row", "123.4", "97/05-23", "     0hour 5mi30se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "        ", 0, 61},
      {"hours of six digits, led by zeros",
       Replaced(good, "Total_Practice_Time", "Total_Practice_Time000003hour 4mi 5se"), false, 0,
       43207, 123.4, 45.0, 30.5, "97/05/23", 330, 61},
      {"minutes of three digits",
       Replaced(good, "Romaji_Word",
                Category("Romaji_Word", "0.0", "        ", "     0hour100mi 0se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 0},
      {"seconds of three digits",
       Replaced(good, "Romaji_Word",
                Category("Romaji_Word", "0.0", "        ", "     0hour 1mi100se")),
       false, 11045, 43207, 123.4, 45.0, 30.5, "97/05/23", 330, 0},
  };
  for (const auto& c : cases) {
    RecordStore r;
    // Starting from a reset store makes a field that was not read show up as 0.0, eight blanks or
    // 0, which is what the cases expect for it.
    ResetRecordStore(r);
    EXPECT_EQ(ReadRecordText(c.text, r), c.parses) << c.what;
    EXPECT_EQ(r.PastPracticeSeconds, c.total) << c.what;
    EXPECT_EQ(r.PositionPracticeSeconds, c.position) << c.what;
    EXPECT_DOUBLE_EQ(r.RandomRecords[0].BestSpeed, c.home) << c.what;
    EXPECT_STREQ(r.RandomRecords[0].Date, c.homeDate) << c.what;
    EXPECT_EQ(r.RandomRecords[0].PracticeSeconds, c.homeSeconds) << c.what;
    EXPECT_DOUBLE_EQ(r.RandomRecords[1].BestSpeed, c.upper) << c.what;
    EXPECT_DOUBLE_EQ(r.WordRecords[0].BestSpeed, c.basic) << c.what;
    EXPECT_EQ(r.RomajiRecords[1].PracticeSeconds, c.romajiWordSeconds) << c.what;

    // Whatever was taken in is written so that it reads back the same, and cleanly.
    const std::string again = FormatRecordText(r, r.PastPracticeSeconds);
    // The round trip runs for the damaged texts as well: what was kept from them must come out as
    // a text that parses, even where the first read returned false. The total is handed to the
    // writer as an argument of its own.
    RecordStore back;
    ResetRecordStore(back);
    EXPECT_TRUE(ReadRecordText(again, back)) << c.what;
    EXPECT_TRUE(SameRecords(r, back)) << c.what;
  }
}

TEST_F(RecordSafetyTest, EveryCharacterOfADateMustBeADigitOrItsSlash) {
  // These are the offsets of the six digits in "97/05/23"; 2 and 5 hold the slashes, and the cases
  // above put dashes there. For offset 3 the date becomes "97/x5/23".
  for (size_t at : {0, 1, 3, 4, 6, 7}) {
    std::string date = "97/05/23";
    date[at] = 'x';
    const std::string text = Replaced(GoodLines(), "Home_Row",
                                      Category("Home_Row", "123.4", date, "     0hour 5mi30se"));
    RecordStore r;
    ResetRecordStore(r);
    EXPECT_FALSE(ReadRecordText(text, r)) << date;
    // One wrong character blanks the whole date, not just its own place.
    EXPECT_STREQ(r.RandomRecords[0].Date, "        ") << date;
  }
}

// The writer has to bring values into range itself, because the reader refuses what does not fit.
// 250000.0 needs eight characters in a field of seven, and 2000000000 s are 555555 hours, six
// digits in a field of five.
TEST_F(RecordSafetyTest, TheWriterNeverWritesWhatTheReaderRejects) {
  PracticeRecords.RandomRecords[0].BestSpeed = 250000.0;
  PracticeRecords.RandomRecords[1].BestSpeed = -3.0;
  PracticeRecords.RandomRecords[2].PracticeSeconds = -10;
  PracticeRecords.PositionPracticeSeconds = 2000000000;
  // The total is the second argument and is not taken from the store; 2100000000 s still fits an
  // int but is far above what the hours field can hold.
  const std::string text = FormatRecordText(PracticeRecords, 2100000000);
  RecordStore back;
  ResetRecordStore(back);
  ASSERT_TRUE(ReadRecordText(text, back)) << text;
  EXPECT_DOUBLE_EQ(back.RandomRecords[0].BestSpeed, MaxRecordSpeed);
  EXPECT_DOUBLE_EQ(back.RandomRecords[1].BestSpeed, 0.0);
  EXPECT_EQ(back.RandomRecords[2].PracticeSeconds, 0);
  // The clamp goes to 99999 hours 59 minutes 59 seconds, 359999999 s. Letting the hours wrap or
  // lose a digit would turn a large time into a small one.
  EXPECT_EQ(back.PositionPracticeSeconds, 99999 * 3600 + 3599);
  EXPECT_EQ(back.PastPracticeSeconds, 99999 * 3600 + 3599);
}

TEST_F(RecordSafetyTest, MergeRules) {
  // Builds a store with one drill filled in. The same seconds go into the drill and into the
  // position practice, so that a single expected number checks the merging of both.
  const auto store = [](double best, const char* date, int seconds, int total) {
    RecordStore r;
    ResetRecordStore(r);
    r.RandomRecords[0].BestSpeed = best;
    // Nine bytes are the eight characters of the date and the closing zero, so each date given
    // here must be exactly eight characters long, blanks included.
    std::memcpy(r.RandomRecords[0].Date, date, 9);
    r.RandomRecords[0].PracticeSeconds = seconds;
    r.PositionPracticeSeconds = seconds;
    r.PastPracticeSeconds = total;
    return r;
  };
  const struct {
    const char* what;
    // The expected times agree with the larger of disk and synced, plus mine less saved. In the
    // first case that is 100 + (70 - 40) = 130 s and 1000 + (950 - 900) = 1050 s. With the file
    // gone back it is 500 + (560 - 500) = 560 s.
    RecordStore disk, saved, mine, synced;
    // The higher speed wins and brings its own date along. On a tie the date on disk stays, so a
    // later equal result, 26/12/05 against 26/12/01, does not move the day of the record.
    double best;
    const char* date;
    // Sums are capped and do not run over: MaxRecordSeconds - 5 plus 100 new seconds gives
    // MaxRecordSeconds.
    int seconds, total;
  } cases[] = {
      {"another copy's better best stays with its date", store(50, "26/12/01", 100, 1000),
       store(0, "        ", 40, 900), store(30, "26/12/02", 70, 950), store(0, "        ", 40, 900),
       50, "26/12/01", 130, 1050},
      {"this copy's better best wins with its date", store(20, "26/12/01", 100, 1000),
       store(20, "26/12/01", 100, 1000), store(30, "26/12/02", 160, 1100),
       store(20, "26/12/01", 100, 1000), 30, "26/12/02", 160, 1100},
      {"a tie keeps the best reached first", store(30, "26/12/01", 10, 10),
       store(0, "        ", 0, 0), store(30, "26/12/05", 0, 0), store(0, "        ", 0, 0), 30,
       "26/12/01", 10, 10},
      {"a tie with what this copy last wrote keeps the file's date", store(30, "26/12/01", 10, 10),
       store(30, "26/12/03", 10, 10), store(30, "26/12/03", 10, 10), store(30, "26/12/03", 10, 10),
       30, "26/12/01", 10, 10},
      {"a file gone back keeps what this copy knew", store(0, "        ", 0, 0),
       store(50, "26/12/01", 500, 4000), store(50, "26/12/01", 560, 4060),
       store(50, "26/12/01", 500, 4000), 50, "26/12/01", 560, 4060},
      {"nothing new adds nothing", store(10, "26/12/01", 300, 3000),
       store(10, "26/12/01", 300, 3000), store(10, "26/12/01", 300, 3000),
       store(10, "26/12/01", 300, 3000), 10, "26/12/01", 300, 3000},
      {"sums stop at what the file can hold", store(0, "        ", MaxRecordSeconds - 5, 0),
       store(0, "        ", 0, 0), store(0, "        ", 100, 0), store(0, "        ", 0, 0), 0,
       "        ", MaxRecordSeconds, 0},
  };
  for (const auto& c : cases) {
    const RecordStore m = MergeRecords(c.disk, c.saved, c.mine, c.synced);
    EXPECT_DOUBLE_EQ(m.RandomRecords[0].BestSpeed, c.best) << c.what;
    EXPECT_STREQ(m.RandomRecords[0].Date, c.date) << c.what;
    EXPECT_EQ(m.RandomRecords[0].PracticeSeconds, c.seconds) << c.what;
    EXPECT_EQ(m.PositionPracticeSeconds, c.seconds) << c.what;
    EXPECT_EQ(m.PastPracticeSeconds, c.total) << c.what;
  }
}

// Checks that no drill is left out of the merge or mixed up with another. The empty store serves
// as both saved and synced, so all of this copy's time counts as new.
TEST_F(RecordSafetyTest, EveryDrillIsMergedOnItsOwn) {
  RecordStore disk, none, mine;
  ResetRecordStore(disk);
  ResetRecordStore(none);
  ResetRecordStore(mine);
  // Lists the drills in one fixed order, 8 + 7 + 2 = 17 of them, so that the same index means the
  // same drill in each store. The pointers lead into the store passed in, which must outlive the
  // list.
  const auto all = [](RecordStore& r) {
    std::vector<SpeedRecord*> out;
    for (int i = 0; i < 8; ++i)
      out.push_back(&r.RandomRecords[i]);
    for (int i = 0; i < 7; ++i)
      out.push_back(&r.WordRecords[i]);
    for (int i = 0; i < 2; ++i)
      out.push_back(&r.RomajiRecords[i]);
    return out;
  };
  const std::vector<SpeedRecord*> d = all(disk), m = all(mine);
  for (size_t i = 0; i < d.size(); ++i) {
    // Another copy holds a best in every drill; this one practised each for a while.
    d[i]->BestSpeed = 10.0 + static_cast<double>(i);
    std::memcpy(d[i]->Date, "26/11/30", 9);
    d[i]->PracticeSeconds = 100;
    // This copy has practised but has no best, so the speed and the date must both come from the
    // disk while the times add up.
    m[i]->PracticeSeconds = static_cast<int>(i) + 1;
  }
  RecordStore merged = MergeRecords(disk, none, mine, none);
  const std::vector<SpeedRecord*> out = all(merged);
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_DOUBLE_EQ(out[i]->BestSpeed, 10.0 + static_cast<double>(i)) << "drill " << i;
    EXPECT_STREQ(out[i]->Date, "26/11/30") << "drill " << i;
    EXPECT_EQ(out[i]->PracticeSeconds, 100 + static_cast<int>(i) + 1) << "drill " << i;
  }
}

namespace {

// One running copy of the program: its store and what it last agreed with the file on.
struct Copy {
  // All three stores start out reset, like those of a program that has just started and not yet
  // loaded anything.
  Copy() {
    ResetRecordStore(live);
    ResetRecordStore(saved);
    ResetRecordStore(synced);
  }
  RecordStore live, saved, synced;
  // The record functions work on the globals, so two copies in one process have to take turns:
  // Enter puts this copy's three stores there and Leave takes them back.
  void Enter() const {
    PracticeRecords = live;
    SavedRecords = saved;
    SyncedRecords = synced;
  }
  void Leave() {
    live = PracticeRecords;
    saved = SavedRecords;
    synced = SyncedRecords;
  }
  // Leave must follow before the other copy enters, or the changes f made would be overwritten.
  // Only the three stores are swapped; RecordFileProblem and RecordSaveError are shared by the
  // copies.
  void Do(const std::function<void()>& f) {
    Enter();
    f();
    Leave();
  }
};

}  // namespace

TEST_F(RecordSafetyTest, TwoCopiesInOneFolderLoseNothingInEitherOrder) {
  // Either copy may save last. The later save must add its own part to what the earlier one wrote
  // and not put its older view of the file over it.
  for (bool aFirst : {true, false}) {
    fs::remove(RecordFileName);
    // Each round starts from the same good file; without this the second round would build on the
    // sums of the first.
    WriteFile(RecordFileName, Join(GoodLines()));
    Copy a, b;
    a.Do([] { LoadRecords(); });
    clock.Advance(5000);
    b.Do([] { LoadRecords(); });
    // A sets a Home Row best and practises 120 s; B practises Upper Row 60 s.
    a.Do([] {
      PracticeRecords.RandomRecords[0].BestSpeed = 150.0;
      std::memcpy(PracticeRecords.RandomRecords[0].Date, "26/12/18", 9);
      PracticeRecords.RandomRecords[0].PracticeSeconds += 120;
    });
    b.Do([] {
      PracticeRecords.RandomRecords[1].PracticeSeconds += 60;
      PracticeRecords.PositionPracticeSeconds += 30;
    });
    // Each copy's open time must end up in the total. With A saving first it is 105 + 200 s, with
    // B first 100 + 205 s, so both orders come to 305 s on top of 11045.
    clock.Advance(100 * 1000);
    (aFirst ? a : b).Do([] { ASSERT_TRUE(SaveRecords()); });
    clock.Advance(100 * 1000);
    (aFirst ? b : a).Do([] { ASSERT_TRUE(SaveRecords()); });

    // The result is read from the disk into a store of its own, not taken from either copy, since
    // the file is what the two share.
    RecordStore file;
    ResetRecordStore(file);
    ASSERT_TRUE(ReadRecordText(ReadFile(RecordFileName), file));
    EXPECT_DOUBLE_EQ(file.RandomRecords[0].BestSpeed, 150.0) << aFirst;
    EXPECT_STREQ(file.RandomRecords[0].Date, "26/12/18") << aFirst;
    // A's 120 s go on top of the 330 s in the file and B's 60 s on top of 3600 s, although neither
    // copy had the other's time in its own store.
    EXPECT_EQ(file.RandomRecords[0].PracticeSeconds, 330 + 120) << aFirst;
    EXPECT_EQ(file.RandomRecords[1].PracticeSeconds, 3600 + 60) << aFirst;
    EXPECT_DOUBLE_EQ(file.RandomRecords[1].BestSpeed, 45.0) << aFirst;
    EXPECT_EQ(file.PositionPracticeSeconds, 43207 + 30) << aFirst;
    // One of them was open 205 s, the other 100 s (A started 5 s before B).
    EXPECT_EQ(file.PastPracticeSeconds, 11045 + 205 + 100) << aFirst;
  }
}

// The open time is 10 + 15 + 5 = 30 s over three saves. If each save added all the time since the
// start, the file would gain 10 + 25 + 30 = 65 s; the position practice, 7 + 3 = 10 s, would grow
// too much in the same way.
TEST_F(RecordSafetyTest, CheckpointsCountTheOpenTimeOnce) {
  WriteFile(RecordFileName, "Total_Practice_Time    1hour 0mi 0se\n");
  LoadRecords();
  clock.Advance(10 * 1000);
  PracticeRecords.PositionPracticeSeconds += 7;
  ASSERT_TRUE(SaveRecords());
  clock.Advance(15 * 1000);
  PracticeRecords.PositionPracticeSeconds += 3;
  ASSERT_TRUE(SaveRecords());
  clock.Advance(5 * 1000);
  ASSERT_TRUE(SaveRecords());
  RecordStore file;
  ResetRecordStore(file);
  ASSERT_TRUE(ReadRecordText(ReadFile(RecordFileName), file));
  EXPECT_EQ(file.PastPracticeSeconds, 3600 + 30);
  EXPECT_EQ(file.PositionPracticeSeconds, 10);
  EXPECT_EQ(PracticeRecords.PastPracticeSeconds, 3600) << "the store itself stays as loaded";
}

TEST_F(RecordSafetyTest, AFailedSaveLosesNothingForTheNextOne) {
  LoadRecords();
  PracticeRecords.PositionPracticeSeconds = 40;
  clock.Advance(20 * 1000);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  // With the soft limit at 100 bytes, writing a file past that length fails, much as on a full
  // disk. The hard limit is left alone, so the old value can be set again afterwards.
  tiny.rlim_cur = 100;
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which is the
  // path this test is after.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tiny);
  const bool saved = SaveRecords();
  // The limit goes back before any check is made, because it holds for the whole process and would
  // also cut off files written by later steps.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(RecordSaveError.empty());
  const std::string why = RecordSaveError;
  // The 20 s before the failed save and the 20 s after it must both reach the file, 40 s in all,
  // together with the 40 s of position practice set before the failure.
  clock.Advance(20 * 1000);
  ASSERT_TRUE(SaveRecords());
  EXPECT_EQ(RecordSaveError, "") << "the reason of " << why << " has gone with the fault";
  RecordStore file;
  ResetRecordStore(file);
  ASSERT_TRUE(ReadRecordText(ReadFile(RecordFileName), file));
  EXPECT_EQ(file.PositionPracticeSeconds, 40);
  EXPECT_EQ(file.PastPracticeSeconds, 40);
}

TEST_F(RecordSafetyTest, ADamagedFileIsKeptAsFoundAndTheUserIsTold) {
  // The length of 22 takes in the closing zero byte of the literal: 10 characters, 3 control
  // bytes, 8 more characters and the zero. The copy kept aside must match even that byte.
  const std::string damaged =
      Replaced(GoodLines(), "Upper_Row", std::string("Upper_Row \x01\x02\x03 garbage", 22));
  // A damaged copy from an earlier time is already there, so the test also shows that the newer
  // one takes its place.
  WriteFile(RecordFileName + std::string(DamagedSuffix), "an older damaged file");
  WriteFile(RecordFileName, damaged);
  LoadRecords();
  EXPECT_FALSE(RecordFileProblem.ok);
  EXPECT_TRUE(RecordFileProblem.damaged);
  EXPECT_EQ(RecordFileProblem.reason, "it was damaged; a copy of it as it was is kept as " +
                                          FullPath("ranuvelo.rec.damaged"));
  EXPECT_DOUBLE_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 123.4) << "the rest is read";
  EXPECT_EQ(ReadFile("ranuvelo.rec.damaged"), damaged);
  // By now the damaged text has been set aside, so this save can write a whole file over the
  // original, and it must leave the copy as it is.
  ASSERT_TRUE(SaveRecords());
  EXPECT_EQ(ReadFile("ranuvelo.rec.damaged"), damaged) << "the save replaced only the record file";
  RecordStore file;
  ResetRecordStore(file);
  EXPECT_TRUE(ReadRecordText(ReadFile(RecordFileName), file)) << "the saved file is whole";
  EXPECT_DOUBLE_EQ(file.RandomRecords[0].BestSpeed, 123.4);

  // A clean file gives no warning.
  LoadRecords();
  EXPECT_TRUE(RecordFileProblem.ok) << RecordFileProblem.reason;
}

TEST_F(RecordSafetyTest, ADamagedFileThatCannotBeKeptAsideIsSaidSo) {
  const std::string damaged = Replaced(GoodLines(), "Upper_Row", "Upper_Row ??");
  WriteFile(RecordFileName, damaged);
  // A folder that is not empty takes the name meant for the copy. A file cannot be renamed over a
  // folder, and the file inside keeps the folder from being removed as an empty one.
  fs::create_directory("ranuvelo.rec.damaged");
  WriteFile("ranuvelo.rec.damaged/inside", "x");
  LoadRecords();
  EXPECT_FALSE(RecordFileProblem.ok);
  EXPECT_TRUE(RecordFileProblem.damaged);
  const std::string start = "it was damaged, and no copy of it could be kept: ";
  // Only the fixed beginning is compared; what follows is the reason for the failure, and the next
  // check asks merely that there is one.
  EXPECT_EQ(RecordFileProblem.reason.substr(0, start.size()), start) << RecordFileProblem.reason;
  EXPECT_GT(RecordFileProblem.reason.size(), start.size()) << "with the reason";
  EXPECT_EQ(ReadFile(RecordFileName), damaged) << "loading alone changes nothing";
}

// The damage comes after a clean load, so the save itself has to look at the file again, notice
// the damage and set the text aside before it replaces it.
TEST_F(RecordSafetyTest, AFileDamagedWhileOpenIsKeptAsideByTheSave) {
  WriteFile(RecordFileName, Join(GoodLines()));
  LoadRecords();
  ASSERT_TRUE(RecordFileProblem.ok);
  const std::string damaged = Replaced(GoodLines(), "Home_Row", "Home_Row 12#4");
  WriteFile(RecordFileName, damaged);
  clock.Advance(10 * 1000);
  ASSERT_TRUE(SaveRecords());
  EXPECT_EQ(ReadFile("ranuvelo.rec.damaged"), damaged);
  RecordStore file;
  ResetRecordStore(file);
  EXPECT_TRUE(ReadRecordText(ReadFile(RecordFileName), file));
  // The Home_Row line on disk can no longer be read, so the 123.4 must come from what this copy
  // loaded earlier.
  EXPECT_DOUBLE_EQ(file.RandomRecords[0].BestSpeed, 123.4) << "what this copy knew";
}

// A missing file must not be taken for an empty history. Both saves after a removal have to bring
// back everything this copy had loaded or merged, not just what was practised since.
TEST_F(RecordSafetyTest, AFileThatGoesAwayKeepsWhatWasLoadedAndLaterMerged) {
  WriteFile(RecordFileName, Join(GoodLines()));
  LoadRecords();
  fs::remove(RecordFileName);  // before this copy's first save
  ASSERT_TRUE(SaveRecords());
  RecordStore file;
  ResetRecordStore(file);
  ASSERT_TRUE(ReadRecordText(ReadFile(RecordFileName), file));
  EXPECT_EQ(file.PositionPracticeSeconds, 43207);
  EXPECT_EQ(file.RandomRecords[0].PracticeSeconds, 330);

  // Another copy adds a best; this copy's save takes it in, and keeps it when the file
  // goes away again.
  WriteFile(RecordFileName,
            Replaced(GoodLines(), "Lower_Row",
                     Category("Lower_Row", "77.7", "26/12/17", "     0hour 9mi 0se")));
  // This save meets a Lower_Row best that this copy has not seen before, and must remember it as
  // well as write it; the file is then removed, so the next save has no other place to get it
  // from.
  ASSERT_TRUE(SaveRecords());
  fs::remove(RecordFileName);
  ASSERT_TRUE(SaveRecords());
  ResetRecordStore(file);
  ASSERT_TRUE(ReadRecordText(ReadFile(RecordFileName), file));
  EXPECT_DOUBLE_EQ(file.RandomRecords[3].BestSpeed, 77.7);
  EXPECT_STREQ(file.RandomRecords[3].Date, "26/12/17");
  // 9 minutes are 540 s, counted once although two saves have run since the line appeared.
  EXPECT_EQ(file.RandomRecords[3].PracticeSeconds, 540);
}

TEST_F(RecordSafetyTest, AFirstSaveWithNoTimeOpenWritesNoTime) {
  LoadRecords();
  ASSERT_TRUE(SaveRecords());
  // The first line is 37 characters long with its newline. The clock has not moved since the load,
  // so the open time is nothing and all three numbers are 0.
  EXPECT_EQ(ReadFile(RecordFileName).substr(0, 37), "Total_Practice_Time    0hour 0mi 0se\n");
}

namespace {

// What LoadRecords said, run as a user who cannot read the file or write in the folder.
struct Problem {
  // A failure of the helper itself is reported as true, because the callers expect false: a broken
  // pipe or child then fails the test and does not pass for a refusal.
  bool ok;
  std::string reason;
};

// The load runs in a child because root is not held back by file permissions and a process that
// gives up root cannot take it back. The child sends one character, 1 or 0 for ok, and then the
// reason.
Problem LoadAsUnprivileged(const std::function<void()>& make) {
  int fds[2];
  if (pipe(fds) != 0) return {true, "no pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The files are made before the rights are dropped, so they belong to the user who runs the
    // tests, and the load then meets them as a stranger.
    make();
    // The group has to go first: once the user is no longer root, setgid would be refused. A child
    // that cannot drop its rights leaves without writing, which the parent reports as having said
    // nothing.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    LoadRecords();
    const std::string out = (RecordFileProblem.ok ? "1" : "0") + RecordFileProblem.reason;
    if (write(fds[1], out.data(), out.size()) < 0) _exit(3);
    // _exit ends the child at once, without the cleanup of the test program it was forked from;
    // that belongs to the parent.
    _exit(0);
  }
  // The parent must close its own writing end, or the read below would never see the end of the
  // data and would wait for good.
  close(fds[1]);
  std::string got;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    got.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got.empty()) return {true, "the child said nothing"};
  return {got[0] == '1', got.substr(1)};
}

}  // namespace

TEST_F(RecordSafetyTest, AFileThatCannotBeReadOrReplacedIsSaidSo) {
  // The folder is the test's own; the unprivileged user may go into it.
  ASSERT_EQ(chmod(".", 0777), 0);
  const struct {
    const char* what;
    // Runs inside the child, but what it does to the disk lasts, so the loop has to undo the
    // change of mode.
    std::function<void()> make;
  } cases[] = {
      {"a file no one may read",
       [] {
         WriteFile(RecordFileName, Join(GoodLines()));
         chmod(RecordFileName, 0);
       }},
      {"a folder no one may write in",
       [] {
         WriteFile(RecordFileName, Join(GoodLines()));
         chmod(".", 0555);
       }},
  };
  for (const auto& c : cases) {
    fs::remove(RecordFileName);
    const Problem p = LoadAsUnprivileged(c.make);
    EXPECT_FALSE(p.ok) << c.what;
    // The first letter is left out so that the text matches with a capital or a small p.
    EXPECT_NE(p.reason.find("ermission denied"), std::string::npos) << c.what << ": " << p.reason;
    // Gives the folder its write permission back; without it the next case could not remove or
    // create the record file.
    chmod(".", 0777);
  }
}

TEST_F(RecordSafetyTest, A64KilobyteFileIsReadWholeAndOneByteMoreIsDamaged) {
  const std::string lines = Join(GoodLines());
  // 65536 bytes are still a good file and 65537 are a damaged one. In both the lines at the start
  // are read, so the speed is there either way.
  for (const auto& [size, damaged] :
       {std::pair{64 * 1024, false}, std::pair{64 * 1024 + 1, true}}) {
    // Clears away any copy kept by an earlier round, so that each size starts with the same
    // folder.
    fs::remove("ranuvelo.rec.damaged");
    // Blank lines hold nothing: only the size differs.
    WriteFile(RecordFileName, lines + std::string(static_cast<size_t>(size) - lines.size(), '\n'));
    LoadRecords();
    EXPECT_EQ(RecordFileProblem.damaged, damaged) << size;
    EXPECT_DOUBLE_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 123.4) << size;
  }
}

TEST_F(RecordSafetyTest, AHugeFileIsReadOnlyAsFarAsTheLimit) {
  {
    const int fd = open(RecordFileName, O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string first = GoodLines()[0] + "\n";
    ASSERT_EQ(write(fd, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // ftruncate lengthens the file with zero bytes that need not take up disk space, so the test
    // stays quick. Everything after the first line is one endless line of zeros.
    ASSERT_EQ(ftruncate(fd, 200LL * 1024 * 1024), 0);  // 200 MB with no newline after
    close(fd);
  }
  LoadRecords();
  EXPECT_TRUE(RecordFileProblem.damaged);
  EXPECT_EQ(PracticeRecords.PastPracticeSeconds, 11045);
  // The limit applies to reading alone. The copy set aside must have the full length, not just the
  // part that was looked at.
  EXPECT_EQ(fs::file_size("ranuvelo.rec.damaged"), 200u * 1024 * 1024) << "kept whole";
}

TEST_F(RecordSafetyTest, OnlyRegularFilesAreReadOrReplaced) {
  fs::create_directory("elsewhere");
  // Device nodes of the test's own (the null and zero devices), never the system's: a
  // fault here must not replace anything outside the test's folder.
  const bool devices = MakeDevice("elsewhere/null", 3) && MakeDevice("elsewhere/zero", 5);
  const struct {
    const char* what;
    // Cases marked with this are passed over when the nodes could not be made.
    bool device;
    std::function<void()> make;
    // Asked after both a load and a save: the special file must still be what it was, and for a
    // link its target too.
    std::function<bool()> untouched;
    // A part of the message that must appear both in the problem told by the load and in the error
    // of the save.
    const char* reason;
  } cases[] = {
      {"a named pipe", false, [] { mkfifo(RecordFileName, 0644); },
       [] { return fs::is_fifo(RecordFileName); }, "pipe"},
      {"a link to a null device", true,
       [] { fs::create_symlink("elsewhere/null", RecordFileName); },
       [] { return fs::is_symlink(RecordFileName) && fs::is_character_file("elsewhere/null"); },
       "device"},
      {"a link to a zero device", true,
       [] { fs::create_symlink("elsewhere/zero", RecordFileName); },
       [] { return fs::is_symlink(RecordFileName) && fs::is_character_file("elsewhere/zero"); },
       "device"},
      {"a dangling link", false, [] { fs::create_symlink("elsewhere/none", RecordFileName); },
       [] { return fs::is_symlink(RecordFileName) && !fs::exists("elsewhere/none"); },
       "does not exist"},
      {"a folder", false, [] { fs::create_directory(RecordFileName); },
       [] { return fs::is_directory(RecordFileName) && fs::is_empty(RecordFileName); }, "folder"},
  };
  for (const auto& c : cases) {
    if (c.device && !devices) continue;  // making a device node needs root
    // On a link this removes the link and not what it leads to, so the device nodes last for the
    // next case. A folder goes as well, as long as it is empty.
    fs::remove(RecordFileName);
    c.make();
    LoadRecords();  // returns: nothing blocks or spins
    EXPECT_FALSE(RecordFileProblem.ok) << c.what;
    EXPECT_NE(RecordFileProblem.reason.find(c.reason), std::string::npos)
        << c.what << ": " << RecordFileProblem.reason;
    PracticeRecords.PositionPracticeSeconds = 5;
    EXPECT_FALSE(SaveRecords()) << c.what;
    EXPECT_NE(RecordSaveError.find(c.reason), std::string::npos) << c.what;
    EXPECT_TRUE(c.untouched()) << c.what;
    // The one entry allowed besides "elsewhere" is the special file itself, so a leftover
    // temporary or a damaged copy would make it two.
    int entries = 0;
    for (const auto& e : fs::directory_iterator("."))
      entries += e.path().filename() != "elsewhere";
    EXPECT_EQ(entries, 1) << c.what << ": nothing new beside it";
    // The same count for the folder the links lead to: a temporary made next to the target, or a
    // file created through the dangling link, would show here.
    int beside = 0;
    for (const auto& e : fs::directory_iterator("elsewhere"))
      beside += e.path().filename() != "null" && e.path().filename() != "zero";
    EXPECT_EQ(beside, 0) << c.what << ": nothing new beside the device";
  }
  // A link to a regular file keeps working and stays a link.
  fs::remove(RecordFileName);
  WriteFile("elsewhere/records", Join(GoodLines()));
  fs::create_symlink("elsewhere/records", RecordFileName);
  LoadRecords();
  EXPECT_TRUE(RecordFileProblem.ok) << RecordFileProblem.reason;
  EXPECT_DOUBLE_EQ(PracticeRecords.RandomRecords[0].BestSpeed, 123.4);
  ASSERT_TRUE(SaveRecords());
  // Renaming a new file over the name in this folder would have put a plain file in place of the
  // link, so the save has to deal with the target instead.
  EXPECT_TRUE(fs::is_symlink(RecordFileName));
}

TEST_F(RecordSafetyTest, LogsAreAppendedOnlyToRegularFiles) {
  fs::create_directory("elsewhere");
  const bool devices = MakeDevice("elsewhere/null", 3);
  const struct {
    const char* what;
    bool device;
    // Takes the name, since each case is set up once for the practice log and once for the speed
    // log.
    std::function<void(const char*)> make;
  } cases[] = {
      {"a named pipe with no reader", false, [](const char* n) { mkfifo(n, 0644); }},
      {"a link to a null device", true,
       [](const char* n) { fs::create_symlink("elsewhere/null", n); }},
      {"a dangling link", false, [](const char* n) { fs::create_symlink("elsewhere/none", n); }},
  };
  for (const auto& c : cases) {
    if (c.device && !devices) continue;
    fs::remove(PracticeLogName);
    fs::remove(SpeedLogName);
    c.make(PracticeLogName);
    c.make(SpeedLogName);
    // Opening a pipe for writing normally waits until someone reads from it, so with no reader a
    // plain open would hang the test here.
    EXPECT_FALSE(AppendPracticeLog("05/23/97", "09:15:02", 1)) << c.what;
    EXPECT_FALSE(AppendSpeedLog("Home Row", "97/05/23", "14:03:22", 1.0, 1)) << c.what;
    EXPECT_FALSE(PracticeLogError.empty()) << c.what;
    EXPECT_FALSE(SpeedLogError.empty()) << c.what;
    // Opening a dangling link with leave to create would make the missing target, so its absence
    // shows that nothing was created through the link.
    EXPECT_FALSE(fs::exists("elsewhere/none")) << c.what;
    if (c.device) {
      EXPECT_TRUE(fs::is_character_file("elsewhere/null")) << c.what;
    }
  }
  // A link to a regular log is followed.
  fs::remove(PracticeLogName);
  WriteFile("elsewhere/log", "");
  fs::create_symlink("elsewhere/log", PracticeLogName);
  // Appending twice shows that the second line follows the first and does not replace it. The date
  // goes in as month, day, year, 05/23/97, and is written with the year first, 97/05/23.
  EXPECT_TRUE(AppendPracticeLog("05/23/97", "09:15:02", 1));
  EXPECT_TRUE(AppendPracticeLog("05/23/97", "09:15:02", 2));
  EXPECT_EQ(ReadFile("elsewhere/log"),
            "97/05/23 09:15:02 Practice Time  0hour 0min 1sec\n"
            "97/05/23 09:15:02 Practice Time  0hour 0min 2sec\n");
}

TEST_F(RecordSafetyTest, StartUpRemovesOnlyTheTemporariesOfKilledSaves) {
  // These are the names that must go: the record file or its damaged copy, then ".tmp-" and
  // exactly six letters or digits.
  const char* const stale[] = {"ranuvelo.rec.tmp-AbC123", "ranuvelo.rec.tmp-000000",
                               "ranuvelo.rec.damaged.tmp-xY9zQ1"};
  // Each of these misses the pattern in one way: no ".tmp-" part, more than six characters,
  // another name in front, or a sign that is neither letter nor digit. They may be the user's own
  // files and have to stay.
  const char* const kept[] = {"ranuvelo.rec.backup", "ranuvelo.rec.tmp-toolong1",
                              "ranuvelo.rec.old.tmp-AbC123", "other.rec.tmp-AbC123",
                              "ranuvelo.rec.tmp-AbC12!"};
  for (const char* n : stale)
    WriteFile(n, "partial");
  for (const char* n : kept)
    WriteFile(n, "mine");
  // This name fits the pattern completely, so only its being a folder can keep it.
  fs::create_directory("ranuvelo.rec.tmp-Dir123");
  LoadRecords();
  for (const char* n : stale)
    EXPECT_FALSE(fs::exists(n)) << n;
  for (const char* n : kept)
    EXPECT_TRUE(fs::exists(n)) << n;
  EXPECT_TRUE(fs::is_directory("ranuvelo.rec.tmp-Dir123")) << "only regular files go";
}

TEST_F(RecordSafetyTest, SavesKilledAtAnyMomentLeaveAWholeFileAndNoLitter) {
  WriteFile(RecordFileName, Join(GoodLines()));
  LoadRecords();
  // The parent's store does not change in the loop, so each child starts from the same loaded
  // records and counts up from there.
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      // The child has no way out of this loop, so it cannot run on into the rest of the test; the
      // signal from the parent ends it.
      for (;;) {
        PracticeRecords.PositionPracticeSeconds += 1;
        SaveRecords();
      }
    }
    // The wait differs from round to round, between 200 and 3199 microseconds: 200 in round 0, 597
    // in round 1, 376 in round 8. The kills thus fall at different points of a save.
    usleep(static_cast<useconds_t>(200 + (round * 397) % 3000));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it is gone before the file is read, so no save can still be
    // under way.
    waitpid(child, &status, 0);
    RecordStore file;
    ResetRecordStore(file);
    // Whether the old or the new text is there depends on the moment of the kill, but it must be
    // one of them whole. The Home Row best is the same in both, so it can be checked in every
    // round.
    ASSERT_TRUE(ReadRecordText(ReadFile(RecordFileName), file)) << "round " << round;
    EXPECT_DOUBLE_EQ(file.RandomRecords[0].BestSpeed, 123.4) << "round " << round;
  }
  // Killed saves may leave temporaries behind during the rounds; it is this load that must clear
  // them, so the folder is looked at only afterwards.
  LoadRecords();
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}
