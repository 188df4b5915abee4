#include "progress/key_statistics_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "keyguide/keyboard_guide.h"
#include "progress/key_file.h"
#include "progress/weak_keys.h"
#include "support/fake_window.h"
#include "support/raster_fixture.h"
#include "support/recording_dc.h"
#include "support/temp_dir.h"
#include "support/text_rows.h"
#include "textscreen/text_screen.h"

namespace {

// A learner's statistics: each key lands on another step of the scale.
void Fixture() {
  ResetKeyStatistics();
  const auto set = [](char key, std::uint32_t strokes, std::uint32_t errors, std::uint64_t ms,
                      std::uint32_t timed) {
    KeyStatistics.keys[key - StatKeyFirst] = {strokes, errors, ms, timed};
  };
  set('D', 120, 14, 30000, 100);  // 11.7 %: red;        300 ms: light yellow
  set('F', 90, 0, 18000, 85);     // 0 %: green;          212 ms: light yellow
  set('J', 5, 3, 1000, 2);        // too few to judge
  set('K', 50, 2, 40000, 40);     // 4 %: light yellow;   1000 ms: red
  set('L', 20, 10, 15000, 10);    // 50 %: maroon;        1500 ms: maroon
  set('A', 100, 7, 24000, 60);    // 7 %: amber;          400 ms: amber
  set('G', 30, 0, 3000, 20);      // 0 %: green;          150 ms: green
  set(';', 40, 3, 0, 0);          // 7.5 %: amber;        never timed
  const auto pair = [](char expected, char struck, std::uint32_t n) {
    KeyStatistics.confusions[expected - StatKeyFirst][struck - StatKeyFirst] = n;
  };
  pair('D', 'F', 12);
  pair('D', 'S', 2);
  pair('L', ';', 10);
  pair('K', 'L', 2);
  pair('A', 'S', 7);
  pair('J', 'H', 3);
}

// The colour of the last fill over a pixel.
Colorref FillAt(const RecordingDc& dc, int px, int py) {
  Colorref fill = 0xFFFFFFFF;
  for (const DrawCall& c : dc.calls) {
    if (c.kind == DrawCall::Fill && c.rect.left <= px && px < c.rect.right && c.rect.top <= py &&
        py < c.rect.bottom)
      fill = c.color;
  }
  return fill;
}

class KeyStatisticsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextScreen();
    ResetKeyStatisticsScreen();
    BuildKeyPositions();
    ClientRect = {0, 0, 642, 402};
    Fixture();
  }
  void TearDown() override {
    ResetKeyStatistics();
    ResetKeyStatisticsScreen();
  }

  // The fill of the key's label area, as the screen left it (the last fill over its middle).
  Colorref LabelFill(char key) const {
    // ';' stands last but one on the home row; the rest as the guide places them.
    const KeyPos p = key == ';' ? KeyPos{3, 10} : KeyPosition(key);
    const KeyAnchor a = KeyOrigin(p.row, p.column);
    return FillAt(dc, ToPixelX(a.x0 + 16), ToPixelY(a.y0 + 24));
  }
  std::string Row(int y, int x) const { return TextRow(dc, y, x, nullptr); }

  RecordingDc dc;
  FakeWindow window;
};

