// The raster back-end against a model of each drawing call written pixel by pixel: which
// pixels a call paints and in what colour, for shapes inside, across and outside the
// edges of the surface, and which areas it reports as changed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/glyph_cache.h"
#include "platform/raster_dc.h"

namespace {

constexpr std::uint32_t Ground = 0x123456;

// A surface whose rows are longer than its width, with a guard word after each row.
struct Surface {
  Surface(int w, int h, int padding = 3)
      : width(w), height(h), pitch(w + padding), pixels(static_cast<size_t>(pitch) * h, Ground) {}
  RasterDc Dc(GlyphSource* glyphs = nullptr) {
    return RasterDc(pixels.data(), width, height, pitch, glyphs);
  }
  std::uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * pitch + x]; }
  int width, height, pitch;
  std::vector<std::uint32_t> pixels;
};

std::uint32_t Px(Colorref c) {
  return RasterDc::ToPixel(c);
}

// Every changed pixel lies in a reported rectangle, and every rectangle on the surface.
void ExpectReported(RasterDc& dc, const Surface& before, const Surface& after,
                    const std::string& what) {
  PixelRect rects[RasterDc::MaxDirtyRects];
  const int n = dc.TakeDirtyRects(rects);
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(rects[i].left, 0) << what;
    EXPECT_GE(rects[i].top, 0) << what;
    EXPECT_LE(rects[i].right, after.width) << what;
    EXPECT_LE(rects[i].bottom, after.height) << what;
    EXPECT_LT(rects[i].left, rects[i].right) << what;
    EXPECT_LT(rects[i].top, rects[i].bottom) << what;
  }
  int unreported = 0;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const size_t at = static_cast<size_t>(y) * after.pitch + x;
      if (before.pixels[at] == after.pixels[at]) continue;
      bool in = false;
      for (int i = 0; i < n && !in; ++i)
        in = x >= rects[i].left && x < rects[i].right && y >= rects[i].top && y < rects[i].bottom;
      unreported += !in;
    }
  }
  EXPECT_EQ(unreported, 0) << what;
}

// The pixels that differ from the model, with the first of them named.
int Differences(const Surface& got, const Surface& want, std::string& first) {
  int n = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.pitch; ++x) {
      const size_t at = static_cast<size_t>(y) * got.pitch + x;
      if (got.pixels[at] == want.pixels[at]) continue;
      if (n++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  return n;
}

template <typename T, size_t N>
std::vector<std::pair<T, int>> Combine(const T (&items)[N], std::initializer_list<int> with) {
  std::vector<std::pair<T, int>> out;
  for (const T& item : items) {
    for (int w : with)
      out.emplace_back(item, w);
  }
  return out;
}

}  // namespace

TEST(RasterModel, FillsPaintExactlyTheirClippedRectangle) {
  const PixelRect rects[] =
      {
          {3, 2, 9, 7},     {-5, -5, 4, 3}, {20, 10, 40, 30}, {0, 0, 24, 16},
          {5, 5, 5, 9},     {7, 3, 2, 9},   {-9, 3, -1, 8},   {24, 0, 30, 5},
          {10, 16, 12, 20}, {4, 2, 20, 6},  // centred: as far from either side
          {0, 3, 24, 9},                    // whole lines below the top
      };
  // Lines with padding after them, and without (as a tile is), where whole lines are one run.
  for (const auto& [r, padding] : Combine(rects, {3, 0})) {
    Surface got(24, 16, padding), want(24, 16, padding);
    RasterDc dc = got.Dc();
    dc.FillRect(r, 0x00FF00);
    long area = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 24; ++x) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
          want.At(x, y) = Px(0x00FF00);
          ++area;
        }
      }
    }
    EXPECT_EQ(dc.PixelsWritten(), area)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    std::string first;
    EXPECT_EQ(Differences(got, want, first), 0)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom << " first at " << first;
    ExpectReported(dc, Surface(24, 16, padding), got, "fill");
  }
}

