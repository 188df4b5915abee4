/*
 * Pins down how layout coordinates become pixels, how Shift-JIS text is classified and folded, and
 * which glyphs are drawn from it. The pure functions are tested with tables of inputs and results,
 * the text output through the calls that a RecordingDc keeps. Both depend on globals for the
 * window size, the layout and bold text, so the fixture resets these before and after each test,
 * and a test sets the size before it converts or draws.
 */
#include "textscreen/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/shift_jis.h"
#include "support/recording_dc.h"

namespace {

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTextScreen(); }
  void TearDown() override { ResetTextScreen(); }
  static void Client(int w, int h) { ClientRect = {0, 0, w, h}; }
};

}  // namespace

TEST_F(TextScreenTest, ToPixelScalesEachAxisToTheClientLessAMargin) {
  // The rule is v * (client - 2) / width + 1, cut to a whole number, with 640 by 400 units in the
  // normal layout and 512 by 320 in the enlarged one. For 1920 by 1080 and v 320 this gives 959 +
  // 1 = 960 across and 862 + 1 = 863 down.
  const struct {
    int w, h, enlarged, v, x, y;
  } cases[] = {
      {642, 402, 0, 0, 1, 1},        {642, 402, 0, 639, 640, 640}, {642, 402, 0, 399, 400, 400},
      {1284, 804, 0, 100, 201, 201}, {642, 402, 1, 256, 321, 321}, {1920, 1080, 0, 320, 960, 863},
      {0, 0, 0, 300, 1, 1},          {1, 1, 0, 300, 1, 1},         {3840, 2160, 1, 511, 3831, 3447},
  };
  for (const auto& c : cases) {
    Client(c.w, c.h);
    EnlargedLayout = c.enlarged;
    EXPECT_EQ(ToPixelX(c.v), c.x) << c.w << "x" << c.h << " v=" << c.v;
    EXPECT_EQ(ToPixelY(c.v), c.y) << c.w << "x" << c.h << " v=" << c.v;
  }
}

TEST_F(TextScreenTest, FontUnits) {
  // cw and ch are half the size of a cell and ignore the scale, while u follows the smaller of the
  // two and the scale. At 1284 by 404, 1282 / 80 is 16 and 402 / 50 is 8, so u is 8; at 642 by 402
  // a scale of 1.8 gives 14.4, cut to 14.
  const struct {
    int w, h, enlarged;
    double scale;
    int u, cw, ch;
  } cases[] = {
      {642, 402, 0, 1.0, 8, 8, 8},      {642, 402, 0, 1.8, 14, 8, 8},
      {642, 402, 0, 3.0, 24, 8, 8},     {642, 402, 1, 1.0, 10, 10, 10},
      {1284, 404, 0, 1.0, 8, 16, 8},    {642, 802, 0, 1.0, 8, 8, 16},
      {1, 1, 0, 1.0, 1, 1, 1},          {0, 0, 0, 3.0, 1, 1, 1},
      {3840, 2160, 0, 1.0, 43, 47, 43},
  };
  for (const auto& c : cases) {
    Client(c.w, c.h);
    EnlargedLayout = c.enlarged;
    const FontUnitsResult r = FontUnits(c.scale);
    EXPECT_EQ(r.u, c.u) << c.w << "x" << c.h << " scale " << c.scale;
    EXPECT_EQ(r.cw, c.cw);
    EXPECT_EQ(r.ch, c.ch);
  }
}

