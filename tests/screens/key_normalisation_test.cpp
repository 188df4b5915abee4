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

TEST(KatakanaTable, EveryEntryIsTheKatakanaAndItsJisX0201Form) {
  // In search order: ア to ン, ガ to ボ, パ to ポ, ァ to ォ, ー, ッ, ヴ, ャ ュ ョ.
  const struct {
    const char* full;
    const char* single;
  } want[] = {
      {"\x83\x41", "\xB1"},      // ア ｱ
      {"\x83\x43", "\xB2"},      // イ ｲ
      {"\x83\x45", "\xB3"},      // ウ ｳ
      {"\x83\x47", "\xB4"},      // エ ｴ
      {"\x83\x49", "\xB5"},      // オ ｵ
      {"\x83\x4A", "\xB6"},      // カ ｶ
      {"\x83\x4C", "\xB7"},      // キ ｷ
      {"\x83\x4E", "\xB8"},      // ク ｸ
      {"\x83\x50", "\xB9"},      // ケ ｹ
      {"\x83\x52", "\xBA"},      // コ ｺ
      {"\x83\x54", "\xBB"},      // サ ｻ
      {"\x83\x56", "\xBC"},      // シ ｼ
      {"\x83\x58", "\xBD"},      // ス ｽ
      {"\x83\x5A", "\xBE"},      // セ ｾ
      {"\x83\x5C", "\xBF"},      // ソ ｿ
      {"\x83\x5E", "\xC0"},      // タ ﾀ
      {"\x83\x60", "\xC1"},      // チ ﾁ
      {"\x83\x63", "\xC2"},      // ツ ﾂ
      {"\x83\x65", "\xC3"},      // テ ﾃ
      {"\x83\x67", "\xC4"},      // ト ﾄ
      {"\x83\x69", "\xC5"},      // ナ ﾅ
      {"\x83\x6A", "\xC6"},      // ニ ﾆ
      {"\x83\x6B", "\xC7"},      // ヌ ﾇ
      {"\x83\x6C", "\xC8"},      // ネ ﾈ
      {"\x83\x6D", "\xC9"},      // ノ ﾉ
      {"\x83\x6E", "\xCA"},      // ハ ﾊ
      {"\x83\x71", "\xCB"},      // ヒ ﾋ
      {"\x83\x74", "\xCC"},      // フ ﾌ
      {"\x83\x77", "\xCD"},      // ヘ ﾍ
      {"\x83\x7A", "\xCE"},      // ホ ﾎ
      {"\x83\x7D", "\xCF"},      // マ ﾏ
      {"\x83\x7E", "\xD0"},      // ミ ﾐ
      {"\x83\x80", "\xD1"},      // ム ﾑ
      {"\x83\x81", "\xD2"},      // メ ﾒ
      {"\x83\x82", "\xD3"},      // モ ﾓ
      {"\x83\x84", "\xD4"},      // ヤ ﾔ
      {"\x83\x86", "\xD5"},      // ユ ﾕ
      {"\x83\x88", "\xD6"},      // ヨ ﾖ
      {"\x83\x89", "\xD7"},      // ラ ﾗ
      {"\x83\x8A", "\xD8"},      // リ ﾘ
      {"\x83\x8B", "\xD9"},      // ル ﾙ
      {"\x83\x8C", "\xDA"},      // レ ﾚ
      {"\x83\x8D", "\xDB"},      // ロ ﾛ
      {"\x83\x8F", "\xDC"},      // ワ ﾜ
      {"\x83\x92", "\xA6"},      // ヲ ｦ
      {"\x83\x93", "\xDD"},      // ン ﾝ
      {"\x83\x4B", "\xB6\xDE"},  // ガ ｶﾞ
      {"\x83\x4D", "\xB7\xDE"},  // ギ ｷﾞ
      {"\x83\x4F", "\xB8\xDE"},  // グ ｸﾞ
      {"\x83\x51", "\xB9\xDE"},  // ゲ ｹﾞ
      {"\x83\x53", "\xBA\xDE"},  // ゴ ｺﾞ
      {"\x83\x55", "\xBB\xDE"},  // ザ ｻﾞ
      {"\x83\x57", "\xBC\xDE"},  // ジ ｼﾞ
      {"\x83\x59", "\xBD\xDE"},  // ズ ｽﾞ
      {"\x83\x5B", "\xBE\xDE"},  // ゼ ｾﾞ
      {"\x83\x5D", "\xBF\xDE"},  // ゾ ｿﾞ
      {"\x83\x5F", "\xC0\xDE"},  // ダ ﾀﾞ
      {"\x83\x61", "\xC1\xDE"},  // ヂ ﾁﾞ
      {"\x83\x64", "\xC2\xDE"},  // ヅ ﾂﾞ
      {"\x83\x66", "\xC3\xDE"},  // デ ﾃﾞ
      {"\x83\x68", "\xC4\xDE"},  // ド ﾄﾞ
      {"\x83\x6F", "\xCA\xDE"},  // バ ﾊﾞ
      {"\x83\x72", "\xCB\xDE"},  // ビ ﾋﾞ
      {"\x83\x75", "\xCC\xDE"},  // ブ ﾌﾞ
      {"\x83\x78", "\xCD\xDE"},  // ベ ﾍﾞ
      {"\x83\x7B", "\xCE\xDE"},  // ボ ﾎﾞ
      {"\x83\x70", "\xCA\xDF"},  // パ ﾊﾟ
      {"\x83\x73", "\xCB\xDF"},  // ピ ﾋﾟ
      {"\x83\x76", "\xCC\xDF"},  // プ ﾌﾟ
      {"\x83\x79", "\xCD\xDF"},  // ペ ﾍﾟ
      {"\x83\x7C", "\xCE\xDF"},  // ポ ﾎﾟ
      {"\x83\x40", "\xA7"},      // ァ ｧ
      {"\x83\x42", "\xA8"},      // ィ ｨ
      {"\x83\x44", "\xA9"},      // ゥ ｩ
      {"\x83\x46", "\xAA"},      // ェ ｪ
      {"\x83\x48", "\xAB"},      // ォ ｫ
      {"\x81\x5B", "\xB0"},      // ー ｰ
      {"\x83\x62", "\xAF"},      // ッ ｯ
      {"\x83\x94", "\xB3\xDE"},  // ヴ ｳﾞ
      {"\x83\x83", "\xAC"},      // ャ ｬ
      {"\x83\x85", "\xAD"},      // ュ ｭ
      {"\x83\x87", "\xAE"},      // ョ ｮ
  };
  ASSERT_EQ(std::size(want), static_cast<size_t>(KatakanaCount));
  const KatakanaPair* t = KatakanaTable();
  for (int i = 0; i < KatakanaCount; ++i) {
    EXPECT_STREQ(t[i].fullWidth, want[i].full) << i;
    EXPECT_STREQ(t[i].singleByte, want[i].single) << i;
  }
}

