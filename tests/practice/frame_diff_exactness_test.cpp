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

  int w = 0, h = 0;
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
  for (SpeedWork off : {SpeedWork::ShownGlyphs, SpeedWork::TilesByRow, SpeedWork::Prefetch,
                        SpeedWork::VectorCompare, SpeedWork::BlendTable, SpeedWork::WideFills}) {
    SCOPED_TRACE(SpeedWorkName(off));
    SetSpeedWork(off, false);
    // Each walk from the start, in a new window: the one before may have ended with Exit.
    window.quitCodes.clear();
    frame = FrameState();
    SetUp();
    RandomWalk();
    SetSpeedWork(off, true);
    if (HasFailure()) break;
  }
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