// A part of a larger frame drawn apart, as a tile is: its whole lines are one run too,
// and what is written is counted the same.
TEST(RasterModel, AFillOfAWindowOfTheFrameCountsWhatItWrites) {
  const PixelRect window{64, 16, 128, 32};
  std::vector<std::uint32_t> pixels(64 * 16, Ground);
  RasterDc dc(pixels.data(), window, 64, nullptr);
  dc.FillRect({0, 20, 500, 24}, 0x00FF00);  // whole lines of the window
  dc.FillRect({70, 26, 80, 28}, 0x0000FF);
  EXPECT_EQ(dc.PixelsWritten(), 64 * 4 + 10 * 2);
  for (int y = 16; y < 32; ++y) {
    for (int x = 64; x < 128; ++x) {
      const std::uint32_t want = y >= 20 && y < 24                        ? Px(0x00FF00)
                                 : x >= 70 && x < 80 && y >= 26 && y < 28 ? Px(0x0000FF)
                                                                          : Ground;
      ASSERT_EQ(pixels[static_cast<size_t>(y - 16) * 64 + (x - 64)], want) << x << "," << y;
    }
  }
}

TEST(RasterModel, ALargeFillIsStreamedToTheSamePixels) {
  // More than a quarter of a million pixels, starting at an odd column, with a width that
  // is not a multiple of four: the streaming path and its unaligned ends.
  const int w = 705, h = 390;
  Surface got(w, h), want(w, h);
  RasterDc dc = got.Dc();
  const PixelRect r{3, 1, 3 + 701, 1 + 388};
  dc.FillRect(r, 0xABCDEF);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x)
      want.At(x, y) = Px(0xABCDEF);
  }
  std::string first;
  EXPECT_EQ(Differences(got, want, first), 0) << "first at " << first;
  // What the trace and the benchmarks report as written.
  EXPECT_EQ(dc.PixelsWritten(), 701L * 388);
}

TEST(RasterModel, EllipsesPaintThePixelsWhoseCentresLieInside) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pos(-12, 40), size(1, 30), pen(0, 4);
  for (int n = 0; n < 300; ++n) {
    const int left = pos(random), top = pos(random);
    const PixelRect r{left, top, left + size(random), top + size(random)};
    const int penWidth = pen(random);
    Surface got(40, 32), want(40, 32);
    RasterDc dc = got.Dc();
    dc.Ellipse(r, 0x0000FF, penWidth, 0xFF0000);
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    const double irx = rx - penWidth, iry = ry - penWidth;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 40; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) > 1.0) continue;
        const bool inner =
            irx > 0 && iry > 0 && (dx * dx) / (irx * irx) + (dy * dy) / (iry * iry) <= 1.0;
        want.At(x, y) = Px(inner ? 0x0000FF : 0xFF0000);
      }
    }
    std::string first;
    EXPECT_EQ(Differences(got, want, first), 0)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom << " pen " << penWidth
        << " first at " << first;
    ExpectReported(dc, Surface(40, 32), got, "ellipse");
  }
}

TEST(RasterModel, OnePixelLinesStepOnePixelAlongTheirLongerAxis) {
  // Every line between two points of a small grid, in both directions.
  for (int x1 = 0; x1 < 7; ++x1) {
    for (int y1 = 0; y1 < 6; ++y1) {
      for (int x2 = 0; x2 < 7; ++x2) {
        for (int y2 = 0; y2 < 6; ++y2) {
          Surface s(8, 7);
          RasterDc dc = s.Dc();
          dc.Line(x1, y1, x2, y2, 1, 0x0000FF);
          const std::string what = std::to_string(x1) + "," + std::to_string(y1) + " to " +
                                   std::to_string(x2) + "," + std::to_string(y2);
          const int dx = x2 - x1, dy = y2 - y1;
          const int steps = std::max(std::abs(dx), std::abs(dy));
          int painted = 0;
          for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 8; ++x) {
              if (s.At(x, y) == Ground) continue;
              ++painted;
              // On the line within half a pixel across it, between its ends.
              if (std::abs(dx) >= std::abs(dy)) {
                EXPECT_TRUE(dx > 0 ? x >= x1 && x < x2 : x <= x1 && x > x2) << what;
                const double ideal = y1 + static_cast<double>(dy) * (x - x1) / dx;
                EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9) << what << " at " << x << "," << y;
              } else {
                EXPECT_TRUE(dy > 0 ? y >= y1 && y < y2 : y <= y1 && y > y2) << what;
                const double ideal = x1 + static_cast<double>(dx) * (y - y1) / dy;
                EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9) << what << " at " << x << "," << y;
              }
            }
          }
          EXPECT_EQ(painted, steps) << what << ": one pixel a step, the end left out";
          if (steps > 0) {
            EXPECT_NE(s.At(x1, y1), Ground) << what << ": the start is drawn";
          }
          ExpectReported(dc, Surface(8, 7), s, what);
        }
      }
    }
  }
}

