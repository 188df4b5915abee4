#include "platform/frame_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/glyph_cache.h"
#include "platform/speed_work.h"

namespace {

constexpr int W = 200, H = 130;  // a few tiles across and down, the last ones cut

// One shape for every character, in an 8-pixel box, of even coverage.
class Ink final : public GlyphSource {
 public:
  Ink(int left, int top, int width, int rows, std::uint8_t coverage) {
    glyph_.advance = 8;
    glyph_.left = left;
    glyph_.top = top;
    glyph_.width = width;
    glyph_.rows = rows;
    glyph_.coverage.assign(static_cast<size_t>(width) * rows, coverage);
  }
  const Glyph& Get(const FontSpec&, char32_t) override { return glyph_; }

 private:
  Glyph glyph_;
};

// Different ink for bold, for each face and for each height, so that a text drawn in
// another font differs.
class FontInk final : public GlyphSource {
 public:
  const Glyph& Get(const FontSpec& f, char32_t) override {
    const int face = f.faceName == LatinFaceName ? 0 : f.faceName == JapaneseFaceName ? 2 : 4;
    const int kind = (f.weight >= 600 ? 1 : 0) + face;
    Glyph& g = glyphs_[kind * 100 + f.height];
    if (g.advance == 0) {
      g.advance = 8;
      g.left = kind;  // moves with the font
      g.top = 2;
      g.width = 4;
      g.rows = std::max(1, f.height - 4);
      g.coverage.assign(static_cast<size_t>(g.width) * g.rows,
                        static_cast<std::uint8_t>(90 + 40 * kind));
    }
    return g;
  }

 private:
  std::map<int, Glyph> glyphs_;
};

class FrameDiffTest : public ::testing::Test {
 protected:
  // The drawing into the frame drawn where it changed, and into one drawn in full.
  void Event(const std::function<void(DeviceContext&)>& draw) {
    before = diffed;
    DiffDc dc(state, diffed.data(), W, H, W, source);
    draw(dc);
    presented = dc.Finish();
    written = dc.PixelsWritten();
    presentedPixels = dc.PixelsPresented();
    RasterDc ref(full.data(), W, H, W, source);
    draw(ref);
  }
  long Differences() const {
    long n = 0;
    for (size_t i = 0; i < diffed.size(); ++i)
      n += diffed[i] != full[i];
    return n;
  }
  // Changed pixels outside every presented rectangle.
  long Unpresented() const {
    long n = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(y) * W + x;
        if (diffed[i] == before[i]) continue;
        bool in = false;
        for (const PixelRect& r : presented)
          in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
        n += !in;
      }
    }
    return n;
  }
  long Presented() const {
    long n = 0;
    for (const PixelRect& r : presented)
      n += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    return n;
  }

  static void Clear(DeviceContext& dc) { dc.FillRect({0, 0, W, H}, 0xFFFFFF); }

  // Ink that reaches 6 pixels right of its box and 3 above it.
  Ink glyphs{2, -3, 12, 10, 200};
  GlyphSource* source = &glyphs;
  FrameState state;
  std::vector<std::uint32_t> diffed = std::vector<std::uint32_t>(W * H, 0x123456);
  std::vector<std::uint32_t> full = diffed;
  std::vector<std::uint32_t> before;
  std::vector<PixelRect> presented;
  long written = 0;
  long presentedPixels = 0;
  FontSpec font{16, 8, 400, 0, 0, 0, 0, LatinFaceName};
};

TEST_F(FrameDiffTest, TheFirstScreenIsDrawnAndPresentedWhole) {
  Event([&](DeviceContext& dc) {
    Clear(dc);
    dc.FillRect({10, 10, 40, 30}, 0x0000FF);
  });
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(Presented(), long{W} * H);
  EXPECT_TRUE(state.Valid());
}

