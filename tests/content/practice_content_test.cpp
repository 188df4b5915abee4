/*
 * Checks the built-in practice material: the English word lists, the hiragana list, the rows of
 * the keyboard and the key sets drawn from them. The lists are arrays of C strings ended by a null
 * pointer, so the tests walk them to that end and compare counts, chosen entries, repeated words
 * and greatest lengths with fixed numbers. A change to a list therefore needs the matching numbers
 * here changed too. The last test derives the key sets from a keyboard description and compares
 * them with the fixed ones.
 */
#include "content/practice_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "content/keyboard.h"

namespace {

// Compares whole entries, with upper and lower case kept apart. The list must not be null, since
// its first entry is read at once.
int Occurrences(WordList list, const char* word) {
  int n = 0;
  for (int i = 0; list[i] != nullptr; ++i)
    n += std::strcmp(list[i], word) == 0;
  return n;
}

}  // namespace

TEST(PracticeContent, ListsCountToTheirTerminators) {
  const struct {
    WordList list;
    int count;
  } cases[] = {
      {EnglishWordLists[0], 878}, {EnglishWordLists[1], 26}, {EnglishWordLists[2], 39},
      {EnglishWordLists[3], 53},  {EnglishWordLists[4], 32}, {EnglishWordLists[5], 107},
      {EnglishWordLists[6], 173}, {HiraganaWordList(), 840}, {KeyboardRows, 4},
      {PracticeRowSets, 8},       {EnglishWordLists[7], -1},
  };
  for (const auto& c : cases) {
    // A count of -1 marks a list that must itself be null, the eighth slot of EnglishWordLists;
    // CountEntries is not called on it.
    if (c.count < 0) {
      EXPECT_EQ(c.list, nullptr) << "the list of lists ends after seven";
      continue;
    }
    EXPECT_EQ(CountEntries(c.list), c.count);
  }
}

TEST(PracticeContent, EntriesStandInTheirOrder) {
  const struct {
    WordList list;
    int index;
    const char* entry;
  } cases[] = {
      {EnglishWordLists[0], 0, "America"},
      {EnglishWordLists[0], 8, "I"},
      {EnglishWordLists[0], 11, "a"},
      {EnglishWordLists[0], 877, nullptr},
      {EnglishWordLists[1], 0, "ASSIGN"},
      {EnglishWordLists[1], 25, "TYPE"},
      {EnglishWordLists[2], 0, "auto"},
      {EnglishWordLists[2], 38, "sscanf"},
      {EnglishWordLists[3], 3, "Boolean"},
      {EnglishWordLists[3], 52, "unpack"},
      {EnglishWordLists[4], 0, "GO"},
      {EnglishWordLists[4], 1, "TO"},
      {EnglishWordLists[4], 31, "END"},
      {EnglishWordLists[5], 0, "AUTO"},
      {EnglishWordLists[5], 106, "WRITE"},
      {EnglishWordLists[6], 0, "AAA"},
      {EnglishWordLists[6], 172, "WIDTH"},
      {KeyboardRows, 2, "ASDFGHJKL;"},
      {KeyboardRows, 3, "ZXCVBNM,."},
      {PracticeRowSets, 0, "ASDFGHJKL"},
      {PracticeRowSets, 7, "ASDFGHJKLQWERTYUIOPZXCVBNM1234567890"},
  };
  for (const auto& c : cases) {
    // A null entry in the table asks only that something stands at that index: 877 is the last
    // place in a list of 878.
    if (c.entry == nullptr) {
      EXPECT_NE(c.list[c.index], nullptr);
      continue;
    }
    EXPECT_STREQ(c.list[c.index], c.entry) << c.index;
  }
}

// The keywords GO and TO stand apart at places 0 and 1 of their list, and in the same way
// PRECISION, ON and OFF are entries by themselves.
TEST(PracticeContent, DuplicatesStayAndTwoWordKeywordsAreTwoEntries) {
  EXPECT_EQ(Occurrences(EnglishWordLists[3], "case"), 2);
  EXPECT_EQ(Occurrences(EnglishWordLists[4], "DATA"), 2);
  for (const char* w : {"STOP", "WAIT", "LIST"})
    EXPECT_EQ(Occurrences(EnglishWordLists[5], w), 2);
  EXPECT_EQ(Occurrences(EnglishWordLists[4], "PRECISION"), 1);
  EXPECT_EQ(Occurrences(EnglishWordLists[5], "ON"), 1);
  EXPECT_EQ(Occurrences(EnglishWordLists[5], "OFF"), 1);
  EXPECT_EQ(Occurrences(EnglishWordLists[0], "the"), 1);
}

