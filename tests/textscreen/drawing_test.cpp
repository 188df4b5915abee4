/*
 * Tests the drawing helpers in two ways: on real pixels in a Bitmap, and on the list of calls kept
 * by a RecordingDc. The helpers scale their coordinates by the global ClientRect, so each test
 * sets it before drawing, and the fixture resets the globals around every test. Most sizes are 642
 * by 402, where the 640 by 400 layout maps one to one and coordinate v lands on pixel v + 1.
 * Coordinates are passed with y before x.
 */
#include "textscreen/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/png_writer.h"
#include "support/raster_fixture.h"
#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

namespace {

// Passed to the drawing calls as it is, but put through Px before it is compared with a pixel in
// the bitmap.
constexpr Colorref Colour = 0x00AA55;

// The screen state is global and would outlive a test, so it is reset on both sides.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTextScreen(); }
  void TearDown() override { ResetTextScreen(); }
};

// The first and last x (and y) at which a row (column) of the bitmap has the pixel.
struct Extent {
  // Stays -1 when the pixel is not found at all.
  int first = -1;
  int last = -1;
};

// Reports only the outer ends, so a gap between them does not show.
Extent RowExtent(const Bitmap& b, int y, std::uint32_t px) {
  Extent e;
  for (int x = 0; x < b.width; ++x) {
    if (b.At(x, y) != px) continue;
    if (e.first < 0) e.first = x;
    e.last = x;
  }
  return e;
}

Extent ColumnExtent(const Bitmap& b, int x, std::uint32_t px) {
  Extent e;
  for (int y = 0; y < b.height; ++y) {
    if (b.At(x, y) != px) continue;
    if (e.first < 0) e.first = y;
    e.last = y;
  }
  return e;
}

}  // namespace

// The bitmap is two pixels larger each way than the 640 by 400 area and starts out filled with
// 0x123456, so a margin left uncleared would fail here.
TEST_F(DrawingTest, ClearScreenCoversTheMarginToo) {
  Bitmap b(642, 402);
  ClientRect = {0, 0, 642, 402};
  RasterDc dc = b.Dc();
  ClearScreen(dc);
  for (std::uint32_t p : b.pixels)
    ASSERT_EQ(p, 0xFFFFFFu);
}

TEST_F(DrawingTest, FillBoxLeavesTheConvertedRightAndBottomEdges) {
  Bitmap b(642, 402);
  ClientRect = {0, 0, 642, 402};
  RasterDc dc = b.Dc();
  // The arguments are top, left, bottom, right. Across, 32 and 72 land on pixels 33 and 73, and
  // the last one filled is 71; down, 64 and 112 land on 65 and 113, and the last is 111.
  FillBox(dc, 64, 32, 112, 72, Colour);
  const Extent across = RowExtent(b, 80, Px(Colour));
  const Extent down = ColumnExtent(b, 50, Px(Colour));
  EXPECT_EQ(across.first, 33);
  EXPECT_EQ(across.last, 71);
  EXPECT_EQ(down.first, 65);
  EXPECT_EQ(down.last, 111);
}

TEST_F(DrawingTest, FramedBoxHasAOnePixelFrameAtAnySize) {
  for (auto [w, h] : {std::pair{642, 402}, std::pair{642, 802}, std::pair{1925, 1207}}) {
    Bitmap b(w, h);
    ClientRect = {0, 0, w, h};
    RasterDc dc = b.Dc();
    FramedBox(dc, 192, 60, 240, 100, 0xFF00FF, 0x000000, 1, 1, 1, 1);
    // The last pixel drawn lies two before the converted right or bottom edge. At 642 by 402 the
    // frame therefore runs from 61 to 99 across.
    const int left = ToPixelX(60), right = ToPixelX(100) - 2;
    const int top = ToPixelY(192), bottom = ToPixelY(240) - 2;
    const int midY = (top + bottom) / 2, midX = (left + right) / 2;
    for (auto [x, y] : {std::pair{left, midY}, std::pair{right, midY}, std::pair{midX, top},
                        std::pair{midX, bottom}}) {
      EXPECT_EQ(b.At(x, y), 0u) << w << "x" << h << " frame at " << x << "," << y;
    }
    // One step inward from each side must already show the fill, which proves that the frame is no
    // thicker than one pixel.
    for (auto [x, y] : {std::pair{left + 1, midY}, std::pair{right - 1, midY},
                        std::pair{midX, top + 1}, std::pair{midX, bottom - 1}}) {
      EXPECT_EQ(b.At(x, y), Px(0xFF00FF)) << w << "x" << h << " inside at " << x << "," << y;
    }
  }
}

