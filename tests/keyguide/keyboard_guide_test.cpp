/*
 * Checks the drawn keyboard and hands in two ways: a RecordingDc keeps the drawing calls, so that
 * exact rectangles, colours and text can be compared, and a RasterDc paints into a Bitmap, so that
 * single pixels can be read back. Places are given in logical coordinates with y before x, and
 * most expected values go through the same ToPixelX and ToPixelY as the drawing. The window size
 * is shared state in ClientRect: the fixture sets it before a test runs, and a test that wants
 * another size must change it before it draws.
 */
#include "keyguide/keyboard_guide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/png_writer.h"
#include "support/raster_fixture.h"
#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

namespace {

// At 642 by 402 a logical coordinate lands one pixel further on: the cap of A starts at logical
// row 192, column 60, and its frame at pixel row 193, column 61. Tests with literal pixel numbers
// depend on this size.
class KeyguideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ClientRect = {0, 0, 642, 402};
    BuildKeyPositions();
  }
  void TearDown() override { ResetTextScreen(); }
};

}  // namespace

// Rows and columns count from 1, so (0, 0) means the key has no place on the keyboard. Small
// letters share the place of their capitals, and '0' comes after '9', in column 10. The codes 0
// and 200 show that values outside the printable characters are answered too.
TEST_F(KeyguideTest, KeyPositions) {
  const struct {
    int key, row, column;
  } cases[] = {
      {'A', 3, 1}, {'a', 3, 1},  {'L', 3, 9}, {'Q', 2, 1}, {'P', 2, 10}, {'Z', 4, 1}, {'m', 4, 7},
      {'1', 1, 1}, {'0', 1, 10}, {'5', 1, 5}, {';', 0, 0}, {',', 0, 0},  {'.', 0, 0}, {' ', 0, 0},
      {13, 0, 0},  {0, 0, 0},    {200, 0, 0}, {'9', 1, 9}, {'z', 4, 1},  {'Z', 4, 1}, {'y', 2, 6},
  };
  for (const auto& c : cases) {
    const KeyPos p = KeyPosition(c.key);
    EXPECT_EQ(p.row, c.row) << c.key;
    EXPECT_EQ(p.column, c.column) << c.key;
  }
}

// A row is 64 high and shifted 16 to the right of the one above: y0 = 64 x row and x0 = 48 x
// (column - 1) + 16 x (row - 1) + 32. Row 3, column 10 gives 432 + 32 + 32 = 496.
TEST_F(KeyguideTest, GeometryAndFingers) {
  EXPECT_EQ(KeyOrigin(1, 1).y0, 64);
  EXPECT_EQ(KeyOrigin(1, 10).x0, 464);
  EXPECT_EQ(KeyOrigin(2, 1).x0, 48);
  EXPECT_EQ(KeyOrigin(3, 10).x0, 496);
  EXPECT_EQ(KeyOrigin(4, 9).x0, 464);
  EXPECT_EQ(KeyOrigin(4, 1).y0, 256);
  const struct {
    int key, finger;
  } fingers[] = {{'G', 4}, {'T', 4}, {'B', 4}, {'5', 4}, {'H', 7}, {'Y', 7}, {'N', 7},
                 {'6', 7}, {'A', 1}, {'S', 2}, {'D', 3}, {'K', 8}, {'L', 9}, {'P', 10}};
  // Fingers count from 1 at the left. Columns 5 and 6 are reached by the neighbouring index
  // fingers, 4 and 7, so 5 and 6, the thumbs, are not the answer for a column tested here.
  for (const auto& f : fingers) {
    EXPECT_EQ(FingerForColumn(KeyPosition(f.key).column), f.finger) << static_cast<char>(f.key);
  }
  for (int c = 11; c <= 13; ++c)
    EXPECT_EQ(FingerForColumn(c), 10);
  // Column 10 of row 3 is a home key although KeyPosition gives ';' no place: the cap is drawn,
  // but no key code leads to it.
  for (int c = 1; c <= 10; ++c)
    EXPECT_EQ(IsHomeKey(3, c), c != 5 && c != 6) << c;
  EXPECT_FALSE(IsHomeKey(2, 1));
}

