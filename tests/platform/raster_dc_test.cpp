#include "platform/raster_dc.h"

#include <gtest/gtest.h>

#include "support/raster_fixture.h"

namespace {

constexpr Colorref Red = 0x0000FF;
constexpr Colorref Blue = 0xFF0000;
const std::uint32_t Background = 0x123456;

// The bounding box of the pixels that are not the background.
PixelRect Painted(const Bitmap& b) {
  PixelRect r{b.width, b.height, 0, 0};
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (b.At(x, y) == Background) continue;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
  }
  return r;
}

void ExpectRect(const PixelRect& got, const PixelRect& want) {
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

}  // namespace

TEST(RasterDc, ColourrefBecomesXrgb) {
  EXPECT_EQ(RasterDc::ToPixel(0x0000FF), 0xFF0000u);
  EXPECT_EQ(RasterDc::ToPixel(0x802080), 0x802080u);
  EXPECT_EQ(RasterDc::ToPixel(0x808000), 0x008080u);
}

TEST(RasterDc, FillRectLeavesRightAndBottomEdgesAndClips) {
  Bitmap b(20, 10);
  RasterDc dc = b.Dc();
  dc.FillRect({2, 3, 5, 7}, Red);
  ExpectRect(Painted(b), {2, 3, 5, 7});
  EXPECT_EQ(b.At(2, 3), Px(Red));
  EXPECT_EQ(b.At(4, 6), Px(Red));
  ExpectRect(dc.TakeDirty(), {2, 3, 5, 7});

  dc.FillRect({-100, -100, 1000, 1000}, Blue);  // clipped to the buffer
  EXPECT_EQ(b.At(0, 0), Px(Blue));
  EXPECT_EQ(b.At(19, 9), Px(Blue));
  ExpectRect(dc.TakeDirty(), {0, 0, 20, 10});

  dc.FillRect({5, 5, 5, 9}, Red);  // empty
  ExpectRect(dc.TakeDirty(), {0, 0, 0, 0});
  dc.FillRect({5, 5, 9, 5}, Red);  // empty the other way
  ExpectRect(dc.TakeDirty(), {0, 0, 0, 0});
  PixelRect rects[RasterDc::MaxDirtyRects];
  EXPECT_EQ(dc.TakeDirtyRects(rects), 0) << "nothing to present";
}

TEST(RasterDc, ASurfaceOfNoSizeTakesNoPixel) {
  // A window shrunk to nothing: the buffer holds only a sentinel the drawing must not touch.
  for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}, std::pair{-3, 4}}) {
    std::uint32_t sentinel[1] = {Background};
    RasterDc dc(sentinel, w, h, 1, nullptr);
    dc.FillRect({0, 0, 10, 10}, Red);
    dc.Ellipse({0, 0, 10, 10}, Red, 1, Blue);
    dc.Line(0, 0, 10, 10, 2, Red);
    EXPECT_EQ(sentinel[0], Background) << w << " x " << h;
    PixelRect rects[RasterDc::MaxDirtyRects];
    EXPECT_EQ(dc.TakeDirtyRects(rects), 0) << w << " x " << h;
  }
}

// A fill large enough to go straight to memory, over rows that start at every alignment
// and have every remainder of four pixels, including rows shorter than the alignment.
TEST(RasterDc, LargeFillsCoverExactlyTheirRectangleAtEveryAlignment) {
  for (int width : {1, 2, 3, 5, 6, 7, 9, 14}) {
    for (int left = 0; left < 4; ++left) {
      const int pitch = 20;
      const int height = 256 * 1024 / width + 1;  // past the streaming size
      std::vector<std::uint32_t> px(static_cast<size_t>(pitch) * height, Background);
      RasterDc dc(px.data(), pitch, height, pitch, nullptr);
      dc.FillRect({left, 0, left + width, height}, Red);
      int wrong = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < pitch; ++x) {
          const bool inside = x >= left && x < left + width;
          wrong += px[static_cast<size_t>(y) * pitch + x] != (inside ? Px(Red) : Background);
        }
      }
      EXPECT_EQ(wrong, 0) << width << " wide from " << left;
    }
  }
}

