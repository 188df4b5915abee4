#include "screens/key_normalisation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class KeyNormalisationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyNormalisation(); }
  // The key codes that reach the menus and drills for a stream of character codes.
  static std::vector<int> Keys(std::initializer_list<int> codes) {
    std::vector<int> out;
    for (int c : codes) {
      const int k = CombineKeyBytes(c);
      out.push_back(k == 0 ? 0 : MapKanaKey(k));
    }
    return out;
  }
};

}  // namespace

TEST_F(KeyNormalisationTest, WhatTheUserTypesBecomesTheKeyStruck) {
  const struct {
    const char* what;
    int lead, trail;  // lead 0: a single-byte code
    int key;
  } cases[] = {
      {"ASCII", 0, 'a', 'a'},
      {"Backspace", 0, 8, 8},
      {"Enter", 0, 13, 13},
      {"ESC", 0, 27, 27},
      {"tilde", 0, '~', '~'},
      {"code 0", 0, 0, 0},
      {"half-width a", 0, 0xB1, '3'},
      {"half-width chi", 0, 0xC1, 'A'},
      {"half-width prolonged mark", 0, 0xB0, '\\'},
      {"half-width ro", 0, 0xDB, ' '},
      {"half-width voiced mark", 0, 0xDE, '@'},
      {"code 160", 0, 0xA0, ' '},
      {"full-width A", 0x82, 0x60, 65},
      {"full-width a", 0x82, 0x81, 97},
      {"full-width z", 0x82, 0x9A, 'z'},
      {"full-width 0", 0x82, 0x4F, '0'},
      {"full-width 9", 0x82, 0x58, '9'},
      {"ideographic space", 0x81, 0x40, 32},
      {"hiragana a", 0x82, 0xA0, '3'},
      {"katakana a", 0x83, 0x41, '3'},
      {"hiragana chi", 0x82, 0xBF, 'A'},
      {"hiragana mu (past the 0x7F gap)", 0x82, 0xDE, ']'},
      {"hiragana n", 0x82, 0xF1, 'Y'},
      {"katakana small tsu", 0x83, 0x62, 'Z'},
      {"prolonged sound mark", 0x81, 0x5B, '\\'},
      {"hiragana ga", 0x82, 0xAA, 0},
      {"katakana ga", 0x83, 0x4B, 0},
      {"katakana pa", 0x83, 0x70, 0},
      {"katakana vu", 0x83, 0x94, 0},
      {"full stop", 0x81, 0x42, 124},
      {"katakana small wa", 0x83, 0x8E, 124},
      {"katakana small ka", 0x83, 0x95, 124},
      {"hiragana wi", 0x82, 0xEE, 124},
      {"a kanji", 0x8C, 0x6F, 124},
      {"lead byte then ESC", 0x82, 27, 124},
  };
  for (const auto& c : cases) {
    ResetKeyNormalisation();
    const std::vector<int> keys = c.lead ? Keys({c.lead, c.trail}) : Keys({c.trail});
    if (c.lead) {
      EXPECT_EQ(keys[0], 0) << c.what << ": nothing until the trail byte";
    }
    EXPECT_EQ(keys.back(), c.key) << c.what;
    EXPECT_EQ(PendingLeadByte, 0) << c.what;
  }
}

TEST_F(KeyNormalisationTest, ALeadByteWaitsForItsTrailByte) {
  EXPECT_EQ(CombineKeyBytes(0x82), 0);
  EXPECT_EQ(PendingLeadByte, 1);
  EXPECT_EQ(KeyBuffer[0], 0x82);
  EXPECT_EQ(CombineKeyBytes(0xA0), 0xB1);  // the half-width form of あ, before MapKanaKey
  EXPECT_EQ(PendingLeadByte, 0);
  EXPECT_EQ(CombineKeyBytes('x'), 'x');
}

TEST_F(KeyNormalisationTest, VoicedKanaGiveTheirTwoByteFormAboveTwoFiftyFive) {
  CombineKeyBytes(0x83);
  EXPECT_EQ(CombineKeyBytes(0x4B), 0xB6 + 256 * 0xDE);  // ガ as ｶﾞ
  EXPECT_EQ(MapKanaKey(0xB6 + 256 * 0xDE), 0);
  EXPECT_EQ(MapKanaKey(256), 0);
}

TEST_F(KeyNormalisationTest, HiraganaIsRewrittenAsKatakanaInTheBuffer) {
  unsigned char buffer[3] = {0x82, 0xDE, 0};  // む
  EXPECT_EQ(DoubleByteToKey(buffer), 0xD1);   // ﾑ
  EXPECT_EQ(buffer[0], 0x83);
  EXPECT_EQ(buffer[1], 0x80);
  unsigned char small[3] = {0x82, 0x9F, 0};  // ぁ
  EXPECT_EQ(DoubleByteToKey(small), 0xA7);
  EXPECT_EQ(small[1], 0x40);
}

TEST(KatakanaTable, HoldsEveryKatakanaWithAHalfWidthFormInSearchOrder) {
  const KatakanaPair* t = KatakanaTable();
  const struct {
    int index;
    const char* full;
    const char* single;
  } cases[] = {
      {0, "\x83\x41", "\xB1"},       // ア ｱ
      {44, "\x83\x92", "\xA6"},      // ヲ ｦ
      {45, "\x83\x93", "\xDD"},      // ン ﾝ
      {46, "\x83\x4B", "\xB6\xDE"},  // ガ ｶﾞ
      {66, "\x83\x70", "\xCA\xDF"},  // パ ﾊﾟ
      {76, "\x81\x5B", "\xB0"},      // ー ｰ
      {77, "\x83\x62", "\xAF"},      // ッ ｯ
      {78, "\x83\x94", "\xB3\xDE"},  // ヴ ｳﾞ
      {81, "\x83\x87", "\xAE"},      // ョ ｮ
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(t[c.index].fullWidth, c.full) << c.index;
    EXPECT_STREQ(t[c.index].singleByte, c.single) << c.index;
  }
  for (int i = 0; i < KatakanaCount; ++i) {
    EXPECT_EQ(std::strlen(t[i].fullWidth), 2u) << i;
    const size_t n = std::strlen(t[i].singleByte);
    EXPECT_TRUE(n == 1 || n == 2) << i;
  }
}

TEST(KanaKeyTable, LeadBytesGiveNoKey) {
  for (int code = 128; code < 160; ++code)
    EXPECT_EQ(MapKanaKey(code), 0) << code;
  for (int code = 224; code < 256; ++code)
    EXPECT_EQ(MapKanaKey(code), 0) << code;
  for (int code = 160; code < 224; ++code)
    EXPECT_NE(MapKanaKey(code), 0) << code;
}

TEST(KeyNormalisation, EveryKanaKeyOfTheTable) {
  // The keys of the codes 0xA0 to 0xDF in order, eight to a row of the table.
  const std::string keys =
      " [[],/03"
      "E456789Z"
      "\\3E456TG"
      "H:BXDRPC"
      "QAZWSUI1"
      ",KFV2^-J"
      "N]/M789O"
      "L.; 0Y@[";
  ASSERT_EQ(keys.size(), 64u);
  for (int code = 0xA0; code <= 0xDF; ++code)
    EXPECT_EQ(MapKanaKey(code), static_cast<unsigned char>(keys[code - 0xA0])) << code;
  for (int code : {0x80, 0x9F, 0xE0, 0xFF})
    EXPECT_EQ(MapKanaKey(code), 0) << code;
  for (int code : {1, 27, 64, 127})
    EXPECT_EQ(MapKanaKey(code), code) << code;
}