TEST_F(KeyStatisticsScreenTest, EachViewColoursTheCapsOnItsScaleAndListsTheWorstKeys) {
  const struct {
    int view;
    const char* title;
    const char* hint;
    struct {
      char key;
      Colorref fill;
    } caps[8];
    const char* listTitle;
    const char* lines[4];
  } views[] = {
      {ErrorView,
       "Error rate by key",
       "Space: speed view  C: clear  ESC: menu",
       {{'D', ColorRed},
        {'F', ColorGreen},
        {'J', ColorGrey},
        {'K', ColorLightYellow},
        {'L', ColorMaroon},
        {'A', ColorAmber},
        {'G', ColorGreen},
        {';', ColorAmber}},
       "Most missed keys",
       {"L      50.0%  20 strokes", "D      11.7%  120 strokes", ";       7.5%  40 strokes",
        "A       7.0%  100 strokes"}},
      {SpeedView,
       "Speed by key",
       "Space: error view  C: clear  ESC: menu",
       {{'D', ColorLightYellow},
        {'F', ColorLightYellow},
        {'J', ColorGrey},
        {'K', ColorRed},
        {'L', ColorMaroon},
        {'A', ColorAmber},
        {'G', ColorGreen},
        {';', ColorGrey}},
       "Slowest keys",
       {"L     1500 ms   40/min", "K     1000 ms   60/min", "A      400 ms  150/min",
        "D      300 ms  200/min"}},
  };
  for (const auto& v : views) {
    SCOPED_TRACE(v.title);
    KeyStatisticsView = v.view;
    dc.calls.clear();
    DrawKeyStatisticsScreen(dc);
    // Centred: 30 bytes from x 200, the discs drawn as purple bullets.
    EXPECT_EQ(Row(1, 248), "  Key Statistics  ");
    int discs = 0;
    for (const DrawCall& c : dc.Of(DrawCall::Ellipse))
      discs += c.color == ColorPurple && c.rect.top == ToPixelY(2);
    EXPECT_EQ(discs, 6);
    EXPECT_EQ(Row(24, 8), std::string(v.title) + v.hint);
    for (const auto& c : v.caps)
      EXPECT_EQ(LabelFill(c.key), c.fill) << c.key;
    EXPECT_EQ(Row(312, 8), std::string(v.listTitle) + "Most frequent confusions");
    const char* confusions[] = {"F struck for D  12 times", "; struck for L  10 times",
                                "S struck for A  7 times", "H struck for J  3 times"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Row(328 + 16 * i, 8), std::string(v.lines[i]) + confusions[i]) << i;
    }
    EXPECT_EQ(Row(392, 8), "") << "four lines each";
  }
}

TEST_F(KeyStatisticsScreenTest, LabelsStayReadableOnEveryStep) {
  KeyStatisticsView = ErrorView;
  DrawKeyStatisticsScreen(dc);
  // The label glyph is drawn over each coloured cap in the colour its step gives.
  const struct {
    char key;
    Colorref text;
  } labels[] = {{'D', ColorWhite},
                {'F', ColorWhite},
                {'K', ColorBlack},
                {'L', ColorWhite},
                {'A', ColorBlack}};
  for (const auto& l : labels) {
    const std::string glyph(1, l.key);  // the full-width capital, folded
    bool found = false;
    for (const DrawCall& c : dc.calls) {
      if (c.kind == DrawCall::Text && ToUtf8(c.ch) == glyph && c.textColor == l.text &&
          c.bkColor == LabelFill(l.key))
        found = true;
    }
    EXPECT_TRUE(found) << l.key;
  }
}

TEST_F(KeyStatisticsScreenTest, WithoutStatisticsItSaysSoOverAPlainKeyboard) {
  ResetKeyStatistics();
  DrawKeyStatisticsScreen(dc);
  EXPECT_NE(dc.Text().find("No key statistics yet: practise a drill and come back."),
            std::string::npos);
  EXPECT_EQ(LabelFill('D'), ColorGrey) << "a home key too little struck is as plain as any";
  EXPECT_EQ(LabelFill('E'), ColorGrey);
  EXPECT_EQ(dc.Text().find("Most missed keys"), std::string::npos);
}

TEST_F(KeyStatisticsScreenTest, SpaceSwitchesTheViewAndRedrawsIt) {
  KeyStatisticsKey(window, dc, ' ');
  EXPECT_EQ(KeyStatisticsView, SpeedView);
  EXPECT_EQ(Row(24, 8), "Speed by keySpace: error view  C: clear  ESC: menu");
  dc.calls.clear();
  KeyStatisticsKey(window, dc, 'x');
  EXPECT_TRUE(dc.calls.empty()) << "other keys do nothing here";
  KeyStatisticsKey(window, dc, ' ');
  EXPECT_EQ(KeyStatisticsView, ErrorView);
  EXPECT_EQ(Row(24, 8), "Error rate by keySpace: speed view  C: clear  ESC: menu");
}