TEST(RasterDc, EllipseStaysInsideItsRectangle) {
  Bitmap b(40, 40);
  RasterDc dc = b.Dc();
  dc.Ellipse({10, 12, 26, 28}, Red, 1, Blue);
  ExpectRect(Painted(b), {10, 12, 26, 28});
  EXPECT_EQ(b.At(18, 20), Px(Red)) << "filled inside";
  EXPECT_EQ(b.At(10, 20), Px(Blue)) << "edged by the pen";
  EXPECT_EQ(b.At(10, 12), Background) << "corners stay";
  EXPECT_EQ(b.At(25, 27), Background);
}

TEST(RasterDc, EllipseOnATinyBufferDoesNotFault) {
  Bitmap b(1, 1);
  RasterDc dc = b.Dc();
  dc.Ellipse({-5, -5, 3, 3}, Red, 1, Red);
  dc.Ellipse({0, 0, 0, 0}, Red, 1, Red);
  EXPECT_EQ(b.At(0, 0), Px(Red));
}

TEST(RasterDc, OnePixelPenLeavesOutTheEndPoint) {
  Bitmap b(20, 10);
  RasterDc dc = b.Dc();
  dc.Line(3, 4, 9, 4, 1, Red);
  ExpectRect(Painted(b), {3, 4, 9, 5});
}

TEST(RasterDc, WidePenIsABandCentredOnTheLine) {
  Bitmap b(30, 20);
  RasterDc dc = b.Dc();
  dc.Line(5, 10, 20, 10, 3, Red);
  ExpectRect(Painted(b), {4, 9, 22, 12});
  Bitmap c(30, 20);
  RasterDc dc2 = c.Dc();
  dc2.Line(5, 10, 20, 10, 2, Red);
  ExpectRect(Painted(c), {5, 10, 22, 12});
}

TEST(RasterDc, TextPaintsItsWholeBoxAndTheGlyphInTheTextColour) {
  Bitmap b(40, 40);
  RasterDc dc = b.Dc(&PinnedGlyphs());
  dc.SetTextColor(Blue);
  dc.SetBkColor(0xFFFFFF);
  FontSpec f;
  f.height = 32;
  f.width = 16;
  f.faceName = LatinFaceName;
  dc.TextOut(4, 2, U'M', f);
  int ink = 0;
  for (int y = 2; y < 34; ++y) {
    for (int x = 4; x < 20; ++x) {
      const std::uint32_t p = b.At(x, y);
      EXPECT_NE(p, Background) << x << "," << y;
      if (p == Px(Blue)) ++ink;
    }
  }
  EXPECT_GT(ink, 40) << "the glyph is drawn in the text colour";
  EXPECT_EQ(b.At(20, 10), Background) << "nothing right of the box";
  EXPECT_EQ(b.At(10, 34), Background) << "nothing below the box";
}

TEST(RasterDc, DirtyAreasFarApartArePresentedApart) {
  Bitmap b(400, 300);
  RasterDc dc = b.Dc();
  dc.FillRect({10, 10, 20, 20}, Red);
  dc.FillRect({300, 250, 310, 260}, Red);
  dc.FillRect({15, 15, 25, 25}, Blue);  // overlaps the first: joined to it
  PixelRect rects[RasterDc::MaxDirtyRects];
  const int n = dc.TakeDirtyRects(rects);
  ASSERT_EQ(n, 2);
  long area = 0;
  for (int i = 0; i < n; ++i) {
    area += static_cast<long>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
  }
  EXPECT_EQ(area, 15 * 15 + 10 * 10);
  EXPECT_EQ(dc.TakeDirtyRects(rects), 0) << "taken once";

  // More separate areas than the list holds still cover everything drawn.
  for (int i = 0; i < 20; ++i)
    dc.FillRect({i * 20, i * 14, i * 20 + 5, i * 14 + 5}, Red);
  const int m = dc.TakeDirtyRects(rects);
  EXPECT_LE(m, RasterDc::MaxDirtyRects);
  for (int i = 0; i < 20; ++i) {
    bool covered = false;
    for (int k = 0; k < m; ++k) {
      covered = covered || (rects[k].left <= i * 20 && rects[k].top <= i * 14 &&
                            rects[k].right >= i * 20 + 5 && rects[k].bottom >= i * 14 + 5);
    }
    EXPECT_TRUE(covered) << i;
  }
}

