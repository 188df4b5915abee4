// Drawing only what changed must leave the frame exactly as drawing everything would: for
// every screen, every way between them, and the drills' keys and ticks, at three sizes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/frame_diff.h"
#include "platform/speed_work.h"
#include "practice_fixture.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "support/png_writer.h"
#include "support/raster_fixture.h"

namespace {

// Every call to both: the frame drawn only where it changed, and one drawn in full.
class TeeDc final : public DeviceContext {
 public:
  TeeDc(DeviceContext& a, DeviceContext& b) : a_(a), b_(b) {}
  void FillRect(const PixelRect& r, Colorref c) override {
    a_.FillRect(r, c);
    b_.FillRect(r, c);
  }
  void Ellipse(const PixelRect& r, Colorref f, int w, Colorref p) override {
    a_.Ellipse(r, f, w, p);
    b_.Ellipse(r, f, w, p);
  }
  void Line(int x1, int y1, int x2, int y2, int w, Colorref c) override {
    a_.Line(x1, y1, x2, y2, w, c);
    b_.Line(x1, y1, x2, y2, w, c);
  }
  void TextOut(int x, int y, char32_t ch, const FontSpec& f) override {
    for (DeviceContext* dc : {&a_, &b_}) {
      dc->SetTextColor(TextColor());
      dc->SetBkColor(BkColor());
      dc->TextOut(x, y, ch, f);
    }
  }