TEST(RasterModel, WidePensAreBandsWithTheirEndsIncluded) {
  const struct {
    int x1, y1, x2, y2, pen;
    PixelRect band;  // what the band covers
  } cases[] = {
      {4, 6, 12, 6, 3, {3, 5, 14, 8}}, {12, 6, 4, 6, 3, {3, 5, 14, 8}},
      {5, 2, 5, 9, 2, {5, 2, 7, 11}},  {5, 9, 5, 2, 2, {5, 2, 7, 11}},
      {2, 3, 10, 3, 4, {1, 2, 13, 6}}, {7, 1, 7, 4, 5, {5, -1, 10, 7}},
  };
  for (const auto& c : cases) {
    Surface got(16, 12), want(16, 12);
    RasterDc dc = got.Dc();
    dc.Line(c.x1, c.y1, c.x2, c.y2, c.pen, 0x00FF00);
    for (int y = std::max(c.band.top, 0); y < std::min(c.band.bottom, 12); ++y) {
      for (int x = std::max(c.band.left, 0); x < std::min(c.band.right, 16); ++x)
        want.At(x, y) = Px(0x00FF00);
    }
    std::string first;
    EXPECT_EQ(Differences(got, want, first), 0)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " first at " << first;
  }
  // A slanting wide line: its ends are stamped whole, nothing is drawn beyond the band's
  // reach, and drawn either way it covers the same rows.
  for (const auto& [x1, y1, x2, y2] : {std::array{2, 2, 11, 7}, std::array{11, 7, 2, 2},
                                       std::array{3, 9, 9, 1}, std::array{9, 1, 3, 9}}) {
    Surface s(16, 12);
    RasterDc dc = s.Dc();
    dc.Line(x1, y1, x2, y2, 3, 0x00FF00);
    for (const auto& [ex, ey] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
      for (int y = ey - 1; y <= ey + 1; ++y) {
        for (int x = ex - 1; x <= ex + 1; ++x)
          EXPECT_EQ(s.At(x, y), Px(0x00FF00))
              << "end " << ex << "," << ey << " at " << x << "," << y;
      }
    }
    int outside = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool reach = x >= std::min(x1, x2) - 1 && x <= std::max(x1, x2) + 1 &&
                           y >= std::min(y1, y2) - 1 && y <= std::max(y1, y2) + 1;
        outside += !reach && s.At(x, y) != Ground;
      }
    }
    EXPECT_EQ(outside, 0);
    // Along the line every step stamps the pen across it: no gaps between the ends.
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      int row = 0;
      for (int x = 0; x < 16; ++x)
        row += s.At(x, y) != Ground;
      EXPECT_GE(row, 3) << "row " << y;
    }
    ExpectReported(dc, Surface(16, 12), s, "slanting line");
  }
}

namespace {

// Glyphs given by hand: one shape for every character.
class HandGlyphs final : public GlyphSource {
 public:
  explicit HandGlyphs(Glyph g) : glyph_(std::move(g)) {}
  const Glyph& Get(const FontSpec&, char32_t) override { return glyph_; }