// A wide pen along a slanted line: a square of the pen's width at each step's point,
// rounded, as many steps as the longer side. From (1, 1) to (5, 3) with a pen of 2:
// the points (1,1) (2,2) (3,2) (4,3) (5,3), each the top left of a 2 x 2 square.
TEST(RasterDc, AWidePenAlongASlantCoversItsSquaresAndNothingElse) {
  Bitmap b(10, 8);
  RasterDc dc = b.Dc();
  dc.Line(1, 1, 5, 3, 2, Red);
  const char* want[] = {
      "..........",  //
      ".##.......",  //
      ".####.....",  //
      "..#####...",  //
      "....###...",  //
      "..........",  //
  };
  for (int y = 0; y < 6; ++y) {
    std::string row;
    for (int x = 0; x < 10; ++x)
      row += b.At(x, y) == Px(Red) ? '#' : '.';
    EXPECT_EQ(row, want[y]) << "row " << y;
  }
  // Lower down, the steps still follow the longer side, not where the line lies.
  Bitmap c(10, 10);
  RasterDc low = c.Dc();
  low.Line(1, 4, 5, 6, 2, Red);  // the points (1,4) (2,5) (3,5) (4,6) (5,6)
  const char* lower[] = {".##.......", ".####.....", "..#####...", "....###..."};
  for (int y = 4; y < 8; ++y) {
    std::string row;
    for (int x = 0; x < 10; ++x)
      row += c.At(x, y) == Px(Red) ? '#' : '.';
    EXPECT_EQ(row, lower[y - 4]) << "row " << y;
  }
}

// The frame diff takes these bounds for the pixels an operation can change: a pixel
// written outside them would stay stale on the screen.
TEST(RasterDc, EveryPrimitiveWritesOnlyInsideItsBounds) {
  const auto outside = [](const Bitmap& b, const PixelRect& r) {
    int n = 0;
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        n += !in && b.At(x, y) != Background;
      }
    }
    return n;
  };
  const struct {
    int x1, y1, x2, y2, pen;
  } lines[] = {{5, 5, 30, 12, 1}, {30, 12, 5, 5, 1}, {5, 20, 5, 3, 3},    {3, 9, 33, 9, 4},
               {8, 2, 20, 30, 5}, {20, 30, 8, 2, 6}, {12, 12, 12, 12, 7}, {2, 30, 30, 2, 2}};
  for (const auto& l : lines) {
    Bitmap b(40, 40);
    RasterDc dc = b.Dc();
    dc.Line(l.x1, l.y1, l.x2, l.y2, l.pen, Red);
    const PixelRect bounds = LineBounds(l.x1, l.y1, l.x2, l.y2, l.pen);
    EXPECT_EQ(outside(b, bounds), 0)
        << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2 << " pen " << l.pen;
    EXPECT_NE(b.At(l.x1, l.y1), Background) << "the line starts where it is told";
  }
  // A glyph whose ink reaches out of its box on every side, as an italic's or a large
  // glyph's does.
  Glyph g;
  g.advance = 8;
  g.left = -2;
  g.top = -3;
  g.width = 13;
  g.rows = 20;
  g.coverage.assign(static_cast<size_t>(g.width * g.rows), 255);
  FontSpec font;
  font.height = 14;
  Bitmap b(40, 40);
  RasterDc dc = b.Dc();
  dc.SetTextColor(Red);
  dc.SetBkColor(Blue);
  dc.DrawGlyph(10, 10, g, font);
  const PixelRect bounds = GlyphBounds(10, 10, g, font);
  ExpectRect(bounds, {8, 7, 21, 27});
  EXPECT_EQ(outside(b, bounds), 0);
  ExpectRect(Painted(b), bounds);
}