 private:
  DeviceContext& a_;
  DeviceContext& b_;
};

struct Size {
  int w, h;
};

class FrameDiffExactnessTest : public PracticeTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    PracticeTest::SetUp();
    w = GetParam().w;
    h = GetParam().h;
    ClientRect = {0, 0, w, h};
    diffed = Bitmap(w, h);
    full = Bitmap(w, h);
    // The first paint, as an exposure: drawn whole.
    Event("the first paint", [&](DeviceContext& dc) { RepaintScreen(dc); });
  }
  void TearDown() override { PracticeTest::TearDown(); }

  // One event into both frames; then they must agree, and every pixel the event changed
  // must lie in what was presented.
  void Event(const std::string& what, const std::function<void(DeviceContext&)>& draw) {
    const std::vector<std::uint32_t> before = diffed.pixels;
    DiffDc incremental(frame, diffed.pixels.data(), w, h, w, &PinnedGlyphs());
    RasterDc whole = full.Dc(&PinnedGlyphs());
    TeeDc both(incremental, whole);
    draw(both);
    const std::vector<PixelRect> presented = incremental.Finish();
    written = incremental.PixelsWritten();
    presentedPixels = incremental.PixelsPresented();
    if (overBackground) {
      // The frame holds tiles never written: what counts is what the window shows, its
      // background with each presented rectangle over it.
      ASSERT_EQ(ShowOn(shown, presented), 0)
          << what << " at " << w << " x " << h << ", as the window shows it";
      return;
    }
    long differ = 0, unpresented = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if (diffed.pixels[i] != full.pixels[i] && differ++ == 0) fx = x, fy = y;
        if (diffed.pixels[i] == before[i]) continue;
        bool shown = false;
        for (const PixelRect& r : presented)
          shown = shown || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
        unpresented += !shown;
      }
    }
    std::string images;
    if (differ != 0 && !dumped) {
      // For a look: what a full drawing gives, what the frame holds, and where they differ
      // (red over the full drawing, faded), in the folder the tests were started in (build/).
      const std::string base =
          dir.previous + "/exactness-" + std::to_string(w) + "x" + std::to_string(h);
      std::vector<std::uint32_t> difference(full.pixels.size());
      for (size_t i = 0; i < difference.size(); ++i) {
        const std::uint32_t p = full.pixels[i];
        const auto fade = [&](int shift) { return (((p >> shift) & 0xFF) + 3 * 0xFF) / 4; };
        difference[i] = diffed.pixels[i] != p
                            ? 0xFF0000u
                            : static_cast<std::uint32_t>(fade(16) << 16 | fade(8) << 8 | fade(0));
      }
      WritePng(base + "-expected.png", full.pixels.data(), w, h, w);
      WritePng(base + "-actual.png", diffed.pixels.data(), w, h, w);
      WritePng(base + "-difference.png", difference.data(), w, h, w);
      images = "; see " + base + "-{expected,actual,difference}.png";
      dumped = true;
    }
    ASSERT_EQ(differ, 0) << what << " at " << w << " x " << h << ": first at (" << fx << ", " << fy
                         << ")" << images;
    ASSERT_EQ(unpresented, 0) << what << " at " << w << " x " << h;
  }
  void Press(int key) {
    Event("key " + std::to_string(key) + " on screen " + std::to_string(ScreenId),
          [&](DeviceContext& dc) { DispatchKey(window, dc, key); });
  }
  void Fire(unsigned id) {
    Event("timer " + std::to_string(id) + " on screen " + std::to_string(ScreenId),
          [&](DeviceContext& dc) { DispatchTimer(window, dc, id); });
  }
  void Repaint() {
    Event("a repaint of screen " + std::to_string(ScreenId),
          [&](DeviceContext& dc) { RepaintScreen(dc); });
  }
  void Step(int step) {
    Event("a step on screen " + std::to_string(ScreenId),
          [&](DeviceContext& dc) { DispatchStep(window, dc, step); });
  }
  // The window shows its background again, and then what the frame shows of the screen.
  void Expose() {
    std::vector<PixelRect> exposed;
    frame.ExposedRects(exposed);
    DiffDc dc(frame, diffed.pixels.data(), w, h, w, &PinnedGlyphs());
    dc.WriteShown(exposed);
    shown.assign(diffed.pixels.size(), RasterDc::ToPixel(ColorWhite));
    ASSERT_EQ(ShowOn(shown, exposed), 0) << "an exposure of screen " << ScreenId;
  }
  // The key a drill asks for now.
  int Asked() const {
    const PracticeSessionState& s = PracticeSession;
    if (ScreenId / 100 == 5 || ScreenId / 100 == 6) {
      return static_cast<unsigned char>(s.practiceText[s.line][s.column]);
    }
    return s.expectedKey;
  }
  void TypeRight(int n) {
    for (int i = 0; i < n; ++i) {
      Press(Asked());
      clock.Advance(350);
      if (i % 3 == 2) {
        for (const auto& [id, period] : std::map<unsigned, unsigned>(window.timers))
          Fire(id);
      }
    }
  }

  void RandomWalk() {
    std::mt19937 random(20261219);
    const std::string keys =
        "0123456789\x1b\r \x1b\x1b"
        "ASDFJKLasdfjkl;#";
    for (int i = 0; i < 600; ++i) {
      const unsigned pick = random() % 10;
      if (pick < 6) {
        Press(static_cast<unsigned char>(keys[random() % keys.size()]));
      } else if (pick < 8) {
        if (IsDrillScreen(ScreenId)) Press(Asked());
      } else if (pick == 8) {
        clock.Advance(static_cast<int>(random() % 1500));
        for (const auto& [id, period] : std::map<unsigned, unsigned>(window.timers))
          Fire(id);
      } else if (overBackground && random() % 2) {
        Expose();
      } else {
        Repaint();
        // A drill's repaint may show what its keys left for later (the time, say).
        if (!IsDrillScreen(ScreenId)) {
          ASSERT_EQ(written, 0) << "a repaint changes nothing, on screen " << ScreenId;
        }
      }
      if (!window.quitCodes.empty()) break;
    }
  }

  // The rectangles of the frame presented onto what a window shows; the pixels it then
  // shows unlike a full repaint.
  long ShowOn(std::vector<std::uint32_t>& window, const std::vector<PixelRect>& rects) const {
    for (const PixelRect& r : rects) {
      for (int y = r.top; y < r.bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * w;
        std::copy(diffed.pixels.begin() + at + r.left, diffed.pixels.begin() + at + r.right,
                  window.begin() + at + r.left);
      }
    }
    long wrong = 0;
    for (size_t i = 0; i < window.size(); ++i)
      wrong += window[i] != full.pixels[i];
    return wrong;
  }

  // Starts as a new window does: its white background shown, the frame's pixels unwritten,
  // the first screen sent to the window apart and not written into the frame.
  void StartOverBackground() {
    frame = FrameState();
    frame.AssumeFilled(w, h, ColorWhite);
    std::fill(diffed.pixels.begin(), diffed.pixels.end(), 0u);
    shown.assign(diffed.pixels.size(), RasterDc::ToPixel(ColorWhite));
    overBackground = true;
    DiffDc incremental(frame, diffed.pixels.data(), w, h, w, &PinnedGlyphs());
    RasterDc whole = full.Dc(&PinnedGlyphs());
    TeeDc both(incremental, whole);
    RepaintScreen(both);
    ASSERT_TRUE(incremental.Preview(
        [&](const std::uint32_t* band, int top, const std::vector<PixelRect>& rects) {
          for (const PixelRect& r : rects) {
            for (int y = r.top; y < r.bottom; ++y) {
              std::copy(band + static_cast<std::ptrdiff_t>(y - top) * w + r.left,
                        band + static_cast<std::ptrdiff_t>(y - top) * w + r.right,
                        shown.begin() + static_cast<std::ptrdiff_t>(y) * w + r.left);
            }
          }
        }));
    incremental.Finish();
    ASSERT_EQ(incremental.PixelsWritten(), 0);
    ASSERT_TRUE(shown == full.pixels) << "the first screen as sent";
  }

  int w = 0, h = 0;
  bool overBackground = false;
  std::vector<std::uint32_t> shown;
  FrameState frame;
  Bitmap diffed{1, 1}, full{1, 1};
  long written = 0, presentedPixels = 0;
  bool dumped = false;
};

