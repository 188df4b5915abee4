/*
 * Checks the table that pairs each kana with its romaji spellings, and KanaIndex, which finds a
 * kana's place from its two Shift-JIS bytes. Places count from 1, so that 0 can mean "not in the
 * table", and a null kana at 72 ends it. The last test ties the table to the practice words: each
 * of their kana must be found.
 */
#include "content/kana_romaji.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "content/practice_content.h"

TEST(KanaRomajiTable, HoldsTheSeventyOneKanaInOrder) {
  EXPECT_EQ(KanaCount(), 71);
  const KanaRomaji* t = KanaRomajiTable();
  const struct {
    int index;
    unsigned code;
    const char* romaji;
    const char* alternative;
  } cases[] = {
      {1, 0x82A0, "a", nullptr},   {6, 0x82A9, "ka", nullptr},  {12, 0x82B5, "si", "shi"},
      {17, 0x82BF, "ti", "chi"},   {18, 0x82C2, "tu", "tsu"},   {22, 0x82C9, "ni", nullptr},
      {28, 0x82D3, "hu", "fu"},    {39, 0x82E7, "ra", "la"},    {43, 0x82EB, "ro", "lo"},
      {45, 0x82F0, "wo", nullptr}, {46, 0x82F1, "nn", nullptr}, {47, 0x82AA, "ga", nullptr},
      {53, 0x82B6, "zi", "ji"},    {58, 0x82C0, "di", nullptr}, {59, 0x82C3, "du", nullptr},
      {66, 0x82DA, "bo", nullptr}, {67, 0x82CF, "pa", nullptr}, {71, 0x82DB, "po", nullptr},
  };
  for (const auto& c : cases) {
    // Read as unsigned bytes, since a plain char may be signed and 0x82 would turn negative. The
    // pair 82, A0 then joins to 0x82A0.
    const auto* k = reinterpret_cast<const unsigned char*>(t[c.index].kana);
    EXPECT_EQ(static_cast<unsigned>(k[0] << 8 | k[1]), c.code) << c.index;
    EXPECT_STREQ(t[c.index].romaji, c.romaji);
    if (c.alternative) {
      EXPECT_STREQ(t[c.index].alternative, c.alternative);
    } else {
      EXPECT_EQ(t[c.index].alternative, nullptr) << c.index;
    }
  }
  std::set<int> withAlternative;
  for (int i = 1; i <= 71; ++i) {
    if (t[i].alternative) withAlternative.insert(i);
    EXPECT_EQ(std::strlen(t[i].kana), 2u);
  }
  EXPECT_EQ(withAlternative, (std::set<int>{12, 17, 18, 28, 39, 40, 41, 42, 43, 53}));
  EXPECT_EQ(t[72].kana, nullptr);
}

TEST(KanaRomajiTable, KanaIndex) {
  const struct {
    unsigned char lead, trail;
    int index;
  } cases[] = {
      {0x82, 0xA0, 1},  {0x82, 0xF1, 46}, {0x82, 0xDB, 71}, {0x83, 0x56, 12}, {0x83, 0x41, 1},
      {0x83, 0x80, 33}, {0x82, 0xE1, 0},  {0x82, 0xC1, 0},  {0x81, 0x5B, 0},  {0x83, 0x94, 0},
      {0x82, 0x60, 0},  {0x00, 0x41, 0},  {0x82, 0x9F, 0},
  };
  // Katakana, with lead byte 83, shares the places of hiragana: 83 41 gives 1 just as 82 A0 does.
  // Small kana such as 82 E1 and the long-vowel mark 81 5B give 0.
  for (const auto& c : cases)
    EXPECT_EQ(KanaIndex(c.lead, c.trail), c.index) << int(c.trail);
}

TEST(KanaRomajiTable, EveryKanaOfTheWordListHasASpelling) {
  const WordList words = HiraganaWordList();
  for (int i = 0; words[i]; ++i) {
    const auto* w = reinterpret_cast<const unsigned char*>(words[i]);
    // Steps a whole kana at a time, which relies on words of even byte length; an odd one would
    // carry the step past its terminator.
    for (size_t b = 0; w[b]; b += 2)
      EXPECT_NE(KanaIndex(w[b], w[b + 1]), 0) << i;
  }
}