TEST_F(DrawingTest, UnderlinePenGrowsWithTheWindowHeight) {
  // The widths follow (h - 2) / 400 + 1 in whole numbers: 398 / 400 gives 1, 400 / 400 gives 2 and
  // 800 / 400 gives 3.
  const struct {
    int w, h, penWidth;
  } cases[] = {{642, 400, 1}, {642, 402, 2}, {642, 802, 3}, {642, 1202, 4}};
  for (const auto& c : cases) {
    RecordingDc dc;
    ClientRect = {0, 0, c.w, c.h};
    Underline(dc, 100, 40, "12345678", 1, Colour);
    const auto lines = dc.Of(DrawCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].penWidth, c.penWidth) << c.h;
    // d is the smaller of the pixel height and width of 16 units. At 642 by 402 it is 16, so the
    // line lies at 1 + 101 + 16 + 1 = 119; the first 1 is the offset passed to Underline.
    const int d = std::min(ToPixelY(16) - ToPixelY(0), ToPixelX(16) - ToPixelX(0));
    EXPECT_EQ(lines[0].y1, 1 + ToPixelY(100) + d + 1);
    EXPECT_EQ(lines[0].y2, lines[0].y1);
    EXPECT_EQ(lines[0].x1, ToPixelX(40));
    // Eight characters of 8 units are 64 wide, so the line ends at 40 + 64 = 104.
    EXPECT_EQ(lines[0].x2, ToPixelX(104));
  }
}

TEST_F(DrawingTest, UnderlineOnPixelsAtTwiceTheHeightIsThreeRowsThick) {
  Bitmap b(642, 802);
  ClientRect = {0, 0, 642, 802};
  RasterDc dc = b.Dc();
  Underline(dc, 100, 40, "1234", 0, Colour);
  // Four characters reach from 40 to 72, so 56 is the middle of the line, away from its ends.
  const Extent rows = ColumnExtent(b, ToPixelX(56), Px(Colour));
  EXPECT_EQ(rows.last - rows.first + 1, 3);
}

TEST_F(DrawingTest, UnderlineRaisesPositionsBelowOne) {
  RecordingDc dc;
  ClientRect = {0, 0, 642, 402};
  // The x of 0 is raised to 1 before the length is added, so the end moves as well: 1 + 64 = 65.
  Underline(dc, 100, 0, "12345678", 0, Colour);
  const auto lines = dc.Of(DrawCall::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, ToPixelX(1));
  EXPECT_EQ(lines[0].x2, ToPixelX(65));
  RecordingDc top;
  Underline(top, 0, 40, "12", 0, Colour);  // raised to the row at y 1
  const int d = std::min(ToPixelY(16) - ToPixelY(0), ToPixelX(16) - ToPixelX(0));
  ASSERT_EQ(top.Of(DrawCall::Line).size(), 1u);
  EXPECT_EQ(top.Of(DrawCall::Line)[0].y1, ToPixelY(1) + d + 1);
}

TEST_F(DrawingTest, ABoxTooSmallForItsFrameIsAllFrame) {
  Bitmap b(12, 12);
  ClientRect = {0, 0, 12, 12};
  RasterDc dc = b.Dc();
  // Only 10 pixels are left to scale by, so 120 / 400 and 192 / 640 both come to 3. The edges land
  // on pixels 1 and 4, which leaves pixels 1 and 2 to draw on.
  FramedBox(dc, 0, 0, 120, 192, 0xFF00FF, 0x000000, 1, 1, 1, 1);  // two pixels square
  int frame = 0, inner = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      frame += b.At(x, y) == 0u;
      inner += b.At(x, y) == Px(0xFF00FF);
    }
  }
  EXPECT_GT(frame, 0);
  EXPECT_EQ(inner, 0);
}

TEST_F(DrawingTest, CharactersWithNoGlyphAreLeftOut) {
  ClientRect = {0, 0, 642, 402};
  // The literals are split because b is a hex digit and would otherwise be read as part of the
  // escape before it. In the second text 0x82 0xA0 is one character, and the next 0xA0 is the one
  // left out.
  for (const char* text : {"a\xA0"
                           "b",
                           "\x82\xA0\xA0"
                           "b"}) {  // 0xA0 is no character
    RecordingDc dc;
    PutText(dc, 16, 16, text);
    EXPECT_EQ(dc.Of(DrawCall::Text).size(), 2u) << text;
  }
}