TEST_F(TextScreenTest, ClassifyText) {
  // Text without a double-byte character is class 0, and a double-byte character outside the named
  // ranges gives 7. The rows from 0x8259 on stand on both sides of the range limits: 0x8259 is
  // still a digit with class 3, and 0x825A is already 7.
  const struct {
    const char* text;
    int cls;
  } cases[] = {
      {"Press Enter", 0},
      {"", 0},
      {"\x81\x9C", 2},          // ●
      {"\x82\x4F", 3},          // ０
      {"\x82\x60\x82\x4F", 4},  // Ａ０
      {"ab\x82\xA0", 5},        // あ
      {"\x83\x41 x", 6},        // ア
      {"\x8C\x6F", 7},          // a kanji
      {"\x82\x9B", 7},          // between the letters and the hiragana
      {"\x83\x97", 7},          // past the katakana
      {"\xB1\xB2", 0},          // half-width katakana are single bytes
      {"\x81\x82\xA0", 2},      // 0x82 is the trail byte here
      {"\x83", 7},              // a lead byte before the end still counts
      {"\x82\x59", 3},          // the ends of each range
      {"\x82\x5A", 7},
      {"\x82\x9A", 4},
      {"\x82\x9F", 5},
      {"\x82\xF1", 5},
      {"\x82\xF2", 7},
      {"\x83\x40", 6},
      {"\x83\x96", 6},
      {"\x80\x40", 7},  // the ends of the lead-byte ranges
      {"\x9F\x40", 7},
      {"\xE0\x40", 7},
      {"\xA0\xDF", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyText(c.text), c.cls) << c.text;
}

TEST_F(TextScreenTest, ClassifyTextScansAtMost2048Bytes) {
  // The two bytes after the limit would make the class 5 if they were read.
  std::string s(2048, 'a');
  s += "\x82\xA0";
  EXPECT_EQ(ClassifyText(s.c_str()), 0);
}

TEST_F(TextScreenTest, FoldToAscii) {
  // Digits and letters keep their distance from the start of their range: 0x8258 is 9 after 0x824F
  // and gives '9'. Codes with no counterpart become a space, among them 0x8259, the one just after
  // the digits.
  const struct {
    unsigned code;
    char folded;
  } cases[] = {
      {0x8140, ' '},  {0x8143, ','}, {0x8144, '.'}, {0x8147, ';'}, {0x815E, '/'},
      {0x815F, '\\'}, {0x8181, '='}, {0x8183, '<'}, {0x8184, '>'}, {0x819C, '*'},
      {0x824F, '0'},  {0x8258, '9'}, {0x8260, 'A'}, {0x8279, 'Z'}, {0x8281, 'a'},
      {0x829A, 'z'},  {0x815B, ' '}, {0x8146, ' '}, {0x8259, ' '}, {0x82A0, ' '},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FoldToAscii(c.code), c.folded) << std::hex << c.code;
}

TEST_F(TextScreenTest, MakeFontSpec) {
  const FontSpec latin = MakeFontSpec(16, 8, LatinMode);
  EXPECT_EQ(latin.height, 16);
  EXPECT_EQ(latin.width, 8);
  EXPECT_EQ(latin.weight, 0);
  EXPECT_EQ(latin.charSet, 0);
  EXPECT_EQ(latin.outPrecision, 2);
  EXPECT_EQ(latin.quality, 2);
  EXPECT_EQ(latin.pitchAndFamily, 1);
  EXPECT_EQ(latin.faceName, "Lucida Console");
  // The global is read when a spec is made, so the Latin one above keeps weight 0. The fixture's
  // reset clears it afterwards.
  BoldText = 1;
  const FontSpec japanese = MakeFontSpec(20, 10, JapaneseMode);
  EXPECT_EQ(japanese.weight, 700);
  EXPECT_EQ(japanese.charSet, 1);
  EXPECT_EQ(japanese.faceName, "MS UI Gothic");
}

class TextOutTest : public TextScreenTest {
 protected:
  void SetUp() override {
    // Must come before Client, because the reset would set the window size back to zero.
    TextScreenTest::SetUp();
    Client(642, 402);
  }
  RecordingDc dc;
};

TEST_F(TextOutTest, AsciiTakesOneColumnPerByteInTheLatinFace) {
  // The row comes before the column, so y 16 lands on pixel 17 and x 8 on pixel 9. The next letter
  // is 8 units further on.
  PutText(dc, 16, 8, "AB");
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].ch, U'A');
  EXPECT_EQ(t[0].x1, 9);
  EXPECT_EQ(t[0].y1, 17);
  EXPECT_EQ(t[1].x1, 17);
  EXPECT_EQ(t[0].font.faceName, LatinFaceName);
  EXPECT_EQ(t[0].font.height, 16);
  EXPECT_EQ(t[0].font.width, 8);
}

TEST_F(TextOutTest, OneKanaPutsTheWholeTextInTheJapaneseFace) {
  // The face is chosen once for the whole text, so the plain A before the kana changes face too.
  PutText(dc, 0, 0, CP932("Aア"));
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].ch, U'A');
  EXPECT_EQ(t[1].ch, U'ア');
  for (const auto& c : t)
    EXPECT_EQ(c.font.faceName, JapaneseFaceName);
  // The double-byte glyph (2u wide) is centred on the boundary of its two columns.
  EXPECT_EQ(t[1].x1, ToPixelX(8) + 8 - 8);
}