 private:
  Glyph glyph_;
};

Glyph Shape(int advance, int left, int top, int width, int rows) {
  Glyph g;
  g.advance = advance;
  g.left = left;
  g.top = top;
  g.width = width;
  g.rows = rows;
  for (int i = 0; i < width * rows; ++i)
    g.coverage.push_back(static_cast<std::uint8_t>((i * 53 + 11) % 256));
  return g;
}

// Text over background at a coverage of a/255, each channel rounded to the nearest.
std::uint32_t Over(std::uint32_t bg, std::uint32_t fg, unsigned a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double b = (bg >> shift) & 0xFF, f = (fg >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround((b * (255 - a) + f * a) / 255.0)) << shift;
  }
  return out;
}

// Draws the glyph once on a patterned surface and compares every pixel with the blend.
void ExpectTextBlended(HandGlyphs& glyphs, const Glyph& g, int x0, int y0, int height,
                       Colorref text, Colorref back, const std::string& what) {
  Surface got(26, 22), want(26, 22);
  // Something under the ink outside the box, for the blend to show.
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 26; ++x)
      got.At(x, y) = want.At(x, y) = 0x010203u * static_cast<std::uint32_t>((x + 3 * y) % 40);
  }
  const Surface before = got;
  RasterDc dc = got.Dc(&glyphs);
  dc.SetTextColor(text);
  dc.SetBkColor(back);
  FontSpec font;
  font.height = height;
  dc.TextOut(x0, y0, U'A', font);

  const int boxH = std::max(height, 1);
  long written = 0;  // the box's pixels and the ink's outside it
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 26; ++x) {
      const bool inBox = x >= x0 && x < x0 + g.advance && y >= y0 && y < y0 + boxH;
      const int gx = x - (x0 + g.left), gy = y - (y0 + g.top);
      const bool inInk = gx >= 0 && gx < g.width && gy >= 0 && gy < g.rows;
      const unsigned a = inInk ? g.coverage[static_cast<size_t>(gy) * g.width + gx] : 0;
      if (inBox) {
        want.At(x, y) = Over(Px(back), Px(text), a);
        ++written;
      } else if (a != 0) {
        want.At(x, y) = Over(want.At(x, y), Px(text), a);
        ++written;
      }
    }
  }
  std::string first;
  EXPECT_EQ(Differences(got, want, first), 0) << what << ": first at " << first;
  EXPECT_EQ(dc.PixelsWritten(), written) << what;
  ExpectReported(dc, before, got, what);
}

}  // namespace

TEST(RasterModel, TextPaintsItsBoxAndBlendsInkThatReachesOutside) {
  const struct {
    const char* what;
    Glyph glyph;
    int x, y, height;
  } cases[] = {
      {"ink inside its box", Shape(8, 1, 2, 5, 9), 4, 3, 12},
      {"ink left of and above its box", Shape(8, -2, -3, 6, 7), 5, 5, 12},
      {"ink right of and below its box", Shape(6, 3, 8, 7, 9), 3, 2, 12},
      {"a box across the left and top edges", Shape(8, 1, 1, 6, 10), -3, -4, 12},
      {"a box across the right and bottom edges", Shape(8, -1, 2, 10, 12), 20, 14, 12},
      {"a box above the surface, its ink reaching in", Shape(8, 1, 22, 5, 9), 4, -20, 12},
      {"a box right of the surface, its ink reaching in", Shape(8, -12, 2, 10, 9), 30, 4, 12},
      {"ink past every edge", Shape(6, -4, -5, 16, 22), 0, 0, 12},
      {"no ink", Shape(8, 0, 0, 0, 0), 4, 4, 12},
      {"a font of no height", Shape(8, 1, 0, 4, 3), 4, 4, 0},
      {"ink only right of its box", Shape(6, 2, 1, 8, 5), 4, 4, 12},
      {"ink past the right edge, outside the box", Shape(4, 0, 2, 10, 6), 20, 3, 12},
      // Boxes too large to be kept painted are blended where they are drawn.
      {"a large glyph", Shape(40, 3, 20, 14, 200), 2, -190, 250},
      {"a large glyph with ink outside its box", Shape(30, -2, -1, 20, 9), 8, 4, 300},
      {"a large glyph whose ink starts in its box", Shape(30, 1, 2, 20, 9), 3, 4, 300},
  };
  for (const auto& c : cases) {
    HandGlyphs glyphs(c.glyph);
    ExpectTextBlended(glyphs, c.glyph, c.x, c.y, c.height, 0x2040F0, 0xE0C0A0, c.what);
  }
}