TEST(PracticeContent, LongestEntries) {
  // Lengths without the terminator, one for each of the seven lists. A longer word added to a list
  // fails here.
  const int longest[] = {14, 8, 8, 9, 11, 9, 10};
  for (int k = 0; k < 7; ++k) {
    size_t most = 0;
    for (int i = 0; EnglishWordLists[k][i]; ++i)
      most = std::max(most, std::strlen(EnglishWordLists[k][i]));
    EXPECT_EQ(most, static_cast<size_t>(longest[k])) << k + 1;
  }
}

TEST(PracticeContent, HiraganaWordsAreShiftJisKana) {
  const WordList words = HiraganaWordList();
  EXPECT_STREQ(words[0], "\x82\xA0\x82\xA2\x82\xAD\x82\xE9\x82\xB5\x82\xA2");  // あいくるしい
  // あけてもくれても, the one word of eight kana
  EXPECT_STREQ(words[14], "\x82\xA0\x82\xAF\x82\xC4\x82\xE0\x82\xAD\x82\xEA\x82\xC4\x82\xE0");
  std::map<size_t, int> byLength;
  for (int i = 0; words[i]; ++i) {
    const size_t n = std::strlen(words[i]);
    // The loop below reads bytes in pairs, so an odd length has to stop the test before a trail
    // byte is taken from the terminator.
    ASSERT_EQ(n % 2, 0u) << i;
    for (size_t b = 0; b < n; b += 2) {
      const auto lead = static_cast<unsigned char>(words[i][b]);
      const auto trail = static_cast<unsigned char>(words[i][b + 1]);
      EXPECT_EQ(lead, 0x82) << i;
      EXPECT_TRUE(trail >= 0xA0 && trail <= 0xF1) << i;
    }
    ++byLength[n / 2];
  }
  // The counts add up to 47 + 248 + 383 + 103 + 46 + 12 + 1 = 840, the length of the whole list.
  // Comparing whole maps also rules out a word of one kana.
  const std::map<size_t, int> want{{2, 47}, {3, 248}, {4, 383}, {5, 103}, {6, 46}, {7, 12}, {8, 1}};
  EXPECT_EQ(byLength, want);
}

TEST(PracticeContent, TheKeySetsOfTheRowsAsGiven) {
  const char* const want[] = {
      "ASDFGHJKL",           "QWERTYUIOP",
      "ASDFGHJKLQWERTYUIOP", "ZXCVBNM",
      "ASDFGHJKLZXCVBNM",    "ASDFGHJKLQWERTYUIOPZXCVBNM",
      "1234567890",          "ASDFGHJKLQWERTYUIOPZXCVBNM1234567890",
  };
  for (int i = 0; i < 8; ++i)
    EXPECT_STREQ(PracticeRowSets[i], want[i]) << i;
  EXPECT_EQ(PracticeRowSets[8], nullptr);
  const char* const rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM,."};
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(KeyboardRows[i], rows[i]) << i;
  EXPECT_EQ(KeyboardRows[4], nullptr);
}

TEST(PracticeContent, TheHiraganaListEndsWithItsTerminator) {
  const WordList list = HiraganaWordList();
  const int n = CountEntries(list);
  ASSERT_GT(n, 0);
  EXPECT_EQ(list[n], nullptr);
}

// Another keyboard is another description: its sets follow its rows.
TEST(KeyboardDescription, TheSetsAndTheirLengthsFollowTheRows) {
  // Checked when compiling: nine home keys, ten upper, seven lower and ten digits make 36.
  static_assert(PracticeSetLength(GuideKeyboard, 7) == 36, "the All Row drill's keys");
  KeyboardDescription dvorak = GuideKeyboard;
  // The rows run from the digits down, but the full set begins with the home row. Punctuation is
  // dropped on the way: the upper row keeps 7 of its 10 keys and the lower row 9, so set 7 has 10
  // + 7 + 9 + 10 = 36 keys.
  dvorak.rows = {"1234567890", "',.PYFGCRL", "AOEUIDHTNS", ";QJKXBMWVZ"};
  const struct {
    int set;
    const char* keys;
  } cases[] = {
      {0, "AOEUIDHTNS"},  // the home row has no punctuation here: ten keys
      {1, "PYFGCRL"},    {3, "QJKXBMWVZ"},
      {6, "1234567890"}, {7, "AOEUIDHTNSPYFGCRLQJKXBMWVZ1234567890"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PracticeSetKeys(dvorak, c.set), c.keys) << c.set;
    EXPECT_EQ(PracticeSetLength(dvorak, c.set), std::string(c.keys).size()) << c.set;
  }
  // For the default keyboard the derived sets must equal the fixed strings, or the two
  // descriptions of one keyboard have drifted apart.
  for (int set = 0; set < 8; ++set)
    EXPECT_STREQ(PracticeSetKeys(GuideKeyboard, set).c_str(), PracticeRowSets[set]) << set;
}