// A is row 3, column 1, so its cap covers logical rows 192 to 240 and columns 60 to 100. Right and
// bottom edges are exclusive and pulled in by one pixel, which makes 99 and 239 the last frame
// pixels. Pixels 60 and 100 must still hold the bitmap's starting value.
TEST_F(KeyguideTest, TheACapOnASmallWindow) {
  Bitmap b(642, 402);
  RasterDc dc = b.Dc(&PinnedGlyphs());
  DrawKeyboard(dc, CapsWithLabels);
  // Frame: x 61 and 99, y 193 and 239; inside magenta.
  for (int y = 193; y <= 239; ++y) {
    EXPECT_EQ(b.At(61, y), 0u) << y;
    EXPECT_EQ(b.At(99, y), 0u) << y;
  }
  for (int x = 61; x <= 99; ++x) {
    EXPECT_EQ(b.At(x, 193), 0u) << x;
    EXPECT_EQ(b.At(x, 239), 0u) << x;
  }
  EXPECT_EQ(b.At(62, 194), Px(ColorMagenta));
  EXPECT_EQ(b.At(98, 238), Px(ColorMagenta));
  EXPECT_EQ(b.At(60, 215), 0x123456u) << "nothing outside the cap";
  EXPECT_EQ(b.At(100, 215), 0x123456u);
  EXPECT_EQ(b.At(78, 165), Px(ColorGrey)) << "Q above is grey";
}

TEST_F(KeyguideTest, KeysWithoutAPlaceDrawNothing) {
  for (int key : {int{';'}, int{' '}, 13, int{','}, 0}) {
    RecordingDc dc;
    ShowKey(dc, key, LookHighlighted);
    MarkFinger(dc, key, false);
    EXPECT_TRUE(dc.calls.empty()) << key;
  }
}

// The label area lies inside the cap, from (y0 + 9, x0 + 1) to (y0 + 39, x0 + 31); for A, y0 is
// 192 and x0 is 64. A look without a label must record no text at all, so its text colour is not
// compared.
TEST_F(KeyguideTest, LooksOfALabelArea) {
  const struct {
    KeyLook look;
    Colorref fill, text;
    bool label;
  } cases[] = {
      {LookHighlighted, ColorBlack, ColorMagenta, true},
      {LookNormal, ColorMagenta, ColorBlack, true},
      {LookUnlabelled, ColorMagenta, 0, false},
      {LookWrong, ColorRed, ColorBlack, true},
  };
  for (const auto& c : cases) {
    RecordingDc dc;
    ShowKey(dc, 'A', c.look);
    const auto fills = dc.Of(DrawCall::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, c.fill);
    // The label area of A: (201, 65) to (231, 95).
    EXPECT_EQ(fills[0].rect.left, ToPixelX(65));
    EXPECT_EQ(fills[0].rect.top, ToPixelY(201));
    EXPECT_EQ(fills[0].rect.right, ToPixelX(95) - 1);
    EXPECT_EQ(fills[0].rect.bottom, ToPixelY(231) - 1);
    const auto texts = dc.Of(DrawCall::Text);
    EXPECT_EQ(texts.size(), c.label ? 1u : 0u);
    if (c.label) {
      EXPECT_EQ(texts[0].ch, U'A');
      EXPECT_EQ(texts[0].textColor, c.text);
      EXPECT_EQ(texts[0].bkColor, c.fill);
      EXPECT_EQ(texts[0].font.height, 2 * FontUnits(1.8).u);
    }
    // ShowKey has to put the colours back to black on white, or text drawn next on the same
    // context would take the key's colours.
    EXPECT_EQ(dc.TextColor(), ColorBlack);
    EXPECT_EQ(dc.BkColor(), ColorWhite);
  }
}

TEST_F(KeyguideTest, ASmallLetterLightsItsCapitalsKey) {
  RecordingDc small, capital;
  ShowKey(small, 'a', LookHighlighted);
  ShowKey(capital, 'A', LookHighlighted);
  ASSERT_EQ(small.Of(DrawCall::Fill).size(), 1u);
  EXPECT_EQ(small.Of(DrawCall::Fill)[0].rect.left, capital.Of(DrawCall::Fill)[0].rect.left);
  EXPECT_EQ(small.Of(DrawCall::Fill)[0].rect.top, capital.Of(DrawCall::Fill)[0].rect.top);
}

TEST_F(KeyguideTest, BlankedLabelsKeepFramesAndCapColours) {
  RecordingDc dc;
  DrawKeyboard(dc, LabelsBlanked);
  EXPECT_TRUE(dc.Of(DrawCall::Text).empty());
  const auto fills = dc.Of(DrawCall::Fill);
  // Row 4 has nine keys, which makes 39 in all. A drawn frame would add fills and break the count.
  EXPECT_EQ(fills.size(), 10u + 10u + 10u + 9u) << "one label area per key, no frames";
  for (const auto& f : fills)
    EXPECT_TRUE(f.color == ColorMagenta || f.color == ColorGrey);
}