TEST_F(DrawingTest, KeyGlyphLegends) {
  // A key without a legend still draws one wide blank, so it counts as a glyph. The carriage
  // return is the exception here, with two letters in the narrow font.
  const struct {
    unsigned char key;
    const char* shown;  // what reaches the device context, folded
    int wideGlyphs;     // glyphs drawn in the wide folded font
  } cases[] = {
      {'A', "A", 1}, {'z', "z", 1}, {'7', "7", 1},  {' ', " ", 1},   {',', ",", 1}, {'.', ".", 1},
      {';', ";", 1}, {':', " ", 1}, {'\'', " ", 1}, {'\r', "CR", 0}, {'!', " ", 1}, {'@', " ", 1},
      {'Z', "Z", 1}, {'a', "a", 1}, {'0', "0", 1},  {'9', "9", 1},
  };
  ClientRect = {0, 0, 642, 402};
  for (const auto& c : cases) {
    RecordingDc dc;
    KeyGlyph(dc, 16, 16, c.key, 1.0);
    EXPECT_EQ(dc.Text(), c.shown) << int(c.key);
    int wide = 0;
    // At this size the unit is 8, and the wide font's 1.6 units are cut to 12.
    for (const auto& t : dc.Of(DrawCall::Text))
      wide += t.font.width == 12;
    EXPECT_EQ(wide, c.wideGlyphs) << int(c.key);
  }
}

TEST_F(DrawingTest, CentredTextStartsHalfItsLengthLeftOfTheMiddle) {
  ClientRect = {0, 0, 642, 402};
  for (int enlarged : {0, 1}) {
    EnlargedLayout = enlarged;
    RecordingDc dc;
    // 32 bytes of 8 units are 256 wide, so the text starts at 320 - 128 = 192. The enlarged layout
    // expects the same 192, which only lands on another pixel.
    PutCentredText(dc, 1, "abcdefghijklmnopqrstuvwxyz012345");  // 32 bytes
    const auto t = dc.Of(DrawCall::Text);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0].x1, ToPixelX(192) + FontUnits(1.0).cw - FontUnits(1.0).u);
  }
}

TEST_F(DrawingTest, TextListsStopAtTheNullEntry) {
  ClientRect = {0, 0, 642, 402};
  const TextItem list[] = {{16, 8, "ab"}, {32, 8, "c"}, {0, 0, nullptr}, {48, 8, "never"}};
  RecordingDc dc;
  PutTextList(dc, list);
  EXPECT_EQ(dc.Text(), "abc");
  RecordingDc blank;
  // Blanking still draws single-byte characters as they are, so it is white on white that hides
  // them.
  SetColors(blank, ColorWhite, ColorWhite);
  BlankTextList(blank, list);
  ASSERT_EQ(blank.Of(DrawCall::Text).size(), 3u);
  EXPECT_EQ(blank.Of(DrawCall::Text)[2].textColor, ColorWhite);
}

TEST_F(DrawingTest, ScreenshotOfTheDrawingObjects) {
  Bitmap b(642, 402);
  ClientRect = {0, 0, 642, 402};
  // Needs the real fonts: PinnedGlyphs ends the process when they cannot be opened.
  RasterDc dc = b.Dc(&PinnedGlyphs());
  ClearScreen(dc);
  FramedBox(dc, 192, 60, 240, 100, ColorMagenta, ColorBlack, 1, 1, 1, 1);
  SetColors(dc, ColorBlack, ColorMagenta);
  KeyGlyph(dc, 208, 72, 'A', 1.8);
  SetColors(dc, ColorBlue, ColorWhite);
  KeyGlyph(dc, 33, 273, 'J', 3.0);
  SetColors(dc, ColorNavy, ColorWhite);
  PutText(dc, 112, 16, "Underlined text");
  Underline(dc, 112, 16, "Underlined", 1, ColorBlue);
  DrawBullet(dc, 300, 300, ColorPurple, ColorPurple);
  // The picture goes to the current directory, and the test stops here if it cannot be written.
  ASSERT_TRUE(WritePng("drawing_objects.png", b.pixels.data(), b.width, b.height, b.width));
  // The A key's cap: a black frame of one pixel round the magenta inside.
  EXPECT_EQ(b.At(61, 215), 0u);
  // The left edge 60 lands on pixel 61, so 62 is the first one inside. The right edge 100 lands on
  // 101, and the last pixel drawn is 99.
  EXPECT_EQ(b.At(62, 215), Px(ColorMagenta));
  EXPECT_EQ(b.At(99, 215), 0u);
}