// A glyph drawn again is copied from its box as painted for those colours: the copy must
// be what blending gives, for every pair of colours in turn (more pairs than are kept),
// every height of box, and every place, the edges included.
TEST(RasterModel, TextDrawnAgainIsTheSameAsBlendedForEachColourPair) {
  const Glyph g = Shape(8, 1, 2, 6, 9);
  HandGlyphs glyphs(g);
  const struct {
    Colorref text, back;
    int height, x, y;
  } draws[] = {
      {0x2040F0, 0xE0C0A0, 10, 4, 3},  {0x2040F0, 0xE0C0A0, 12, 4, 3},
      {0x2040F0, 0xE0C0A0, 12, -3, 5}, {0x000000, 0xFFFFFF, 12, 20, 14},
      {0x000000, 0x7F7F7F, 12, 4, 3},  {0xFFFFFF, 0x000000, 12, 4, 3},
      {0x2040F0, 0xE0C0A0, 10, 4, 3},  {0x808000, 0xFFFFFF, 12, 4, -4},
      {0x0000FF, 0x7F7F7F, 12, 4, 3},  {0x000000, 0xFFFFFF, 12, 4, 3},
      {0x2040F0, 0xE0C0A0, 12, 4, 3},  {0x2040F0, 0xE0C0A0, 10, 19, 3},
      {0x2040F0, 0xE0C0A0, 12, 4, 3},
  };
  int i = 0;
  for (const auto& d : draws) {
    ExpectTextBlended(glyphs, g, d.x, d.y, d.height, d.text, d.back, "draw " + std::to_string(i++));
  }
}

// Pairs that share their text or their background colour (black, white) must not be
// taken for one another, whether a glyph is copied from its painted box or blended from
// the table of a large one.
TEST(RasterModel, ColourPairsThatShareOneColourAreToldApart) {
  const struct {
    const char* what;
    Glyph glyph;
    int height, y;
  } glyphs[] = {
      {"painted", Shape(8, 1, 2, 6, 9), 12, 3},
      {"large", Shape(40, 3, 20, 14, 200), 250, -190},
  };
  const struct {
    Colorref text, back;
  } pairs[] = {{0x3070C0, 0xFFFFFF}, {0x000000, 0xFFFFFF}, {0x3070C0, 0x000000}};
  for (const auto& g : glyphs) {
    HandGlyphs source(g.glyph);
    for (const auto& p : pairs) {
      char what[64];
      std::snprintf(what, sizeof what, "%s, %06X on %06X", g.what, p.text, p.back);
      ExpectTextBlended(source, g.glyph, 2, g.y, g.height, p.text, p.back, what);
    }
  }
}

// A large glyph is blended from a table per pair of colours, and only the last few tables
// are kept: drawn in more pairs than that, and then in the first pairs again (their tables
// made anew), every draw is what blending gives.
TEST(RasterModel, ALargeGlyphInMorePairsOfColoursThanAreKeptIsBlendedRight) {
  const Glyph g = Shape(40, 3, 20, 14, 200);
  HandGlyphs source(g);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 16; ++i) {
      const Colorref text = 0x102030 + 0x0B0503 * static_cast<Colorref>(i);
      const Colorref back = 0xF0F0F0 - 0x030907 * static_cast<Colorref>(i);
      ExpectTextBlended(source, g, 2, -190, 250, text, back,
                        "pair " + std::to_string(i) + ", round " + std::to_string(round));
    }
  }
}

