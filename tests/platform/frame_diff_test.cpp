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

// A tile the screen before only filled is compared with the fill's colour, not read from the
// frame (cold memory the size of the window): a pixel of the frame changed behind its back
// there stays, where a tile with drawing in it is read and mended.
TEST_F(FrameDiffTest, ATileTheScreenBeforeOnlyFilledIsNotReadFromTheFrame) {
  // Tile (0, 0) holds a mark; tile (1, 0), x 64 to 127 and y 0 to 15, only the fill.
  const auto screen = [&](int markX) {
    return [&, markX](DeviceContext& dc) {
      Clear(dc);
      dc.FillRect({5, 2, 9, 6}, 0x0000FF);
      if (markX >= 0) dc.FillRect({markX, 10, markX + 2, 12}, 0xFF0000);
    };
  };
  Event(screen(-1));
  ASSERT_EQ(Differences(), 0);
  const std::uint32_t stray = 0x00ABCDEF;
  const size_t inMarked = static_cast<size_t>(3) * W + 20;   // tile (0, 0), line 3
  const size_t inFilled = static_cast<size_t>(3) * W + 100;  // tile (1, 0), line 3
  diffed[inMarked] = diffed[inFilled] = stray;
  // Both tiles change, on line 10 only.
  Event([&](DeviceContext& dc) {
    screen(80)(dc);
    dc.FillRect({30, 10, 32, 12}, 0xFF0000);
  });
  EXPECT_EQ(diffed[inMarked], full[inMarked]);
  EXPECT_EQ(diffed[inFilled], stray);
  diffed[inFilled] = full[inFilled];
  EXPECT_EQ(Differences(), 0);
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

// A new window shows its background: the first screen over it draws and presents only what
// differs from that background, and so does an exposure, which shows the background again.
// The frame's own pixels start as anything (a new surface's): the window must still show
// every pixel right.
TEST_F(FrameDiffTest, OverAKnownBackgroundOnlyWhatDiffersIsDrawnAndExposed) {
  std::vector<PixelRect> exposed;
  state.ExposedRects(exposed);
  EXPECT_EQ(Rects(exposed), "") << "nothing drawn yet";
  std::vector<std::uint32_t> shown(W * H, 0xFFFFFF);  // what the window shows
  const auto show = [&](const std::vector<PixelRect>& rects, std::vector<std::uint32_t>& on) {
    for (const PixelRect& r : rects) {
      for (int y = r.top; y < r.bottom; ++y)
        std::copy(diffed.begin() + y * W + r.left, diffed.begin() + y * W + r.right,
                  on.begin() + y * W + r.left);
    }
    long wrong = 0;
    for (size_t i = 0; i < on.size(); ++i)
      wrong += on[i] != full[i];
    return wrong;
  };
  const auto screen = [&](DeviceContext& dc) {
    // Past the frame on every side: the same pixels as a fill of the frame.
    dc.FillRect({-4, -4, W + 4, H + 4}, 0xFFFFFF);
    dc.FillRect({10, 10, 40, 30}, 0x0000FF);
    dc.FillRect({150, 120, 152, 122}, 0x00FF00);
  };
  state.AssumeFilled(W, H, 0xFFFFFF);
  Event(screen);
  EXPECT_EQ(show(presented, shown), 0);
  EXPECT_EQ(Rects(presented), "{10,10,40,16}{10,16,40,30}{150,120,152,122}");
  EXPECT_EQ(written, 3 * 64 * 16) << "the three tiles drawn in, each written once, whole";
  // Exposed: the tiles that hold more than white, side by side joined; shown over the
  // background, they make the whole screen.
  state.ExposedRects(exposed);
  EXPECT_EQ(Rects(exposed), "{0,0,64,16}{0,16,64,32}{128,112,192,128}");
  std::vector<std::uint32_t> again(W * H, 0xFFFFFF);
  EXPECT_EQ(show(exposed, again), 0);
  // Drawn over at once in tiles not drawn yet, a pixel and a glyph whose ink leaves its box:
  // those tiles are given the background first, and exposed from then on.
  Event([&](DeviceContext& dc) {
    dc.FillRect({190, 0, 192, 2}, 0x0000FF);
    dc.TextOut(100, 60, 'a', font);
    dc.FillRect({60, 40, 65, 49}, 0x00FF00);  // a pixel into the next tile across and down
  });
  EXPECT_EQ(show(presented, shown), 0);
  state.ExposedRects(exposed);
  EXPECT_EQ(Rects(exposed),
            "{0,0,64,16}{128,0,192,16}{0,16,64,32}{0,32,128,48}{0,48,128,64}"
            "{64,64,128,80}{128,112,192,128}");
  again.assign(W * H, 0xFFFFFF);
  EXPECT_EQ(show(exposed, again), 0);
  // Two drawings presented as one rectangle that reaches a row of tiles drawn in nowhere:
  // that row is presented with the background, not with what the frame held before.
  Event([&](DeviceContext& dc) {
    dc.FillRect({0, 48, W, 96}, 0x00FF00);
    dc.FillRect({0, 112, W, 130}, 0x00FF00);
  });
  EXPECT_EQ(Rects(presented), "{0,48,200,130}");
  EXPECT_EQ(show(presented, shown), 0);
  // As many drawings apart as rectangles are kept, each presented on its own.
  Event([&](DeviceContext& dc) {
    for (int y = 100; y < 130; y += 24) {
      for (int x = 2; x < W; x += 50)
        dc.FillRect({x, y, x + 2, y + 2}, 0xFF00FF);
    }
  });
  EXPECT_EQ(presented.size(), static_cast<size_t>(RasterDc::MaxDirtyRects));
  EXPECT_EQ(show(presented, shown), 0);
  // Drawn over again in one of those tiles: given its background once, not over the first.
  Event([&](DeviceContext& dc) { dc.FillRect({186, 4, 188, 6}, 0xFF0000); });
  EXPECT_EQ(show(presented, shown), 0);
  state.ExposedRects(exposed);
  again.assign(W * H, 0xFFFFFF);
  EXPECT_EQ(show(exposed, again), 0);
  // A screen of another background is drawn in every tile, and exposed whole.
  Event([&](DeviceContext& dc) { dc.FillRect({0, 0, W, H}, 0x808080); });
  EXPECT_EQ(show(presented, shown), 0);
  EXPECT_EQ(Differences(), 0) << "every tile of the frame drawn";
  state.ExposedRects(exposed);
  EXPECT_EQ(Rects(exposed),
            "{0,0,200,16}{0,16,200,32}{0,32,200,48}{0,48,200,64}{0,64,200,80}{0,80,200,96}{0,96,"
            "200,112}{0,112,200,128}{0,128,200,130}");
  state.Invalidate();
  state.ExposedRects(exposed);
  EXPECT_EQ(Rects(exposed), "{0,0,200,130}") << "the frame is not known";
  // Without a known background an exposure presents the whole frame, down to a single pixel.
  FrameState one;
  std::uint32_t pixel = 0;
  DiffDc tiny(one, &pixel, 1, 1, 1, source);
  tiny.FillRect({0, 0, 1, 1}, 0x0000FF);
  tiny.Finish();
  one.ExposedRects(exposed);
  EXPECT_EQ(Rects(exposed), "{0,0,1,1}");
  // Assumed in a colour the screen does not clear to: the whole screen is drawn.
  state.AssumeFilled(W, H, 0x000000);
  shown.assign(W * H, 0x000000);
  Event(screen);
  EXPECT_EQ(show(presented, shown), 0);
  EXPECT_EQ(Differences(), 0);
  // Assumed at one size, drawn at another (the window resized before its first frame):
  // nothing of the assumed frame is trusted.
  state.AssumeFilled(100, 60, 0xFFFFFF);
  Event(screen);
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(Presented(), long{W} * H);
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

// Drawn at once over a new window's background (a drill's key before any screen was drawn):
// each tile the drawing reaches gets the background first, once, and no other tile is
// touched; what is written is those tiles and the drawing.
TEST(FrameDiffBackground, ADrawingAtOnceGivesTheTilesItReachesTheirBackgroundOnce) {
  constexpr int Width = 200, Height = 130;
  constexpr std::uint32_t Anything = 0x123456;
  const struct {
    PixelRect fill;
    PixelRect tiles;  // in pixels
  } cases[] = {
      {{60, 10, 128, 32}, {0, 0, 128, 32}},  // ends on a tile's edge
      {{64, 16, 65, 17}, {64, 16, 128, 32}},
      {{190, 120, 200, 130}, {128, 112, 200, 130}},  // the cut tiles at the corner
      {{0, 0, 199, 130}, {0, 0, 200, 130}},          // leaves a column: not a new screen
  };
  for (const auto& c : cases) {
    FrameState state;
    state.AssumeFilled(Width, Height, 0xFFFFFF);
    std::vector<std::uint32_t> frame(static_cast<size_t>(Width) * Height, Anything);
    long written = 0;
    for (int time = 0; time < 2; ++time) {  // the second time, the tiles have their background
      DiffDc dc(state, frame.data(), Width, Height, Width, nullptr);
      dc.FillRect(c.fill, 0x0000FF);
      dc.Finish();
      written += dc.PixelsWritten();
    }
    const std::string what = Rects({c.fill});
    const long tiles = long{c.tiles.right - c.tiles.left} * (c.tiles.bottom - c.tiles.top);
    const long fill = long{c.fill.right - c.fill.left} * (c.fill.bottom - c.fill.top);
    EXPECT_EQ(written, tiles + 2 * fill) << what;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const bool inFill =
            x >= c.fill.left && x < c.fill.right && y >= c.fill.top && y < c.fill.bottom;
        const bool inTiles =
            x >= c.tiles.left && x < c.tiles.right && y >= c.tiles.top && y < c.tiles.bottom;
        const std::uint32_t want = inFill ? 0xFF0000u : inTiles ? 0xFFFFFFu : Anything;
        ASSERT_EQ(frame[static_cast<size_t>(y) * Width + x], want)
            << what << " at " << x << "," << y;
      }
    }
  }
}