TEST_F(KeyguideTest, MarkedFingerIsTheOneForTheKey) {
  const struct { int key, finger; } cases[] = {{'G', 4}, {'H', 7}, {'5', 4}, {'6', 7}};
  for (const auto& c : cases) {
    RecordingDc dc;
    MarkFinger(dc, c.key, false);
    // The table is indexed from 0 while fingers count from 1. The marked disc is the fingertip, 4
    // in from the finger's left side and 3 above its y, not the larger disc of the finger itself.
    const Finger& f = FingerTable[c.finger - 1];
    const auto discs = dc.Of(DrawCall::Ellipse);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0].color, ColorBlack);
    EXPECT_EQ(discs[0].rect.left, ToPixelX(f.x + 4));
    EXPECT_EQ(discs[0].rect.top, ToPixelY(f.y - 3));
    RecordingDc rest;
    MarkFinger(rest, c.key, true);
    // With true as the last argument the mark is taken off again: the tip gets back the light
    // yellow that DrawHands gives it.
    EXPECT_EQ(rest.Of(DrawCall::Ellipse)[0].color, ColorLightYellow);
  }
}

TEST_F(KeyguideTest, HandsReachTheBottomOfTheWindow) {
  Bitmap b(642, 402);
  RasterDc dc = b.Dc();
  DrawHands(dc, true);
  const Finger& f = FingerTable[0];
  const int midX = ToPixelX(f.x + f.width / 2);
  EXPECT_EQ(b.At(midX, 401), Px(ColorAmber)) << "down to the last row of pixels";
  EXPECT_EQ(b.At(midX, ToPixelY(f.y + 10)), Px(ColorLightYellow)) << "the tip";
  RasterDc off = b.Dc();
  // Drawn into the same bitmap, so the white has to cover the amber left by the first drawing.
  DrawHands(off, false);
  EXPECT_EQ(b.At(midX, 401), Px(ColorWhite));
}

TEST_F(KeyguideTest, NextKeyIsLargeAndBlue) {
  RecordingDc dc;
  // 13 has no place on the keyboard, yet as the next key it is shown by a name of two letters.
  ShowNextKey(dc, 13);
  EXPECT_EQ(dc.Text(), "CR");
  const auto t = dc.Of(DrawCall::Text);
  EXPECT_EQ(t[0].textColor, ColorBlue);
  EXPECT_EQ(t[0].font.height, 2 * FontUnits(3.0).u);
  EXPECT_EQ(dc.TextColor(), ColorBlack);
}

// The order matters: the next key's glyph reaches down over the top row, so the keyboard is drawn
// after it, and highlights and the finger mark come last because DrawKeyboard and DrawHands would
// paint over them.
TEST_F(KeyguideTest, ScreenshotOfTheGuide) {
  Bitmap b(642, 402);
  RasterDc dc = b.Dc(&PinnedGlyphs());
  SetColors(dc, ColorWhite, ColorWhite);
  dc.FillRect({0, 0, 642, 402}, ColorWhite);
  ShowNextKey(dc, 'F');
  DrawKeyboard(dc, CapsWithLabels);
  DrawHands(dc, true);
  ShowKey(dc, 'F', LookHighlighted);
  MarkFinger(dc, 'F', false);
  ShowKey(dc, 'D', LookWrong);
  ASSERT_TRUE(WritePng("keyboard_guide.png", b.pixels.data(), b.width, b.height, b.width));
  // F's label area is black, D's red, and the left index finger's tip is black.
  EXPECT_EQ(b.At(ToPixelX(212), ToPixelY(201)), 0u);
  EXPECT_EQ(b.At(ToPixelX(165), ToPixelY(201)), Px(ColorRed));
  // F is in column 4 and so belongs to finger 4, whose tip spans x 204 to 228 and ends at y 346;
  // the point (335, 216) lies inside it.
  EXPECT_EQ(b.At(ToPixelX(216), ToPixelY(335)), 0u);
}

