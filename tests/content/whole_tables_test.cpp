// Every entry of every list and table, against the data as it is given (the files beside
// this test), so that no single entry can change unnoticed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/kana_romaji.h"
#include "content/practice_content.h"
#include "platform/shift_jis.h"

namespace {

// Splits at whitespace; several blanks in a row count as one, so no empty word comes out.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

// "Name: entry entry ..." lines.
std::map<std::string, std::vector<std::string>> Vocabularies() {
  std::map<std::string, std::vector<std::string>> out;
  // A file that cannot be opened gives no lines and so an empty map; the callers then fail on the
  // missing name.
  std::ifstream in(std::string(TEST_DATA_DIR) + "/vocabularies.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The name runs to the first colon followed by a space, so it may hold spaces itself, as "C
    // Language" does. Each line that is left must have this separator.
    const size_t colon = line.find(": ");
    out[line.substr(0, colon)] = Split(line.substr(colon + 2));
  }
  return out;
}

void ExpectList(WordList list, const std::vector<std::string>& expected, const std::string& name) {
  ASSERT_FALSE(expected.empty()) << name << " is missing from the data";
  // Equal sizes are required before the loop, so that list[i] stays in front of the terminator. An
  // ASSERT leaves this helper only; the calling test goes on with the next list.
  ASSERT_EQ(CountEntries(list), static_cast<int>(expected.size())) << name;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(list[i], expected[i]) << name << " entry " << i;
}

}  // namespace

TEST(WholeTables, EveryWordOfEveryList) {
  const auto data = Vocabularies();
  const char* const names[] = {
      "Basic English Word", "MSDOS Command", "C Language", "Pascal", "FORTRAN", "BASIC",
      "8086 Assembler"};
  for (int i = 0; i < 7; ++i) {
    const auto it = data.find(names[i]);
    // Must stop the test here, as the end iterator may not be dereferenced below.
    ASSERT_NE(it, data.end()) << names[i];
    ExpectList(EnglishWordLists[i], it->second, names[i]);
  }
  std::vector<std::string> hiragana;
  for (const std::string& w : data.at("HiraganaWordList"))
    hiragana.push_back(Utf8ToCp932(w));
  // The data file is UTF-8 and the list holds code page bytes, so the words are converted before
  // they are compared.
  ExpectList(HiraganaWordList(), hiragana, "HiraganaWordList");
}

TEST(WholeTables, EveryKanaWithItsCodeAndSpellings) {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/kana_table.txt");
  const KanaRomaji* t = KanaRomajiTable();
  int rows = 0, alternatives = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The fields are the index, the kana, its code in hexadecimal, the romaji and, on some lines,
    // an alternative spelling.
    const std::vector<std::string> f = Split(line);
    ASSERT_GE(f.size(), 4u) << line;
    const int index = std::stoi(f[0]);
    const unsigned code = static_cast<unsigned>(std::stoul(f[2], nullptr, 16));
    ++rows;
    // Rows count from 1, so a gap, a repeat or a swapped line stops the test before the index is
    // used.
    ASSERT_EQ(index, rows) << "the data is in index order";
    // The code is split into its two bytes, high byte first: 82A0 becomes 82 and A0.
    EXPECT_EQ(Utf8ToCp932(f[1]),
              std::string({static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}))
        << line;
    const auto* k = reinterpret_cast<const unsigned char*>(t[index].kana);
    ASSERT_NE(k, nullptr) << line;
    EXPECT_EQ(static_cast<unsigned>(k[0] << 8 | k[1]), code) << line;
    // The third byte must end the string, so an entry is a single kana.
    EXPECT_EQ(k[2], 0) << line;
    EXPECT_STREQ(t[index].romaji, f[3].c_str()) << line;
    if (f.size() > 4) {
      ++alternatives;
      ASSERT_NE(t[index].alternative, nullptr) << line;
      EXPECT_STREQ(t[index].alternative, f[4].c_str()) << line;
    } else {
      EXPECT_EQ(t[index].alternative, nullptr) << line;
    }
    // The way back: the kana's bytes must lead to the place they came from.
    EXPECT_EQ(KanaIndex(k[0], k[1]), index) << line;
  }
  // Without the totals an empty or shortened data file would pass, since the loop checks only the
  // lines it finds.
  EXPECT_EQ(rows, 71);
  EXPECT_EQ(alternatives, 10);
  EXPECT_EQ(t[72].kana, nullptr) << "the table ends after 71";
}