TEST_F(FrameDiffTest, ScreensDrawOnlyWhatDiffersAndEveryChangeIsPresented) {
  const struct {
    const char* what;
    std::function<void(DeviceContext&)> draw;
    long written;  // -1: some, but less than half; -2: the whole frame at least
  } screens[] = {
      {"a box and a text",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({10, 10, 40, 30}, 0x0000FF);
         dc.TextOut(56, 70, U'A', font);
       },
       -2},  // the first screen: drawn whole
      {"the same again", nullptr, 0},
      {"the box moved by a pixel",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({11, 10, 41, 30}, 0x0000FF);
         dc.TextOut(56, 70, U'A', font);
       },
       2 * 20},
      {"the text gone: its ink past the box, in the next tile, too",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({11, 10, 41, 30}, 0x0000FF);
       },
       -1},
      {"a text whose ink reaches into the row of tiles above",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.TextOut(20, 65, U'A', font);
       },
       -1},
      {"a thick line along a tile's edge",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.Line(64, 80, 64, 120, 5, 0x000000);
       },
       -1},
      {"both gone", [&](DeviceContext& dc) { Clear(dc); }, -1},
      {"two boxes one over the other",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({100, 20, 140, 60}, 0x00FF00);
         dc.FillRect({120, 40, 160, 80}, 0xFF0000);
       },
       -1},
      {"the same two the other way round: only their overlap changes",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({120, 40, 160, 80}, 0xFF0000);
         dc.FillRect({100, 20, 140, 60}, 0x00FF00);
       },
       20 * 20},
      {"a text in another colour",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.SetTextColor(0x0000FF);
         dc.TextOut(56, 70, U'A', font);
       },
       -1},
      {"the same text on another background",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.SetTextColor(0x0000FF);
         dc.SetBkColor(0x00FFFF);
         dc.TextOut(56, 70, U'A', font);
       },
       -1},
      {"lines and a disc at the frame's edges",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.Line(-5, 3, 210, 128, 3, 0x000000);
         dc.Line(190, 0, 190, 140, 1, 0x808080);
         dc.Ellipse({170, 100, 230, 150}, 0x00FF00, 2, 0x000000);
       },
       -1},
  };
  std::function<void(DeviceContext&)> last;
  for (const auto& s : screens) {
    const auto& draw = s.draw ? s.draw : last;
    Event(draw);
    last = draw;
    EXPECT_EQ(Differences(), 0) << s.what;
    EXPECT_EQ(Unpresented(), 0) << s.what;
    if (s.written >= 0) {
      EXPECT_EQ(written, s.written) << s.what;
    } else if (s.written == -2) {
      EXPECT_GE(written, long{W} * H) << s.what;
    } else {
      EXPECT_GT(written, 0) << s.what;
      EXPECT_LT(written, long{W} * H / 2) << s.what;
    }
    if (s.written == 0) {
      EXPECT_TRUE(presented.empty()) << s.what;
    }
  }
}

TEST_F(FrameDiffTest, DrawingOverAScreenIsDrawnAtOnceAndRemembered) {
  Event([&](DeviceContext& dc) { Clear(dc); });
  // A key: drawn at once, presented where it drew.
  Event([&](DeviceContext& dc) { dc.FillRect({60, 60, 70, 70}, 0x000000); });
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(written, 100);
  EXPECT_EQ(Unpresented(), 0);
  // The screen drawn again without it: only the key's pixels go back.
  Event([&](DeviceContext& dc) { Clear(dc); });
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(written, 100);
  // A key, then a new screen in the same event.
  Event([&](DeviceContext& dc) {
    dc.FillRect({0, 0, 20, 20}, 0x00FF00);
    Clear(dc);
    dc.FillRect({5, 5, 10, 10}, 0x0000FF);
  });
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(Unpresented(), 0);
}

