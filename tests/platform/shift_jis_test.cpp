/*
 * Checks the conversions between UTF-8, code page 932 bytes and Unicode against literal values.
 * Text goes one way, through Utf8ToCp932 and CP932; bytes go the other way, singly or as a lead
 * and trail pair. What cannot be converted is dropped from the byte string, but gives 0 as a
 * Unicode value.
 */
#include "platform/shift_jis.h"

#include <gtest/gtest.h>

TEST(ShiftJis, Utf8ToCodePageBytes) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"あ", "\x82\xA0"},
      {"●", "\x81\x9C"},
      {"ア", "\x83\x41"},
      {"ｱ", "\xB1"},
      {"ｶﾞ", "\xB6\xDE"},
      {"　", "\x81\x40"},
      {"Ａａ", "\x82\x60\x82\x81"},
      {"abc", "abc"},
      {"経過時間", "\x8C\x6F\x89\xDF\x8E\x9E\x8A\xD4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.bytes) << c.utf8;
}

TEST(ShiftJis, CharactersWithoutACodeAreLeftOut) {
  EXPECT_EQ(Utf8ToCp932("a\U0001F600b"), "ab");
  // Split in two because a hex escape takes in every hex digit after it, so the b would become
  // part of the escape.
  EXPECT_EQ(Utf8ToCp932("a\xFF"
                        "b"),
            "ab");  // not UTF-8 at all
}

TEST(ShiftJis, PairsToUnicode) {
  EXPECT_EQ(Cp932PairToUnicode(0x82, 0xA0), U'あ');
  EXPECT_EQ(Cp932PairToUnicode(0x81, 0x40), U'　');
  EXPECT_EQ(Cp932PairToUnicode(0x81, 0x9C), U'●');
  EXPECT_EQ(Cp932PairToUnicode(0x83, 0x94), U'ヴ');
  EXPECT_EQ(Cp932PairToUnicode(0x82, 0x20), 0u) << "a trail byte out of range";
  EXPECT_EQ(Cp932PairToUnicode(0x82, 0x00), 0u);
}

TEST(ShiftJis, SingleBytesToUnicode) {
  EXPECT_EQ(Cp932ByteToUnicode('A'), U'A');
  EXPECT_EQ(Cp932ByteToUnicode(0xB1), U'ｱ');
  EXPECT_EQ(Cp932ByteToUnicode(0xDF), U'ﾟ');
  EXPECT_EQ(Cp932ByteToUnicode(0x80), 0u);
  EXPECT_EQ(Cp932ByteToUnicode(0xA0), 0u);
}

TEST(ShiftJis, LiteralsAreConvertedOnceAndKeptAlive) {
  const char* a = nullptr;
  // Both passes run the same call, so equal pointers show that the second reuses the first
  // conversion.
  for (int i = 0; i < 2; ++i) {
    const char* p = CP932("あい");
    if (a) {
      EXPECT_EQ(a, p);
    }
    a = p;
  }
  EXPECT_STREQ(a, "\x82\xA0\x82\xA2");
}

TEST(ShiftJis, TheEndsOfTheHalfWidthKatakana) {
  EXPECT_EQ(Cp932ByteToUnicode(0xA0), 0u);
  EXPECT_EQ(Cp932ByteToUnicode(0xA1), 0xFF61u);  // ｡
  EXPECT_EQ(Cp932ByteToUnicode(0xDF), 0xFF9Fu);  // ﾟ
  EXPECT_EQ(Cp932ByteToUnicode(0xE0), 0u);
  EXPECT_EQ(Cp932ByteToUnicode(0x7F), 0x7Fu);
  EXPECT_EQ(Cp932PairToUnicode(0x81, 0x00), 0u) << "a pair cut off by the end of a text";
  EXPECT_EQ(Cp932PairToUnicode(0x81, 0x40), 0x3000u);
  // 0x7F lies between valid trail bytes but is never one itself.
  EXPECT_EQ(Cp932PairToUnicode(0x81, 0x7F), 0u) << "no such character";
}