TEST_P(FrameDiffExactnessTest, EveryScreenAndTheWaysBetweenThem) {
  Press('x');  // the title to the main menu
  // Each submenu, in and back; each of its drills, started, typed in and left.
  const struct {
    char entry;
    std::vector<char> drills;
  } menus[] = {{'1', {'1', '7', '8'}},
               {'2', {'1', '8'}},
               {'3', {'1', '3', '7'}},
               {'6', {'1', '2'}},
               {'7', {'2'}}};
  for (const auto& m : menus) {
    Press(m.entry);
    Repaint();
    EXPECT_EQ(written, 0) << "an unchanged screen writes nothing";
    EXPECT_EQ(presentedPixels, 0) << "and presents nothing";
    for (char d : m.drills) {
      Press(d);
      TypeRight(7);
      Press('#');  // wrong everywhere
      Press(' ');
      TypeRight(2);
      Press(' ');
      Repaint();
      Press(27);  // the run stops
      Press(' ');
      Press(13);  // another run
      TypeRight(2);
      Press(27);
      Press(27);  // back to the submenu
    }
    Press(27);  // back to the main menu
  }
  // The record screen, the key statistics in both views, the progress screen.
  Press('4');
  Repaint();
  EXPECT_EQ(written, 0);
  Press(27);
  Press('7');
  Press('1');
  Press(' ');
  Press(' ');
  Press(27);
  Press('3');
  Step(1);
  Press('2');
  Press(27);
  Press('4');  // Return to Menu
  Press('0');
}

TEST_P(FrameDiffExactnessTest, ARandomWalkOfKeysAndTicks) {
  RandomWalk();
}

// The speed work of drawing only saves time: without any piece of it, the same pixels.
// At the odd size alone, whose tiles and glyphs meet the frame's edges unevenly.
TEST_P(FrameDiffExactnessTest, ARandomWalkWithoutEachPieceOfDrawingSpeedWork) {
  if (w != 1001) GTEST_SKIP() << "taken at 1001 x 777";
  for (SpeedWork off :
       {SpeedWork::ShownGlyphs, SpeedWork::PaintedGlyphs, SpeedWork::StreamingFills}) {
    SCOPED_TRACE(SpeedWorkName(off));
    SetSpeedWork(off, false);
    RandomWalk();
    SetSpeedWork(off, true);
  }
}