// A line of counts redrawn over the screen for the one digit that changed: the glyphs the
// frame shows already are neither written nor presented again.
TEST_F(FrameDiffTest, AGlyphDrawnOverWhatShowsItAlreadyIsNotDrawnAgain) {
  FontInk fonts;
  source = &fonts;
  font.height = 12;
  FontSpec bold = font, japanese = font;
  bold.weight = 700;
  japanese.faceName = JapaneseFaceName;
  const auto glyph = [](DeviceContext& dc, int x, char32_t ch, Colorref fg, Colorref bg,
                        const FontSpec& f) {
    dc.SetTextColor(fg);
    dc.SetBkColor(bg);
    dc.TextOut(x, 40, ch, f);
  };
  const auto a = [&](DeviceContext& dc) { glyph(dc, 40, U'A', 0x000000, 0xFFFFFF, font); };
  Event([&](DeviceContext& dc) {
    Clear(dc);
    a(dc);
  });
  for (int i = 0; i < 2; ++i) {
    Event(a);
    EXPECT_EQ(written, 0) << "drawn " << i + 2 << " times";
    EXPECT_EQ(presentedPixels, 0);
    EXPECT_EQ(Differences(), 0);
  }
  // Whatever differs is drawn, and then is what the frame shows.
  const struct {
    const char* what;
    std::function<void(DeviceContext&)> draw;
  } others[] = {
      {"another character", [&](DeviceContext& dc) { glyph(dc, 40, U'B', 0, 0xFFFFFF, font); }},
      {"another colour", [&](DeviceContext& dc) { glyph(dc, 40, U'B', 0xFF, 0xFFFFFF, font); }},
      {"another background", [&](DeviceContext& dc) { glyph(dc, 40, U'B', 0xFF, 0xFF00, font); }},
      {"bold", [&](DeviceContext& dc) { glyph(dc, 40, U'B', 0xFF, 0xFF00, bold); }},
      {"another face", [&](DeviceContext& dc) { glyph(dc, 40, U'B', 0xFF, 0xFF00, japanese); }},
      {"a pixel to the right",
       [&](DeviceContext& dc) { glyph(dc, 41, U'B', 0xFF, 0xFF00, japanese); }},
  };
  for (const auto& o : others) {
    Event(o.draw);
    EXPECT_GT(written, 0) << o.what;
    EXPECT_EQ(Differences(), 0) << o.what;
    EXPECT_EQ(Unpresented(), 0) << o.what;
    Event(o.draw);
    EXPECT_EQ(written, 0) << o.what << ", again";
  }
  // Drawn over since, even in part, it is drawn again.
  Event([&](DeviceContext& dc) { dc.FillRect({44, 44, 46, 46}, 0x0000FF); });
  Event([&](DeviceContext& dc) { glyph(dc, 41, U'B', 0xFF, 0xFF00, japanese); });
  EXPECT_GT(written, 0);
  EXPECT_EQ(Differences(), 0);
  // However much was drawn over the screen before (then it may be drawn once more).
  Event([&](DeviceContext& dc) {
    for (int k = 0; k < 600; ++k)
      dc.FillRect({k % W, 100, k % W + 1, 101}, 0x00FF00);
  });
  for (int i = 0; i < 2; ++i)
    Event([&](DeviceContext& dc) { glyph(dc, 41, U'B', 0xFF, 0xFF00, japanese); });
  EXPECT_EQ(written, 0) << "after 600 other operations";
  EXPECT_EQ(Differences(), 0);
  // A frame of no pixels (a window shrunk to nothing) remembers no operation to look at.
  FrameState none;
  for (const bool screen : {true, false}) {
    DiffDc dc(none, nullptr, 0, 0, 0, source);
    if (screen) dc.FillRect({0, 0, 1, 1}, 0xFFFFFF);
    dc.TextOut(0, 0, U'A', font);
    EXPECT_TRUE(dc.Finish().empty());
  }
  // Past the operations the frame remembers, every glyph is drawn.
  Event([&](DeviceContext& dc) {
    for (std::size_t k = 0; k < FrameState::MaxOps + 1; ++k)
      dc.FillRect({static_cast<int>(k % W), 5, static_cast<int>(k % W) + 1, 6}, 0x0000FF);
  });
  ASSERT_FALSE(state.Valid());
  for (int i = 0; i < 2; ++i) {
    Event(a);
    EXPECT_GT(written, 0) << i;
    EXPECT_EQ(Differences(), 0) << i;
  }
}

TEST_F(FrameDiffTest, ManyDrawingsOverOneScreenFallBackToDrawingItWhole) {
  Event([&](DeviceContext& dc) { Clear(dc); });
  for (int i = 0; i < 3; ++i) {
    Event([&](DeviceContext& dc) {
      for (std::size_t k = 0; k < FrameState::MaxOps / 2 + 1; ++k)
        dc.FillRect({static_cast<int>(k % W), 5, static_cast<int>(k % W) + 1, 6}, 0x0000FF);
    });
    EXPECT_EQ(Differences(), 0);
  }
  EXPECT_FALSE(state.Valid());
  Event([&](DeviceContext& dc) { Clear(dc); });
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(Presented(), long{W} * H) << "drawn whole";
  EXPECT_TRUE(state.Valid());
}