TEST_F(TextOutTest, LatinFoldsFullWidthLettersIntoTheWideFont) {
  SetColors(dc, 0x123456, 0xFFFFFF);
  PutText(dc, 32, 16, CP932("Ｈi"));
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].ch, U'H');
  // With a unit of 8, 1.6 units are 12.8, cut to 12, and 0.8 units are 6.4, cut to 6.
  EXPECT_EQ(t[0].font.width, 12);  // 1.6u
  EXPECT_EQ(t[0].font.height, 16);
  EXPECT_EQ(t[0].font.faceName, LatinFaceName);
  EXPECT_EQ(t[0].x1, ToPixelX(16) + 8 - 6);  // centred: X + cw - 0.8u
  EXPECT_EQ(t[1].ch, U'i');
  // The full-width letter takes two columns of 8 units, so the next one starts at 16 + 16 = 32.
  EXPECT_EQ(t[1].x1, ToPixelX(32));
  EXPECT_EQ(t[1].font.width, 8);
  EXPECT_EQ(t[0].textColor, 0x123456u);
}

TEST_F(TextOutTest, ProlongedSoundMarkIsBlankInLatin) {
  // The mark is drawn as a space, and so still leaves a text call, unlike a byte that has no
  // glyph.
  PutText(dc, 0, 0, "\x81\x5B");
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].ch, U' ');
}

TEST_F(TextOutTest, BlackCircleIsAPurpleDiscInLatinAndAGlyphInJapanese) {
  // The green set here does not reach the disc, whose colour is fixed.
  SetColors(dc, 0x00FF00, 0xFFFFFF);
  PutText(dc, 16, 80, CP932("x●"));
  const auto e = dc.Of(DrawCall::Ellipse);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].color, 0x802080u);
  EXPECT_EQ(e[0].pen, 0x802080u);
  // DrawBullet over the cell at x 80 + 8 less a unit on each side.
  EXPECT_EQ(e[0].rect.left, ToPixelX(89));
  EXPECT_EQ(e[0].rect.top, ToPixelY(17));
  EXPECT_EQ(e[0].rect.right, ToPixelX(103) - 1);
  EXPECT_EQ(e[0].rect.bottom, ToPixelY(31) - 1);

  RecordingDc jp;
  // The kana puts the text in Japanese mode, where the circle is an ordinary glyph.
  PutText(jp, 16, 80, CP932("あ●"));
  EXPECT_TRUE(jp.Of(DrawCall::Ellipse).empty());
  EXPECT_EQ(jp.Text(), "あ●");
}

TEST_F(TextOutTest, BlankModeBlanksOnlyDoubleByteCharacters) {
  // The five Latin letters are drawn unchanged; hiding those is left to the colours in force.
  BlankText(dc, 0, 0, CP932("Pressあ"));
  EXPECT_EQ(dc.Text(), "Press　");  // Japanese mode: the ideographic space itself
  RecordingDc latin;
  BlankText(latin, 0, 0, CP932("Ｐress"));
  EXPECT_EQ(latin.Text(), " ress");
}

TEST_F(TextOutTest, LongTextsAreCutAfter255Bytes) {
  // One byte is one glyph here, so the number of calls shows where the text was cut.
  const std::string s(300, 'x');
  PutText(dc, 0, 0, s.c_str());
  EXPECT_EQ(dc.Of(DrawCall::Text).size(), 255u);
}

TEST_F(TextOutTest, ALeadByteBeforeTheEndEndsTheText) {
  // 0x82 needs a second byte to make a character, so drawing stops at it and the two letters
  // before it stay.
  PutText(dc, 0, 0, "ab\x82");
  EXPECT_EQ(dc.Text(), "ab");
}