// A first screen over the window's background, sent before the frame is written: what the
// bands give is what Finish then writes and presents, and the window shows the screen.
TEST_F(FrameDiffTest, AFirstScreenIsPreviewedAsFinishWillPresentIt) {
  const auto screen = [&](DeviceContext& dc) {
    Clear(dc);
    dc.FillRect({10, 10, 40, 30}, 0x0000FF);
    dc.FillRect({60, 20, 70, 21}, 0x00FF00);      // ends in the next tile: joined with it
    dc.TextOut(100, 60, 'a', font);               // ink out of its box, over a tile's edge
    dc.FillRect({190, 120, 200, 130}, 0x0000FF);  // the cut corner tile
    // To a tile's right edge, then a tile left as it was: not joined over it.
    dc.FillRect({40, 40, 64, 44}, 0x00FF00);
    dc.FillRect({130, 40, 140, 44}, 0x00FF00);
  };
  state.AssumeFilled(W, H, 0xFFFFFF);
  std::vector<std::uint32_t> window(W * H, 0xFFFFFF);
  std::vector<PixelRect> previewed;
  DiffDc dc(state, diffed.data(), W, H, W, source);
  screen(dc);
  const bool drawn =
      dc.Preview([&](const std::uint32_t* band, int top, const std::vector<PixelRect>& rects) {
        for (const PixelRect& r : rects) {
          ASSERT_GE(r.top, top);
          ASSERT_LE(r.bottom, top + FrameState::TileH);
          for (int y = r.top; y < r.bottom; ++y) {
            std::copy(band + (y - top) * W + r.left, band + (y - top) * W + r.right,
                      window.begin() + y * W + r.left);
          }
          previewed.push_back(r);
        }
      });
  ASSERT_TRUE(drawn);
  const std::vector<PixelRect> presented = dc.Finish();
  EXPECT_EQ(Rects(previewed), Rects(presented));
  // The same rectangles as without a preview.
  FrameState alone;
  alone.AssumeFilled(W, H, 0xFFFFFF);
  std::vector<std::uint32_t> frame(W * H, 0x123456);
  DiffDc without(alone, frame.data(), W, H, W, source);
  screen(without);
  EXPECT_EQ(Rects(without.Finish()), Rects(presented));
  EXPECT_EQ(std::count(diffed.begin(), diffed.end(), 0x123456u), W * H)
      << "the frame is not written";
  EXPECT_EQ(dc.PixelsWritten(), 0);
  RasterDc ref(full.data(), W, H, W, source);
  screen(ref);
  EXPECT_EQ(std::mismatch(window.begin(), window.end(), full.begin()).first - window.begin(), W * H)
      << "the window shows the screen";
  // Shown from the frame again, the frame holds what the window shows.
  DiffDc exposed(state, diffed.data(), W, H, W, source);
  exposed.WriteShown({{0, 0, W, H}});
  EXPECT_EQ(std::mismatch(diffed.begin(), diffed.end(), full.begin()).first - diffed.begin(), W * H)
      << "written when shown";
  EXPECT_EQ(exposed.PixelsWritten(), W * H);
  // The same screen again: nothing changed, nothing to preview or present.
  before = diffed;
  DiffDc again(state, diffed.data(), W, H, W, source);
  screen(again);
  int calls = 0;
  EXPECT_TRUE(
      again.Preview([&](const std::uint32_t*, int, const std::vector<PixelRect>&) { ++calls; }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(again.Finish().empty());
  EXPECT_EQ(diffed, before);
}

// After a first screen sent apart, its tiles are written into the frame only as they are
// needed: whatever comes next, the window gets the same rectangles, and shows the same, as
// after a first screen that Finish wrote into the frame.
TEST_F(FrameDiffTest, TilesSentApartAreWrittenWhenDrawnOnOrShown) {
  const auto screen = [&](DeviceContext& dc) {
    Clear(dc);
    dc.FillRect({10, 10, 40, 30}, 0x0000FF);
    dc.TextOut(100, 60, 'a', font);
    dc.FillRect({130, 40, 140, 44}, 0x00FF00);
  };
  // n keys on one spot, then boxes across the frame, more than are presented apart.
  const auto overScreen = [](long n, int boxes) {
    return [n, boxes](DeviceContext& dc) {
      for (long k = 0; k < n; ++k)
        dc.FillRect({98 + static_cast<int>(k % 3), 62, 104, 70}, k % 2 ? 0xFF0000 : 0x00FF00);
      for (int k = 0; k < boxes; ++k)
        dc.FillRect({5 + 19 * k, 3 + 12 * k, 9 + 19 * k, 6 + 12 * k}, 0x0000FF);
    };
  };
  const struct {
    const char* what;
    std::function<void(DeviceContext&)> next;  // null: an exposure
  } cases[] = {
      {"a key drawn over part of a tile", overScreen(1, 0)},
      {"boxes drawn over many tiles", overScreen(1, RasterDc::MaxDirtyRects + 2)},
      {"a text drawn over a text",
       [&](DeviceContext& dc) {
         dc.SetTextColor(0x0000FF);
         dc.TextOut(104, 58, 'b', font);
       }},
      {"a new screen, some tiles changed and some not",
       [&](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({10, 10, 40, 30}, 0x0000FF);
         dc.TextOut(101, 60, 'a', font);
         dc.FillRect({150, 100, 160, 110}, 0x00FF00);
       }},
      {"the same screen again", screen},
      {"an exposure", nullptr},
      {"drawn over past the limit",
       overScreen(static_cast<long>(FrameState::MaxOps), RasterDc::MaxDirtyRects + 2)},
  };
  for (const auto& c : cases) {
    // One window and frame sent apart, one written by Finish: (state, diffed) and (alone,
    // frame).
    state = FrameState();
    FrameState alone;
    diffed.assign(W * H, 0x123456);
    std::vector<std::uint32_t> frame(W * H, 0x123456);
    std::vector<std::uint32_t> window(W * H, 0xFFFFFF), windowAlone = window;
    const auto show = [](std::vector<std::uint32_t>& to, const std::vector<std::uint32_t>& from,
                         const std::vector<PixelRect>& rects) {
      for (const PixelRect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y)
          std::copy(from.begin() + y * W + r.left, from.begin() + y * W + r.right,
                    to.begin() + y * W + r.left);
      }
    };
    state.AssumeFilled(W, H, 0xFFFFFF);
    alone.AssumeFilled(W, H, 0xFFFFFF);
    {
      DiffDc dc(state, diffed.data(), W, H, W, source);
      screen(dc);
      ASSERT_TRUE(
          dc.Preview([&](const std::uint32_t* band, int top, const std::vector<PixelRect>& rects) {
            for (const PixelRect& r : rects) {
              for (int y = r.top; y < r.bottom; ++y)
                std::copy(band + (y - top) * W + r.left, band + (y - top) * W + r.right,
                          window.begin() + y * W + r.left);
            }
          }));
      dc.Finish();
      DiffDc without(alone, frame.data(), W, H, W, source);
      screen(without);
      show(windowAlone, frame, without.Finish());
    }
    ASSERT_EQ(window, windowAlone) << c.what;
    std::vector<PixelRect> sent, kept;
    DiffDc dc(state, diffed.data(), W, H, W, source);
    DiffDc without(alone, frame.data(), W, H, W, source);
    if (c.next) {
      c.next(dc);
      c.next(without);
      sent = dc.Finish();
      kept = without.Finish();
    } else {
      state.ExposedRects(sent);
      alone.ExposedRects(kept);
      dc.WriteShown(sent);
      without.WriteShown(kept);
    }
    EXPECT_EQ(Rects(sent), Rects(kept)) << c.what;
    show(window, diffed, sent);
    show(windowAlone, frame, kept);
    full.assign(W * H, 0xFFFFFF);
    RasterDc ref(full.data(), W, H, W, source);
    screen(ref);
    if (c.next) c.next(ref);
    EXPECT_TRUE(windowAlone == full) << c.what;
    EXPECT_TRUE(window == full) << c.what << ", sent apart first";
  }
}

// Where the frame must be read or was drawn in already, nothing is previewed: the event is
// drawn as it would have been.
TEST_F(FrameDiffTest, APreviewIsRefusedWhereTheFrameHoldsWhatChanged) {
  const struct {
    const char* what;
    bool overBackground;
    std::function<void(DeviceContext&)> first, second;  // second is previewed
  } cases[] = {
      {"a background not known", false, nullptr,
       [](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({10, 10, 40, 30}, 0x0000FF);
       }},
      // The first tile alone written, and changed with a tile that holds nothing yet.
      {"a tile written by the screen before", true,
       [](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({10, 2, 20, 8}, 0x0000FF);
       },
       [](DeviceContext& dc) {
         Clear(dc);
         dc.FillRect({12, 2, 20, 8}, 0x0000FF);
         dc.FillRect({100, 100, 110, 110}, 0x0000FF);
       }},
      {"drawn over, not a new screen", true, nullptr,
       [](DeviceContext& dc) {
         dc.FillRect({10, 10, 40, 30}, 0x0000FF);
       }},
      {"drawn at once before the new screen", true, nullptr,
       [](DeviceContext& dc) {
         dc.FillRect({100, 100, 110, 110}, 0x0000FF);
         Clear(dc);
         dc.FillRect({10, 10, 40, 30}, 0x0000FF);
       }},
  };
  for (const auto& c : cases) {
    state = FrameState();
    diffed.assign(W * H, 0x123456);
    full.assign(W * H, c.overBackground ? 0xFFFFFF : 0x123456);
    // What the window shows: its background, then what each event presents.
    std::vector<std::uint32_t> window(W * H, c.overBackground ? 0xFFFFFF : 0x123456);
    const auto show = [&](const std::vector<PixelRect>& rects) {
      for (const PixelRect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y)
          std::copy(diffed.begin() + y * W + r.left, diffed.begin() + y * W + r.right,
                    window.begin() + y * W + r.left);
      }
    };
    if (c.overBackground) state.AssumeFilled(W, H, 0xFFFFFF);
    if (c.first) {
      Event(c.first);
      show(presented);
    }
    DiffDc dc(state, diffed.data(), W, H, W, source);
    c.second(dc);
    int calls = 0;
    EXPECT_FALSE(dc.Preview([&](const std::uint32_t*, int, const std::vector<PixelRect>&) {
      ++calls;
    })) << c.what;
    EXPECT_EQ(calls, 0) << c.what;
    show(dc.Finish());
    RasterDc ref(full.data(), W, H, W, source);
    c.second(ref);
    EXPECT_TRUE(window == full) << c.what << ": the window shows the event drawn as usual";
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