TEST_F(FrameDiffTest, AnExposureOrANewSizeDrawsTheScreenWhole) {
  const auto screen = [&](DeviceContext& dc) {
    Clear(dc);
    dc.FillRect({10, 10, 40, 30}, 0x0000FF);
  };
  Event(screen);
  state.Invalidate();
  Event(screen);
  EXPECT_EQ(Presented(), long{W} * H) << "an exposure shows it all";
  // The same state on a frame of another size: nothing of the old one is trusted, whether
  // the width changes, the height or both.
  const struct { int w, h; } sizes[] = {{100, 60}, {100, 70}, {120, 70}, {W, H}};
  for (const auto& z : sizes) {
    std::vector<std::uint32_t> other(static_cast<size_t>(z.w) * z.h, 0x123456);
    DiffDc dc(state, other.data(), z.w, z.h, z.w, source);
    screen(dc);
    dc.Finish();
    EXPECT_EQ(dc.PixelsPresented(), long{z.w} * z.h) << z.w << " x " << z.h;
    EXPECT_EQ(std::count(other.begin(), other.end(), 0x123456u), 0) << z.w << " x " << z.h;
  }
}

}  // namespace

namespace {

// Changes that stay inside the same tiles must still be seen: each field of an operation
// counts, one at a time.
TEST_F(FrameDiffTest, EachFieldOfAnOperationCounts) {
  FontInk fonts;
  source = &fonts;
  font.height = 12;
  FontSpec bold = font, japanese = font, taller = font, sameLength = font, sameStart = font;
  bold.weight = 700;
  japanese.faceName = JapaneseFaceName;
  // Another name as long as the last one, and a shorter one from the same characters.
  sameLength.faceName = "MS UI Mincho";
  sameStart.faceName = JapaneseFaceName.substr(0, 5);
  taller.height = 14;
  const struct {
    const char* what;
    std::function<void(DeviceContext&)> draw;
  } screens[] = {
      {"a box",
       [](DeviceContext& dc) {
         dc.FillRect({10, 2, 30, 12}, 0x0000FF);
       }},
      {"its left and top swapped",
       [](DeviceContext& dc) {
         dc.FillRect({2, 10, 30, 12}, 0x0000FF);
       }},
      {"back",
       [](DeviceContext& dc) {
         dc.FillRect({10, 2, 30, 12}, 0x0000FF);
       }},
      {"widened to the left",
       [](DeviceContext& dc) {
         dc.FillRect({9, 2, 30, 12}, 0x0000FF);
       }},
      {"widened to the right",
       [](DeviceContext& dc) {
         dc.FillRect({9, 2, 31, 12}, 0x0000FF);
       }},
      {"a line", [](DeviceContext& dc) { dc.Line(70, 3, 90, 3, 1, 0x000000); }},
      {"its end moved", [](DeviceContext& dc) { dc.Line(70, 3, 91, 3, 1, 0x000000); }},
      {"its end moved down", [](DeviceContext& dc) { dc.Line(70, 3, 91, 5, 1, 0x000000); }},
      {"a text", [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', font); }},
      {"bold", [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', bold); }},
      {"not bold", [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', font); }},
      {"Japanese", [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', japanese); }},
      {"a face of a name as long",
       [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', sameLength); }},
      {"Japanese once more", [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', japanese); }},
      {"a face named by its start",
       [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', sameStart); }},
      {"Latin again", [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', font); }},
      {"taller", [&](DeviceContext& dc) { dc.TextOut(130, 1, U'A', taller); }},
  };
  for (const auto& s : screens) {
    Event([&](DeviceContext& dc) {
      Clear(dc);
      s.draw(dc);
    });
    EXPECT_EQ(Differences(), 0) << s.what;
    EXPECT_EQ(Unpresented(), 0) << s.what;
  }
}

TEST_F(FrameDiffTest, ATextOfNoHeightStillHasTheRowOfItsBox) {
  // A font of no height (a window a few pixels tall) still draws one row of its box, here
  // of a character without ink.
  Ink ink(0, 0, 0, 0, 0);
  source = &ink;
  FontSpec flat = font;
  flat.height = 0;
  Event([&](DeviceContext& dc) {
    Clear(dc);
    dc.SetBkColor(0x0000FF);
    dc.TextOut(10, 15, U'A', flat);
  });
  Event([&](DeviceContext& dc) { Clear(dc); });
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(Unpresented(), 0);
}

TEST_F(FrameDiffTest, InkLeftOfItsBoxAndAPenOfTwoAcrossTileEdges) {
  Ink ink(-3, 1, 6, 8, 220);  // ink that reaches left of its box
  source = &ink;
  // Ink from x 63, left of the box at 65 in the next tile; a pen of two from y 15 to 16,
  // across the edge of a row of tiles.
  Event([&](DeviceContext& dc) {
    Clear(dc);
    dc.TextOut(65, 40, U'A', font);
    dc.Line(100, 15, 150, 15, 2, 0x000000);
  });
  Event([&](DeviceContext& dc) { Clear(dc); });
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(Unpresented(), 0);
}

// Ink that reaches out of its box into the next tile, on each side and as thin as a
// pixel: that tile must be drawn when the text comes and again when it goes.
TEST_F(FrameDiffTest, InkOutOfItsBoxIntoTheNextTileIsDrawnAgain) {
  struct {
    const char* what;
    Ink ink;
    int x, y;
  } cases[] = {
      {"one column left of its box", Ink(-1, 1, 1, 8, 200), 64, 40},
      {"one row above its box", Ink(1, -1, 6, 1, 200), 10, 16},
      {"right of its box", Ink(4, 1, 8, 8, 200), 54, 40},
      {"below its box", Ink(1, 12, 6, 10, 200), 10, 0},
  };
  for (auto& c : cases) {
    source = &c.ink;
    Event([&](DeviceContext& dc) {
      Clear(dc);
      dc.TextOut(c.x, c.y, U'A', font);
    });
    EXPECT_EQ(Differences(), 0) << c.what << ", drawn";
    Event([&](DeviceContext& dc) { Clear(dc); });
    EXPECT_EQ(Differences(), 0) << c.what;
    EXPECT_EQ(Unpresented(), 0) << c.what;
  }
}

TEST_F(FrameDiffTest, AFillThatLeavesAColumnIsNoNewScreen) {
  Event([&](DeviceContext& dc) {
    Clear(dc);
    dc.FillRect({0, 0, 1, H}, 0x0000FF);
  });
  // Everything but the first column, and everything but the first row, filled anew.
  Event([&](DeviceContext& dc) { dc.FillRect({1, 0, W, H}, 0x00FF00); });
  EXPECT_EQ(Differences(), 0);
  Event([&](DeviceContext& dc) { dc.FillRect({0, 1, W, H}, 0xFF0000); });
  EXPECT_EQ(Differences(), 0);
}

TEST_F(FrameDiffTest, TilesAndOperationsAreKeptWithinBounds) {
  Event([&](DeviceContext& dc) { Clear(dc); });
  // 200 x 130: four tiles across (the last cut), nine down.
  EXPECT_EQ(state.TileCount(), 4u * 9u);
  for (int i = 0; i < 3; ++i) {
    Event([&](DeviceContext& dc) {
      Clear(dc);
      dc.FillRect({i, 0, i + 5, 5}, 0x0000FF);
    });
  }
  EXPECT_EQ(state.OpCount(), 2u) << "only the last screen's";
  // Drawn over past the limit: nothing more is kept until the next screen.
  for (int i = 0; i < 3; ++i) {
    Event([&](DeviceContext& dc) {
      for (std::size_t k = 0; k < FrameState::MaxOps / 2 + 1; ++k)
        dc.FillRect({5, 5, 6, 6}, 0x00FF00);
    });
  }
  EXPECT_EQ(state.OpCount(), 0u);
  EXPECT_EQ(Differences(), 0);
  // Sizes that are whole tiles, and one pixel more; a window with no width or no height
  // (a frame of no pixels) has no tiles and shows nothing.
  const struct {
    int w, h;
    std::size_t tiles;
  } sizes[] = {{128, 32, 2 * 2}, {129, 33, 3 * 3}, {64, 16, 1}, {0, 16, 0}, {64, 0, 0}};
  for (const auto& z : sizes) {
    // The state of the frames before, and a new one, whose tiles take no more memory than
    // they need: a fill to the last pixel marks no tile past the last.
    FrameState fresh;
    for (FrameState* s : {&state, &fresh}) {
      std::vector<std::uint32_t> other(static_cast<size_t>(z.w) * z.h, 0);
      DiffDc dc(*s, other.data(), z.w, z.h, z.w, source);
      dc.FillRect({0, 0, std::max(z.w, 64), std::max(z.h, 16)}, 0xFFFFFF);
      dc.Finish();
      EXPECT_EQ(s->TileCount(), z.tiles) << z.w << " x " << z.h;
      EXPECT_EQ(dc.PixelsPresented(), long{z.w} * z.h) << z.w << " x " << z.h;
    }
  }
  // Drawn over up to the limit: every operation is kept; one more falls back.
  Event([&](DeviceContext& dc) { Clear(dc); });
  Event([&](DeviceContext& dc) {
    for (std::size_t k = 1; k < FrameState::MaxOps; ++k)
      dc.FillRect({5, 5, 6, 6}, 0x00FF00);
  });
  EXPECT_EQ(state.OpCount(), FrameState::MaxOps);
  Event([&](DeviceContext& dc) { dc.FillRect({5, 5, 6, 6}, 0x00FF00); });
  EXPECT_EQ(state.OpCount(), 0u);
  EXPECT_EQ(Differences(), 0);
}

}  // namespace

namespace {

std::string Rects(const std::vector<PixelRect>& rects) {
  std::string out;
  for (const PixelRect& r : rects) {
    char box[64];
    std::snprintf(box, sizeof box, "{%d,%d,%d,%d}", r.left, r.top, r.right, r.bottom);
    out += box;
  }
  return out;
}

// What is presented is the box of the changed pixels in each tile, and the boxes of
// tiles side by side on a row of tiles as one, when the first reaches the next.
TEST_F(FrameDiffTest, WhatIsPresentedIsTheBoxOfWhatChangedTileByTile) {
  using Boxes = std::vector<std::pair<PixelRect, Colorref>>;
  const struct {
    const char* what;
    Boxes before, after;
    const char* presented;
    long written;
  } cases[] = {
      {"a box moved by a pixel: in two rows of tiles",
       {{{10, 10, 40, 30}, 0x0000FF}},
       {{{11, 10, 41, 30}, 0x0000FF}},
       "{10,10,41,16}{10,16,41,30}",
       2 * 20},
      {"across a tile's edge: one box",
       {{{50, 20, 80, 24}, 0x0000FF}},
       {{{50, 20, 80, 24}, 0xFF0000}},
       "{50,20,80,24}",
       30 * 4},
      {"up to the frame's right edge",
       {{{190, 20, 200, 22}, 0x0000FF}},
       {{{190, 20, 200, 22}, 0xFF0000}},
       "{190,20,200,22}",
       10 * 2},
      {"two tiles apart",
       {{{10, 20, 12, 22}, 0x0000FF}, {{140, 20, 142, 22}, 0x0000FF}},
       {{{10, 20, 12, 22}, 0xFF0000}, {{140, 20, 142, 22}, 0xFF0000}},
       "{10,20,12,22}{140,20,142,22}",
       8},
      {"side by side, the first short of the tile's edge",
       {{{10, 20, 12, 22}, 0x0000FF}, {{70, 20, 72, 22}, 0x0000FF}},
       {{{10, 20, 12, 22}, 0xFF0000}, {{70, 20, 72, 22}, 0xFF0000}},
       "{10,20,12,22}{70,20,72,22}",
       8},
      {"reaching a tile that did not change",
       {{{50, 20, 64, 22}, 0x0000FF}, {{130, 20, 140, 22}, 0x0000FF}},
       {{{50, 20, 64, 22}, 0xFF0000}, {{130, 20, 140, 22}, 0xFF0000}},
       "{50,20,64,22}{130,20,140,22}",
       48},
      {"reaching a tile drawn anew with the same pixels",
       {{{50, 20, 64, 22}, 0x0000FF}, {{64, 20, 70, 22}, 0x00FF00}, {{128, 20, 140, 22}, 0x0000FF}},
       {{{50, 20, 64, 22}, 0xFF0000},
        {{64, 20, 70, 22}, 0x00FF00},
        {{64, 20, 70, 22}, 0x00FF00},
        {{128, 20, 140, 22}, 0xFF0000}},
       "{50,20,64,22}{128,20,140,22}",
       52},
      {"in the last row of tiles, cut short by the frame",
       {{{100, 120, 110, 130}, 0x0000FF}},
       {{{100, 120, 110, 129}, 0x0000FF}},
       "{100,129,110,130}",
       10},
  };
  for (const auto& c : cases) {
    for (const Boxes* boxes : {&c.before, &c.after}) {
      Event([&](DeviceContext& dc) {
        Clear(dc);
        for (const auto& [r, colour] : *boxes)
          dc.FillRect(r, colour);
      });
    }
    EXPECT_EQ(Differences(), 0) << c.what;
    EXPECT_EQ(Rects(presented), c.presented) << c.what;
    EXPECT_EQ(written, c.written) << c.what;
    EXPECT_EQ(presentedPixels, Presented()) << c.what;
  }
}

// A line is compared where it changed in groups of four pixels and the rest one by one:
// the pixels written are exactly those that differ, the first and last of each line
// wherever they fall, in full tiles and in the last tile cut short by the frame. The marks
// are on the frame's first line and on its last, so that a compare that reads before a line
// or past it reads outside the frame (which the sanitizers see).
TEST(FrameDiffLines, ThePixelsWrittenAreThoseThatDiffer) {
  constexpr int Rows = 2;
  std::uint32_t seed = 12345;
  const auto next = [&](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(below));
  };
  for (int width : {64, 65, 66, 67, 71, 128}) {
    for (int round = 0; round < 40; ++round) {
      const int row = round % 2;
      // A few marks or many, at random.
      const int count = 1 + next(round % 3 == 0 ? 4 : 24);
      std::vector<int> before(width, 0), after(width, 0);
      for (int i = 0; i < count; ++i) {
        before[next(width)] = 1 + next(2);
        after[next(width)] = 1 + next(2);
      }
      const auto draw = [&](DeviceContext& dc, const std::vector<int>& marks) {
        dc.FillRect({0, 0, width, Rows}, 0xFFFFFF);
        for (int x = 0; x < width; ++x) {
          if (marks[x] != 0) {
            dc.FillRect({x, row, x + 1, row + 1}, marks[x] == 1 ? 0x0000FF : 0xFF0000);
          }
        }
      };
      FrameState state;
      std::vector<std::uint32_t> frame(static_cast<size_t>(width) * Rows, 0);
      DiffDc first(state, frame.data(), width, Rows, width, nullptr);
      draw(first, before);
      first.Finish();
      DiffDc second(state, frame.data(), width, Rows, width, nullptr);
      draw(second, after);
      const std::vector<PixelRect> presented = second.Finish();
      long differ = 0;
      int lo = width, hi = -1;
      for (int x = 0; x < width; ++x) {
        if (before[x] == after[x]) continue;
        ++differ;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
      const std::string what = std::to_string(width) + " wide, round " + std::to_string(round);
      EXPECT_EQ(second.PixelsWritten(), differ) << what;
      for (int x = 0; x < width; ++x) {
        const std::uint32_t want =
            after[x] == 0 ? 0xFFFFFF : RasterDc::ToPixel(after[x] == 1 ? 0x0000FF : 0xFF0000);
        ASSERT_EQ(frame[static_cast<size_t>(width) * row + x], want) << what << ", pixel " << x;
      }
      // Presented: from the first pixel that differs to the last, nothing beyond.
      int left = width, right = 0;
      for (const PixelRect& r : presented) {
        EXPECT_EQ(r.top, row) << what;
        EXPECT_EQ(r.bottom, row + 1) << what;
        left = std::min(left, r.left);
        right = std::max(right, r.right);
      }
      if (differ == 0) {
        EXPECT_TRUE(presented.empty()) << what;
      } else {
        EXPECT_EQ(left, lo) << what;
        EXPECT_EQ(right, hi + 1) << what;
      }
    }
  }
}

}  // namespace

TEST(SpeedWork, NamesTurnOffTheirPiecesAndAnUnknownNameIsGiven) {
  const struct {
    const char* names;
    bool known;
    const char* unknown;
    std::vector<SpeedWork> off;
  } cases[] = {
      {"", true, "", {}},
      {"frame-diff", true, "", {SpeedWork::FrameDiff}},
      {"compose-cache,,font-cache,", true, "", {SpeedWork::ComposeCache, SpeedWork::FontCache}},
      {"key-in-filter,fast", false, "fast", {SpeedWork::KeyInFilter}},
      {"Frame-diff", false, "Frame-diff", {}},
  };
  for (const auto& c : cases) {
    std::string unknown;
    EXPECT_EQ(TurnOffSpeedWork(c.names, unknown), c.known) << c.names;
    EXPECT_EQ(unknown, c.unknown) << c.names;
    for (int i = 0; i < static_cast<int>(SpeedWork::Count); ++i) {
      const auto w = static_cast<SpeedWork>(i);
      const bool off = std::find(c.off.begin(), c.off.end(), w) != c.off.end();
      EXPECT_EQ(Uses(w), !off) << c.names << ": " << SpeedWorkName(w);
      SetSpeedWork(w, true);
    }
  }
}