TEST_F(KeyguideTest, TheNextKeyDrawnAloneLeavesTheCapsAsAFullDrawingHasThem) {
  for (const auto& [w, h] : {std::pair{642, 402}, std::pair{1284, 804}, std::pair{1000, 700}}) {
    // ToPixelX and ToPixelY are given no window, so ClientRect must match the bitmap before
    // anything is drawn. The third size stretches width and height differently, which brings out
    // rounding that the doubled size would hide.
    ClientRect = {0, 0, w, h};
    for (KeyboardStyle style : {CapsWithLabels, CapsWithoutLabels}) {
      // A full drawing: the next key first, the keyboard over it.
      Bitmap full(w, h);
      RasterDc fullDc = full.Dc(&PinnedGlyphs());
      ShowNextKey(fullDc, 'S');
      DrawKeyboard(fullDc, style);
      // A key later: the keyboard is there and only the next key changes.
      Bitmap later(w, h);
      RasterDc laterDc = later.Dc(&PinnedGlyphs());
      ShowNextKey(laterDc, 'A');
      DrawKeyboard(laterDc, style);
      ShowNextKey(laterDc, 'S');
      RedrawCapsUnderNextKey(laterDc, style);
      int differ = 0;
      // Only the four rows of caps are compared, from the top of row 1 at 64 to the bottom of row
      // 4 at 256 + 48 = 304.
      for (int y = ToPixelY(64); y < ToPixelY(64 * 4 + 48); ++y) {
        for (int x = 0; x < w; ++x)
          differ += full.At(x, y) != later.At(x, y);
      }
      EXPECT_EQ(differ, 0) << w << "x" << h << " style " << style;
    }
  }
}

// The entries are y, x and width. The hands mirror each other about x = 300: finger 1 starts at 86
// and finger 10 ends at 488 + 26 = 514, which add up to 600, as do the other pairs.
TEST_F(KeyguideTest, EveryFingerWhereTheHandsPutIt) {
  const Finger expected[10] = {{344, 86, 26},  {322, 120, 32}, {317, 160, 32}, {322, 200, 32},
                               {352, 244, 40}, {352, 316, 40}, {322, 368, 32}, {317, 408, 32},
                               {322, 448, 32}, {344, 488, 26}};
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(FingerTable[f].y, expected[f].y) << "finger " << f + 1;
    EXPECT_EQ(FingerTable[f].x, expected[f].x) << "finger " << f + 1;
    EXPECT_EQ(FingerTable[f].width, expected[f].width) << "finger " << f + 1;
  }
  // Each finger is drawn from its table entry: its rounded top and its body.
  for (int f = 1; f <= 10; ++f) {
    RecordingDc dc;
    DrawFinger(dc, f, true);
    const Finger& e = expected[f - 1];
    const auto discs = dc.Of(DrawCall::Ellipse);
    ASSERT_FALSE(discs.empty()) << f;
    EXPECT_EQ(discs[0].rect.left, ToPixelX(e.x)) << f;
    EXPECT_EQ(discs[0].rect.top, ToPixelY(e.y - 8)) << f;
    EXPECT_EQ(discs[0].color, ColorAmber) << f;
  }
}