TEST(RasterModel, ChangedAreasJoinWhenTheJoinCostsLittle) {
  const struct {
    const char* what;
    PixelRect a, b;
    int rects;
  } cases[] = {
      {"side by side", {0, 0, 10, 10}, {10, 0, 20, 10}, 1},
      {"a quarter more than the two: joined", {0, 0, 4, 10}, {6, 0, 10, 10}, 1},
      {"a little more than a quarter: apart", {0, 0, 4, 10}, {7, 0, 11, 10}, 2},
      {"far apart", {0, 0, 5, 5}, {50, 40, 55, 45}, 2},
      {"one high, one far below", {0, 0, 10, 2}, {0, 40, 10, 42}, 2},
      {"one inside the other", {0, 0, 30, 30}, {5, 5, 10, 10}, 1},
  };
  for (const auto& c : cases) {
    Surface s(64, 48);
    RasterDc dc = s.Dc();
    dc.FillRect(c.a, 0x00FF00);
    dc.FillRect(c.b, 0x00FF00);
    PixelRect rects[RasterDc::MaxDirtyRects];
    EXPECT_EQ(dc.TakeDirtyRects(rects), c.rects) << c.what;
    const PixelRect all = dc.TakeDirty();
    EXPECT_EQ(all.right - all.left, 0) << c.what << ": taking the rectangles took the union too";
  }
  // The union of everything since the last take.
  Surface s(64, 48);
  RasterDc dc = s.Dc();
  dc.FillRect({3, 4, 8, 9}, 0x00FF00);
  dc.FillRect({40, 30, 50, 70}, 0x00FF00);
  const PixelRect u = dc.TakeDirty();
  EXPECT_EQ(u.left, 3);
  EXPECT_EQ(u.top, 4);
  EXPECT_EQ(u.right, 50);
  EXPECT_EQ(u.bottom, 48);
  PixelRect rects[RasterDc::MaxDirtyRects];
  EXPECT_EQ(dc.TakeDirtyRects(rects), 0) << "taking the union took the rectangles too";
}

TEST(RasterModel, NineAreasApartAreReportedInAsManyRectanglesAsTheListHolds) {
  Surface s(200, 20);
  RasterDc dc = s.Dc();
  for (int i = 0; i < 9; ++i)
    dc.FillRect({i * 22, 0, i * 22 + 2, 2}, 0x00FF00);
  PixelRect rects[RasterDc::MaxDirtyRects];
  EXPECT_EQ(dc.TakeDirtyRects(rects), RasterDc::MaxDirtyRects);
}

TEST(RasterModel, LinesAcrossTheEdgesDrawOnlyOnTheSurface) {
  const struct {
    int x1, y1, x2, y2;
  } lines[] = {{3, -3, 3, 4}, {-3, 2, 4, 2}, {5, 3, 12, 3}, {2, 4, 2, 9}, {-2, -2, 9, 9}};
  for (const auto& l : lines) {
    Surface s(8, 6);
    RasterDc dc = s.Dc();
    dc.Line(l.x1, l.y1, l.x2, l.y2, 1, 0x0000FF);
    int painted = 0;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < s.pitch; ++x) {
        if (s.At(x, y) == Ground) continue;
        EXPECT_LT(x, 8) << "written past the row's end";
        ++painted;
      }
    }
    EXPECT_GT(painted, 0);
    ExpectReported(dc, Surface(8, 6), s, "a line across an edge");
  }
}

TEST(RasterModel, ANarrowTallFillIsStreamedWithinItsColumns) {
  const int h = 90000;  // 3 x 90000 pixels: past the streaming threshold
  Surface got(5, h), want(5, h);
  RasterDc dc = got.Dc();
  dc.FillRect({1, 0, 4, h}, 0x00FF00);
  for (int y = 0; y < h; ++y) {
    for (int x = 1; x < 4; ++x)
      want.At(x, y) = Px(0x00FF00);
  }
  std::string first;
  EXPECT_EQ(Differences(got, want, first), 0) << "first at " << first;
}