TEST_F(KeyNormalisationTest, LeadBytesAreExactlyTheShiftJisRanges) {
  // A lead byte waits for its trail, here "a", and the pair is no known character.
  for (int lead : {0x80, 0x81, 0x9F, 0xE0, 0xFC, 0xFF})
    EXPECT_EQ(Keys({lead, 'a'}), (std::vector<int>{0, '|'})) << lead;
  // Any other code is a key at once, and "a" one after it.
  for (int single : {0x7F, 0xA0, 0xA1, 0xDF})
    EXPECT_EQ(Keys({single, 'a'}), (std::vector<int>{MapKanaKey(single), 'a'})) << single;
}

TEST_F(KeyNormalisationTest, TheEndsOfEachFullWidthRange) {
  const struct {
    int lead, trail, key;
  } cases[] = {
      {0x82, 0x4E, '|'}, {0x82, 0x4F, '0'}, {0x82, 0x58, '9'}, {0x82, 0x59, '|'}, {0x82, 0x5F, '|'},
      {0x82, 0x60, 'A'}, {0x82, 0x79, 'Z'}, {0x82, 0x7A, '|'}, {0x82, 0x80, '|'}, {0x82, 0x81, 'a'},
      {0x82, 0x9A, 'z'}, {0x82, 0x9B, '|'}, {0x82, 0x9F, '3'},  // ぁ, the first hiragana
      {0x82, 0xF1, 'Y'},                                        // ん, the last
      {0x82, 0xF2, '|'},  // past it: not turned into a katakana
      {0x81, 0x41, '|'},  // not the full-width space
  };
  for (const auto& c : cases)
    EXPECT_EQ(Keys({c.lead, c.trail}), (std::vector<int>{0, c.key})) << c.lead << " " << c.trail;
}

TEST_F(KeyNormalisationTest, AResetForgetsAPendingLeadByte) {
  EXPECT_EQ(Keys({0x82}), std::vector<int>{0});
  ResetKeyNormalisation();
  EXPECT_EQ(Keys({'a'}), std::vector<int>{'a'});
}