namespace {

// A logical rectangle as the drawing helpers turn it into pixels.
PixelRect Logical(int y1, int x1, int y2, int x2) {
  // Takes y before x, but fills PixelRect in the order left, top, right, bottom. The far edges
  // lose one pixel, as in the label area test.
  return {ToPixelX(x1), ToPixelY(y1), ToPixelX(x2) - 1, ToPixelY(y2) - 1};
}

bool Same(const PixelRect& a, const PixelRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(KeyguideTest, TheHintsAndAdviceAsGiven) {
  const struct {
    const TextItem* list;
    int y, x;
    const char* text;
  } cases[] = {
      {KeyguideHideHint, 16, 1, "Press Space key to hide Keyguide"},
      {KeyguideShowHint, 16, 1, "Press Space key to show Keyguide"},
      {AdviceHideKeyguide, 320, 80, "Please press Space key to hide Keyguide and try again"},
      {AdviceShowKeyguide, 320, 80, "Please press Space key to show Keyguide and try again"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.list[0].y, c.y) << c.text;
    EXPECT_EQ(c.list[0].x, c.x) << c.text;
    EXPECT_STREQ(c.list[0].text, c.text);
    // A null text ends the list, so a second line added to a hint would show here.
    EXPECT_EQ(c.list[1].text, nullptr) << "one line each";
  }
}

// The finger's disc is centred on y 322 and the box starts there, so only the disc's upper half
// shows, as the rounded top. The tip repeats this shape 4 further in on both sides, centred on
// 326, and must be drawn second or the amber would cover it.
TEST_F(KeyguideTest, FingersAndTheirTipsHaveTheirShapes) {
  // Finger 2 of the table: tip at y 322, x 120, 32 wide.
  RecordingDc dc;
  DrawFinger(dc, 2, true);
  const auto discs = dc.Of(DrawCall::Ellipse);
  const auto boxes = dc.Of(DrawCall::Fill);
  ASSERT_EQ(discs.size(), 2u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(Same(discs[0].rect, Logical(322 - 8, 120, 322 + 8, 152)));
  EXPECT_EQ(discs[0].color, ColorAmber);
  EXPECT_TRUE(Same(boxes[0].rect, Logical(322, 120, 416, 152)));
  EXPECT_EQ(boxes[0].color, ColorAmber);
  EXPECT_TRUE(Same(discs[1].rect, Logical(322 - 3, 124, 322 + 11, 148))) << "the tip";
  EXPECT_EQ(discs[1].color, ColorLightYellow);
  EXPECT_TRUE(Same(boxes[1].rect, Logical(322 + 4, 124, 322 + 24, 148)));
  EXPECT_EQ(boxes[1].color, ColorLightYellow);

  RecordingDc off;
  DrawFinger(off, 2, false);
  ASSERT_EQ(off.Of(DrawCall::Ellipse).size(), 1u) << "no tip on a finger at rest";
  EXPECT_EQ(off.Of(DrawCall::Ellipse)[0].color, ColorWhite);
}

TEST_F(KeyguideTest, TheNextKeyStandsAtItsPlaceAndIsNeverBold) {
  RecordingDc dc;
  BoldText = 1;  // left so by a screen before
  ShowNextKey(dc, 'F');
  const auto t = dc.Of(DrawCall::Text);
  ASSERT_EQ(t.size(), 1u);
  const FontUnitsResult fu = FontUnits(3.0);
  EXPECT_EQ(t[0].ch, U'F');
  EXPECT_EQ(t[0].x1, ToPixelX(273) + fu.cw - static_cast<int>(0.8 * fu.u));
  EXPECT_EQ(t[0].y1, ToPixelY(33) + fu.ch - fu.u);
  EXPECT_EQ(t[0].font.weight, MakeFontSpec(2, 1, LatinMode).weight) << "the normal weight";
  // ShowNextKey clears the global itself and leaves it cleared, so text drawn after it is not bold
  // either.
  EXPECT_EQ(BoldText, 0);
}

TEST_F(KeyguideTest, OnlyTheCapsUnderTheNextKeyAreDrawnAgain) {
  // The glyph's box, x 273 to 321, reaches over the caps of 6 and 7 in the top row.
  for (KeyboardStyle style : {CapsWithLabels, CapsWithoutLabels}) {
    RecordingDc dc;
    RedrawCapsUnderNextKey(dc, style);
    // Starts inside out, so the first fill sets all four edges. With no fills it stays that way
    // and the comparison fails.
    PixelRect drawn{1 << 20, 1 << 20, -1, -1};
    for (const DrawCall& f : dc.Of(DrawCall::Fill)) {
      drawn.left = std::min(drawn.left, f.rect.left);
      drawn.top = std::min(drawn.top, f.rect.top);
      drawn.right = std::max(drawn.right, f.rect.right);
      drawn.bottom = std::max(drawn.bottom, f.rect.bottom);
    }
    // Each cap is a framed box from (y0, x0 - 4) to (y0 + 48, x0 + 36), with y0 64 and
    // x0 = 48 x (column - 1) + 32 in the top row: columns 6 and 7 together.
    EXPECT_TRUE(Same(drawn, Logical(64, 48 * 5 + 32 - 4, 64 + 48, 48 * 6 + 32 + 36))) << style;
    EXPECT_EQ(dc.Text(), style == CapsWithLabels ? "67" : "") << style;
    EXPECT_EQ(dc.TextColor(), ColorBlack);
    EXPECT_EQ(dc.BkColor(), ColorWhite);
  }
}

// The two styles are opposites: one writes labels without filling anything, the other fills label
// areas without writing. The text also shows that keys are drawn row by row from the left.
TEST_F(KeyguideTest, LabelsOnlyDrawsNoCaps) {
  RecordingDc dc;
  DrawKeyboard(dc, LabelsOnly);
  EXPECT_TRUE(dc.Of(DrawCall::Fill).empty());
  EXPECT_EQ(dc.Text().substr(0, 10), "1234567890");
  RecordingDc blanked;
  DrawKeyboard(blanked, LabelsBlanked);
  EXPECT_TRUE(blanked.Of(DrawCall::Text).empty());
  EXPECT_FALSE(blanked.Of(DrawCall::Fill).empty());
}