// Space is counted like a key and shown like one, at the end of the bottom row.
TEST_F(KeyStatisticsScreenTest, SpaceHasACapOfItsOwnColouredByItsCounts) {
  const KeyAnchor a = KeyOrigin(4, 10);
  const struct {
    KeyCounts space;
    Colorref face;
  } cases[] = {
      {{100, 30, 0, 0}, ColorMaroon}, {{100, 1, 0, 0}, ColorGreen}, {{3, 3, 0, 0}, ColorGrey}};
  for (const auto& c : cases) {
    KeyStatistics.keys[' ' - StatKeyFirst] = c.space;
    dc.calls.clear();
    DrawKeyStatisticsScreen(dc);
    EXPECT_EQ(FillAt(dc, ToPixelX(a.x0 + 40), ToPixelY(a.y0 + 40)), c.face) << c.space.errors;
    // Framed in black a pixel wide, as the other caps are, from x0 - 4 to x0 + 84.
    const int left = ToPixelX(a.x0 - 4), right = ToPixelX(a.x0 + 84) - 2;
    const int top = ToPixelY(a.y0), bottom = ToPixelY(a.y0 + 48) - 2;
    const int mx = ToPixelX(a.x0 + 40), my = ToPixelY(a.y0 + 40);
    EXPECT_EQ(FillAt(dc, left, my), ColorBlack);
    EXPECT_EQ(FillAt(dc, left + 1, my), c.face);
    EXPECT_EQ(FillAt(dc, right, my), ColorBlack);
    EXPECT_EQ(FillAt(dc, right - 1, my), c.face);
    EXPECT_EQ(FillAt(dc, mx, top), ColorBlack);
    EXPECT_EQ(FillAt(dc, mx, top + 1), c.face);
    EXPECT_EQ(FillAt(dc, mx, bottom), ColorBlack);
    EXPECT_EQ(FillAt(dc, mx, bottom - 1), c.face);
    EXPECT_EQ(FillAt(dc, mx, bottom + 1), ColorWhite) << "nothing past the frame";
    const Colorref text = c.face == ColorGrey ? ColorBlack : ColorWhite;
    EXPECT_EQ(TextRow(dc, a.y0 + 16, a.x0 + 20, &text).substr(0, 5), "Space") << "readable";
  }
}

// C asks, Y clears (here and in the file, the weak-keys best kept), anything else keeps.
TEST_F(KeyStatisticsScreenTest, CAsksToClearTheStatisticsAndOnlyYClearsThem) {
  InTempDir dir;
  KeyStatistics.weakBestSpeed = 123.4;
  std::snprintf(KeyStatistics.weakBestDate, sizeof KeyStatistics.weakBestDate, "26/12/31");
  ASSERT_TRUE(SaveKeyStatistics()) << KeyFileSaveError;
  const std::string question = "Clear all key statistics?  Y: clear  any other key: keep";
  const auto asked = [&] { return dc.Text().find(question) != std::string::npos; };
  const Colorref red = ColorRed;
  const auto askedInRed = [&] {
    const int x = (640 - 8 * static_cast<int>(question.size())) / 2;  // centred
    return TextRow(dc, 384, x, &red) == question;
  };
  dc.calls.clear();
  KeyStatisticsKey(window, dc, 'C');
  EXPECT_TRUE(KeyStatisticsClearAsked);
  EXPECT_TRUE(asked());
  EXPECT_TRUE(askedInRed()) << "in red, on the screen's last line";
  EXPECT_EQ(dc.TextColor(), ColorBlack);
  dc.calls.clear();
  KeyStatisticsKey(window, dc, 'n');
  EXPECT_FALSE(KeyStatisticsClearAsked);
  EXPECT_FALSE(asked()) << "the question is gone";
  EXPECT_TRUE(HasKeyStatistics(KeyStatistics)) << "kept";
  // Asked, then the screen left and entered again: no question stands.
  KeyStatisticsKey(window, dc, 'c');
  OpenKeyStatisticsScreen();
  EXPECT_FALSE(KeyStatisticsClearAsked);
  KeyStatisticsKey(window, dc, 'Y');
  EXPECT_TRUE(HasKeyStatistics(KeyStatistics)) << "a Y with no question clears nothing";

  KeyStatisticsKey(window, dc, 'C');
  KeyStatisticsKey(window, dc, 'y');
  EXPECT_FALSE(HasKeyStatistics(KeyStatistics));
  EXPECT_NE(dc.Text().find("No key statistics yet"), std::string::npos);
  EXPECT_EQ(ReadFile(KeyFileName), "ranuvelo-keys 1\nweak-best 123.4 26/12/31\n");
  // With nothing to clear, C asks nothing.
  KeyStatisticsKey(window, dc, 'C');
  EXPECT_FALSE(KeyStatisticsClearAsked);
}