// A new window shows its background first: each screen painted over it, as the first
// frame is, must come out exact, and an exposure must present every pixel that is not the
// background.
TEST_P(FrameDiffExactnessTest, EachScreenOverTheWindowsBackground) {
  const auto overTheBackground = [&](const std::string& what) {
    const std::uint32_t white = RasterDc::ToPixel(ColorWhite);
    // The frame's pixels are a new surface's, black; the window shows white.
    frame.AssumeFilled(w, h, ColorWhite);
    std::fill(diffed.pixels.begin(), diffed.pixels.end(), 0u);
    DiffDc incremental(frame, diffed.pixels.data(), w, h, w, &PinnedGlyphs());
    RasterDc whole = full.Dc(&PinnedGlyphs());
    TeeDc both(incremental, whole);
    RepaintScreen(both);
    // Sent to the window before the frame is written, as a new window's first screen is:
    // the same rectangles as Finish presents after, and the window shows the screen.
    std::vector<std::uint32_t> sent(diffed.pixels.size(), white);
    std::vector<PixelRect> previewed;
    ASSERT_TRUE(incremental.Preview([&](const std::uint32_t* band, int top,
                                        const std::vector<PixelRect>& rects) {
      for (const PixelRect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
          std::copy(band + static_cast<std::ptrdiff_t>(y - top) * w + r.left,
                    band + static_cast<std::ptrdiff_t>(y - top) * w + r.right,
                    sent.begin() + static_cast<std::ptrdiff_t>(y) * w + r.left);
        }
        previewed.push_back(r);
      }
    })) << what;
    std::vector<PixelRect> presented = incremental.Finish();
    EXPECT_TRUE(sent == full.pixels) << what << ", sent before the frame is written";
    ASSERT_EQ(previewed.size(), presented.size()) << what;
    for (size_t i = 0; i < presented.size(); ++i) {
      EXPECT_TRUE(previewed[i].left == presented[i].left && previewed[i].top == presented[i].top &&
                  previewed[i].right == presented[i].right &&
                  previewed[i].bottom == presented[i].bottom)
          << what << ", rectangle " << i;
    }
    EXPECT_LT(incremental.PixelsPresented(), static_cast<long>(w) * h) << what;
    std::vector<PixelRect> exposed;
    frame.ExposedRects(exposed);
    incremental.WriteShown(exposed);
    // What the window shows: its background, and over it what was presented; after an
    // exposure, the background and what the exposure presents.
    for (const auto* rects : {&presented, &exposed}) {
      std::vector<std::uint32_t> window(diffed.pixels.size(), white);
      EXPECT_EQ(ShowOn(window, *rects), 0)
          << what << (rects == &presented ? ", first shown" : ", exposed");
    }
    // The frame's own pixels, partly unwritten, are not what later events compare with.
    frame.Invalidate();
    Event(what + " drawn whole", [&](DeviceContext& dc) { RepaintScreen(dc); });
  };
  overTheBackground("the title");
  // The main menu, each submenu and a drill of each family, fresh and typed in, the record
  // screen, the key statistics and the progress screen: each reached from the main menu.
  Press('x');
  const int mainMenu = ScreenId;
  const struct {
    const char* what;
    std::vector<int> keys;
    bool typed;
    int screen;
  } screens[] = {
      {"the main menu", {}, false, 1},
      {"the position menu", {'1'}, false, 21},
      {"a position drill", {'1', '1'}, false, 401},
      {"a position drill typed in", {'1', '1'}, true, 401},
      {"the random menu", {'2'}, false, 22},
      {"a random drill typed in", {'2', '1'}, true, 501},
      {"the word menu", {'3'}, false, 23},
      {"a word drill typed in", {'3', '1'}, true, 601},
      {"the romaji menu", {'6'}, false, 24},
      {"a romaji drill typed in", {'6', '1'}, true, 701},
      {"the record screen", {'4'}, false, 29},
      {"the key statistics", {'7', '1'}, false, 30},
      {"the weak-keys drill typed in", {'7', '2'}, true, 509},
      {"the progress screen", {'7', '3'}, false, 32},
  };
  for (const auto& sc : screens) {
    for (int i = 0; i < 4 && ScreenId != mainMenu; ++i)
      Press(27);
    ASSERT_EQ(ScreenId, mainMenu) << "back from before " << sc.what;
    for (int k : sc.keys)
      Press(k);
    if (sc.typed) TypeRight(5);
    ASSERT_EQ(ScreenId, sc.screen) << sc.what;
    overTheBackground(sc.what);
  }
}

// The same walk from a new window's first frame: tiles never written must never show.
TEST_P(FrameDiffExactnessTest, ARandomWalkFromTheWindowsBackground) {
  StartOverBackground();
  RandomWalk();
}

TEST_P(FrameDiffExactnessTest, AMenuSwitchWritesOnlyWhatDiffers) {
  Press('x');
  const long frame = static_cast<long>(w) * h;
  Press('2');
  EXPECT_GT(written, 0);
  EXPECT_LT(written, frame / 8) << "the texts that changed, not the white around them";
  EXPECT_LT(presentedPixels, frame / 3);
  Press(27);
  EXPECT_LT(written, frame / 8);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameDiffExactnessTest,
                         ::testing::Values(Size{642, 402}, Size{1284, 804}, Size{1001, 777}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