TEST_F(TextOutTest, ScaleWidensTheAdvanceAndCentresOnTheSameRow) {
  PutTextScaled(dc, 32, 100, "AB", 3.0);
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 2u);
  const FontUnitsResult fu = FontUnits(3.0);
  EXPECT_EQ(fu.u, 24);
  EXPECT_EQ(t[0].font.height, 48);
  // The advance is 8 units times 3, so the second letter is placed from 100 + 24 = 124.
  EXPECT_EQ(t[1].x1, ToPixelX(124) + fu.cw - fu.u);
  // With ch 8 and u 24 the top moves up to 33 + 8 - 24 = 17. A glyph 48 high then has its middle
  // at 41, as one of height 16 that starts at 33 has.
  EXPECT_EQ(t[0].y1, ToPixelY(32) + fu.ch - fu.u);  // the middle of the row stays
}

TEST_F(TextOutTest, BeforeTheFirstRepaintEverythingMapsToPixelOne) {
  // An empty rectangle is scaled as one pixel: 300 * 1 / 640 is 0, and the added 1 makes it pixel
  // 1.
  ClientRect = {};
  PutText(dc, 200, 300, "A");
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].x1, 1);  // ToPixelX 1, cw 1, u 1
  EXPECT_EQ(t[0].y1, 1);
}

TEST_F(TextOutTest, DiscsAreConvertedCornerByCorner) {
  // The corners are given as top, left, bottom, right. Right and bottom end one pixel before their
  // converted values: 40 lands on 41 and gives 40, and 30 lands on 31 and gives 30.
  FillDisc(dc, 10, 20, 30, 40, 0x1, 0x2);
  const auto e = dc.Of(DrawCall::Ellipse);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].rect.left, 21);
  EXPECT_EQ(e[0].rect.top, 11);
  EXPECT_EQ(e[0].rect.right, 40);
  EXPECT_EQ(e[0].rect.bottom, 30);
  EXPECT_EQ(e[0].penWidth, 1);
  EXPECT_EQ(e[0].color, 0x1u);
  EXPECT_EQ(e[0].pen, 0x2u);
}

TEST_F(TextScreenTest, ResetForgetsTheWindowAndTheBoldText) {
  ClientRect = {0, 0, 642, 402};
  EnlargedLayout = 1;
  BoldText = 1;
  // Set to 0 because the reset brings this one back to 1, while the others return to 0.
  UseEnglish = 0;
  ResetTextScreen();
  EXPECT_EQ(ClientRect.right, 0);
  EXPECT_EQ(ClientRect.bottom, 0);
  EXPECT_EQ(EnlargedLayout, 0);
  EXPECT_EQ(BoldText, 0);
  EXPECT_EQ(UseEnglish, 1);
}

TEST_F(TextScreenTest, TinyAndOddWindowsScaleByTheRule) {
  // v x max(client - 2, 1) / 640 (or 400) + 1; font units at least 1.
  ClientRect = {};
  // With a span of one pixel, 320 / 640 is cut to 0, and a coordinate gets past pixel 1 only at
  // the full 640.
  EXPECT_EQ(ToPixelX(320), 1);
  EXPECT_EQ(ToPixelX(640), 2);
  EXPECT_EQ(ToPixelY(400), 2);
  ClientRect = {0, 0, 10, 10};
  // 8 / 80 and 8 / 50 are both cut to 0, and the units are then raised to 1.
  EXPECT_EQ(FontUnits(1.0).u, 1);
  EXPECT_EQ(FontUnits(1.0).cw, 1);
  // Just under a whole unit: 399 / 50 is 7.
  ClientRect = {0, 0, 2000, 401};
  // The width would allow 1998 / 80 = 24, but the unit follows the smaller side.
  EXPECT_EQ(FontUnits(1.0).u, 7);
  EXPECT_EQ(FontUnits(1.0).ch, 7);
  EnlargedLayout = 1;
  ClientRect = {0, 0, 1221, 2002};  // 1219 / 60 is 20, and would be 19 a unit further
  EXPECT_EQ(FontUnits(1.0).u, 20);
  EXPECT_EQ(FontUnits(1.0).cw, 20);
  EnlargedLayout = 0;
  // Either side alone too small still gives a unit of 1.
  ClientRect = {0, 0, 2000, 10};
  // Here the height gives 8 / 50, cut to 0 and raised to 1, and it wins over the 24 that the width
  // allows.
  EXPECT_EQ(FontUnits(1.0).u, 1);
  ClientRect = {0, 0, 10, 2000};
  EXPECT_EQ(FontUnits(1.0).u, 1);
}