TEST(KeyStatisticsScale, TheStepsAndTheirEdges) {
  const struct {
    KeyCounts k;
    bool judged;
    Colorref errorFill;
    Colorref speedFill;
  } cases[] = {
      {{9, 0, 900, 9}, false, 0, 0},                                     // too few either way
      {{10, 0, 2000, 10}, true, ColorGreen, ColorGreen},                 // 0 %, 200 ms
      {{100, 1, 20010, 100}, true, ColorGreen, ColorLightYellow},        // 1 %, 200.1 ms
      {{100, 2, 30000, 100}, true, ColorLightYellow, ColorLightYellow},  // 2 %, 300 ms
      {{100, 5, 50000, 100}, true, ColorAmber, ColorAmber},              // 5 %, 500 ms
      {{100, 10, 100000, 100}, true, ColorRed, ColorRed},                // 10 %, 1 s
      {{100, 19, 100100, 100}, true, ColorRed, ColorMaroon},             // 19 %, 1.001 s
      {{100, 3, 30050, 100}, true, ColorLightYellow, ColorAmber},        // 3 %, 300.5 ms
      {{100, 12, 50050, 100}, true, ColorRed, ColorRed},                 // 12 %, 500.5 ms
      {{100, 20, 0, 0}, true, ColorMaroon, 0},                           // 20 %; never timed
      {{10, 10, 0, 0}, true, ColorMaroon, 0},                            // every stroke wrong
  };
  for (const auto& c : cases) {
    const CapColours e = ErrorRateColours(c.k);
    EXPECT_EQ(e.judged, c.judged) << c.k.strokes << " " << c.k.errors;
    if (c.judged) {
      EXPECT_EQ(e.fill, c.errorFill) << c.k.strokes << " " << c.k.errors;
    }
    const CapColours s = SpeedColours(c.k);
    EXPECT_EQ(s.judged, c.speedFill != 0) << c.k.intervalMs;
    if (s.judged) {
      EXPECT_EQ(s.fill, c.speedFill) << c.k.intervalMs;
    }
  }
}

// On the raster back-end: the scale as pixels, each cap's face in its step's colour while
// its frame stays black, and the legend's boxes.
TEST_F(KeyStatisticsScreenTest, ThePixelsShowTheScale) {
  Bitmap b(642, 402);
  RasterDc raster = b.Dc(&PinnedGlyphs());
  DrawKeyStatisticsScreen(raster);
  const auto at = [&](int y, int x) { return b.At(ToPixelX(x), ToPixelY(y)); };
  const struct {
    char key;
    Colorref fill;
  } caps[] = {{'D', ColorRed},         {'F', ColorGreen},  {'J', ColorGrey},
              {'K', ColorLightYellow}, {'L', ColorMaroon}, {'A', ColorAmber}};
  for (const auto& c : caps) {
    const KeyPos p = KeyPosition(c.key);
    const KeyAnchor a = KeyOrigin(p.row, p.column);
    EXPECT_EQ(at(a.y0 + 11, a.x0 + 3), Px(c.fill)) << c.key << ": the label area";
    EXPECT_EQ(at(a.y0 + 44, a.x0 + 16), Px(c.fill)) << c.key << ": the whole face";
    EXPECT_EQ(at(a.y0, a.x0 + 16), Px(ColorBlack)) << c.key << ": the frame";
  }
  const Colorref legend[] = {ColorGreen, ColorLightYellow, ColorAmber, ColorRed, ColorMaroon};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(at(48, 16 + 80 * i), Px(legend[i])) << "legend box " << i;
}

}  // namespace

namespace {

// The legend and the caps where the screen puts them, in each view.
TEST_F(KeyStatisticsScreenTest, TheLegendAndTheCapsStandWhereTheyBelong) {
  const struct {
    int view;
    const char* labels[5];
  } views[] = {{ErrorView, {"<2%", "<5%", "<10%", "<20%", "20%+"}},
               {SpeedView, {"<=200ms", "<=300ms", "<=500ms", "<=1s", ">1s"}}};
  const Colorref fills[] = {ColorGreen, ColorLightYellow, ColorAmber, ColorRed, ColorMaroon};
  for (const auto& v : views) {
    KeyStatisticsView = v.view;
    dc.calls.clear();
    DrawKeyStatisticsScreen(dc);
    for (int i = 0; i < 5; ++i) {
      const int x = 8 + 80 * i;
      const std::string label = v.labels[i];
      EXPECT_EQ(Row(40, x + 20).substr(0, label.size()), label) << label;
      const Colorref black = ColorBlack;
      EXPECT_EQ(TextRow(dc, 40, x + 20, &black).substr(0, label.size()), label) << "in black";
      // Framed in black, as the caps are, the step's colour within.
      const PixelRect box{ToPixelX(x), ToPixelY(42), ToPixelX(x + 16) - 1, ToPixelY(54) - 1};
      const PixelRect in{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
      const auto drawn = [&](const PixelRect& r, Colorref colour) {
        for (const DrawCall& c : dc.Of(DrawCall::Fill)) {
          if (c.color == colour && c.rect.left == r.left && c.rect.top == r.top &&
              c.rect.right == r.right && c.rect.bottom == r.bottom) {
            return true;
          }
        }
        return false;
      };
      EXPECT_TRUE(drawn({box.left, box.top, box.right, in.top}, ColorBlack))
          << "the frame of " << label;
      EXPECT_TRUE(drawn({box.left, in.bottom, box.right, box.bottom}, ColorBlack))
          << "the frame of " << label;
      EXPECT_TRUE(drawn(in, fills[i])) << "the box of " << label;
    }
    EXPECT_EQ(Row(40, 408), "plain: too few to judge");
  }
  // Each cap framed in black at the guide's place, its label at the guide's place, for a
  // key of each row and the punctuation.
  const struct {
    char key;
    int row, column;
  } caps[] = {{'1', 1, 1}, {'0', 1, 10}, {'Q', 2, 1}, {'P', 2, 10},
              {'A', 3, 1}, {';', 3, 10}, {'Z', 4, 1}, {'.', 4, 9}};
  const FontUnitsResult fu = FontUnits(1.8);
  for (const auto& c : caps) {
    const KeyAnchor a = KeyOrigin(c.row, c.column);
    const PixelRect frame{ToPixelX(a.x0 - 4), ToPixelY(a.y0), ToPixelX(a.x0 + 36) - 1,
                          ToPixelY(a.y0 + 48) - 1};
    bool framed = false, labelled = false;
    for (const DrawCall& d : dc.calls) {
      // The frame's top edge, one pixel high, across the whole cap.
      framed = framed || (d.kind == DrawCall::Fill && d.color == ColorBlack &&
                          d.rect.left == frame.left && d.rect.top == frame.top &&
                          d.rect.right == frame.right && d.rect.bottom == frame.top + 1);
      labelled = labelled || (d.kind == DrawCall::Text && d.ch == static_cast<char32_t>(c.key) &&
                              d.x1 == ToPixelX(a.x0 + 8) + fu.cw - static_cast<int>(0.8 * fu.u) &&
                              d.y1 == ToPixelY(a.y0 + 16) + fu.ch - fu.u);
    }
    EXPECT_TRUE(framed) << c.key;
    EXPECT_TRUE(labelled) << c.key;
  }
}

TEST_F(KeyStatisticsScreenTest, TheScreenStartsInTheErrorViewAndEndsInBlackOnWhite) {
  KeyStatisticsView = SpeedView;
  ResetKeyStatisticsScreen();
  EXPECT_EQ(KeyStatisticsView, ErrorView);
  DrawKeyStatisticsScreen(dc);
  EXPECT_EQ(dc.TextColor(), ColorBlack);
  EXPECT_EQ(dc.BkColor(), ColorWhite);
  // A key missed on every stroke is on the last step, with its label in white.
  const CapColours worst = ErrorRateColours({20, 20, 0, 0});
  EXPECT_TRUE(worst.judged);
  EXPECT_EQ(worst.fill, ColorMaroon);
  EXPECT_EQ(worst.text, ColorWhite);
  const CapColours slowest = SpeedColours({20, 0, 20 * 5000, 20});
  EXPECT_TRUE(slowest.judged);
  EXPECT_EQ(slowest.fill, ColorMaroon);
  EXPECT_EQ(slowest.text, ColorWhite);
}

}  // namespace

namespace {

// Every text where it belongs and in its colour, in each view; the colours and layout the
// screen leaves for the next one.
TEST_F(KeyStatisticsScreenTest, EachTextAtItsPlaceInItsColour) {
  for (const int view : {ErrorView, SpeedView}) {
    KeyStatisticsView = view;
    EnlargedLayout = 1;
    dc.calls.clear();
    DrawKeyStatisticsScreen(dc);
    EXPECT_EQ(EnlargedLayout, 0);
    const auto in = [&](int y, int x, Colorref c) { return TextRow(dc, y, x, &c); };
    EXPECT_EQ(in(1, 248, ColorPurple), "  Key Statistics  ");
    EXPECT_EQ(in(24, 8, ColorGreen), view == ErrorView ? "Error rate by key" : "Speed by key");
    EXPECT_EQ(in(24, 320, ColorTeal), view == ErrorView ? "Space: speed view  C: clear  ESC: menu"
                                                        : "Space: error view  C: clear  ESC: menu");
    EXPECT_EQ(in(312, 8, ColorNavy),
              std::string(view == ErrorView ? "Most missed keys" : "Slowest keys") +
                  "Most frequent confusions");
    EXPECT_EQ(in(312, 328, ColorNavy), "Most frequent confusions");
    EXPECT_EQ(in(328, 328, ColorBlack), "F struck for D  12 times");
    EXPECT_EQ(in(376, 328, ColorBlack), "H struck for J  3 times");
    EXPECT_EQ(dc.TextColor(), ColorBlack);
    EXPECT_EQ(dc.BkColor(), ColorWhite);
    const DrawCall& first = dc.calls.front();
    EXPECT_TRUE(first.kind == DrawCall::Fill && first.color == ColorWhite &&
                first.rect.right == 642 && first.rect.bottom == 402)
        << "the screen is cleared first";
  }
  // Without statistics: the sentence, centred, in teal, and the colours put back.
  ResetKeyStatistics();
  dc.calls.clear();
  DrawKeyStatisticsScreen(dc);
  const Colorref teal = ColorTeal;
  EXPECT_EQ(TextRow(dc, 328, 104, &teal), "No key statistics yet: practise a drill and come back.");
  EXPECT_EQ(dc.TextColor(), ColorBlack);
  EXPECT_EQ(dc.BkColor(), ColorWhite);
}

TEST_F(KeyStatisticsScreenTest, EachCapIsFramedOnePixelAllRound) {
  DrawKeyStatisticsScreen(dc);
  for (const char key : {'D', 'J', '1'}) {
    const KeyPos p = KeyPosition(key);
    const KeyAnchor a = KeyOrigin(p.row, p.column);
    const int left = ToPixelX(a.x0 - 4), right = ToPixelX(a.x0 + 36) - 1;
    const int top = ToPixelY(a.y0), bottom = ToPixelY(a.y0 + 48) - 1;
    const int mx = (left + right) / 2, my = (top + bottom) / 2;
    const Colorref face = LabelFill(key);
    EXPECT_EQ(FillAt(dc, left, my), ColorBlack) << key;
    EXPECT_EQ(FillAt(dc, left + 1, my), face) << key;
    EXPECT_EQ(FillAt(dc, right - 1, my), ColorBlack) << key;
    EXPECT_EQ(FillAt(dc, right - 2, my), face) << key;
    EXPECT_EQ(FillAt(dc, mx, top), ColorBlack) << key;
    EXPECT_EQ(FillAt(dc, mx, top + 1), face) << key;
    EXPECT_EQ(FillAt(dc, mx, bottom - 1), ColorBlack) << key;
    EXPECT_EQ(FillAt(dc, mx, bottom - 2), face) << key;
    EXPECT_EQ(FillAt(dc, mx, bottom), ColorWhite) << key << ": nothing below the cap";
  }
}

TEST_F(KeyStatisticsScreenTest, NothingYetToListAndTheWaysOfTies) {
  // Judged keys without a miss, no confusion: the lists say so where they stand.
  ResetKeyStatistics();
  KeyStatistics.keys['F' - StatKeyFirst] = {20, 0, 4000, 20};
  dc.calls.clear();
  DrawKeyStatisticsScreen(dc);
  const Colorref black = ColorBlack;
  EXPECT_EQ(TextRow(dc, 328, 8, &black), "none yetnone");
  EXPECT_EQ(TextRow(dc, 328, 328, &black), "none");
  // The speed view lists keys never missed; a key missed once is a missed key.
  EXPECT_EQ(WorstKeys(KeyStatistics, SpeedView, 4), std::vector<int>{'F'});
  KeyStatistics.keys['G' - StatKeyFirst] = {20, 1, 4000, 20};
  EXPECT_EQ(WorstKeys(KeyStatistics, ErrorView, 4), std::vector<int>{'G'});
  // Ties: the same speed keeps the keys' order; the same rate puts more strokes first,
  // and the same rate and strokes the keys' order.
  KeyStatistics.keys['A' - StatKeyFirst] = {20, 1, 4000, 20};
  KeyStatistics.keys['K' - StatKeyFirst] = {40, 2, 4000, 20};
  EXPECT_EQ(WorstKeys(KeyStatistics, SpeedView, 4), (std::vector<int>{'A', 'F', 'G', 'K'}));
  EXPECT_EQ(WorstKeys(KeyStatistics, ErrorView, 4), (std::vector<int>{'K', 'A', 'G'}));
  // Keys struck at the same instant: no speed to divide by.
  ResetKeyStatistics();
  KeyStatistics.keys['L' - StatKeyFirst] = {20, 0, 0, 10};
  KeyStatistics.keys['M' - StatKeyFirst] = {20, 0, 5, 10};
  KeyStatisticsView = SpeedView;
  dc.calls.clear();
  DrawKeyStatisticsScreen(dc);
  const std::string rows = dc.Text();
  EXPECT_NE(rows.find("M        0 ms  120000/min"), std::string::npos) << rows;  // 0.5 ms
  EXPECT_NE(rows.find("L        0 ms    0/min"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("inf"), std::string::npos);
}

TEST_F(KeyStatisticsScreenTest, ConfusionsWithSpaceOnceAndInTheirOrder) {
  ResetKeyStatistics();
  KeyStatistics.confusions[' ' - StatKeyFirst]['D' - StatKeyFirst] = 1;
  KeyStatistics.confusions['D' - StatKeyFirst][' ' - StatKeyFirst] = 4;
  KeyStatistics.confusions['E' - StatKeyFirst]['R' - StatKeyFirst] = 4;
  EXPECT_EQ(TopConfusions(KeyStatistics, 4),
            (std::vector<std::string>{"Space struck for D  4 times", "R struck for E  4 times",
                                      "D struck for Space  1 time"}));
}

}  // namespace
