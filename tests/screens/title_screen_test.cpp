/*
 * Draws the title screen into a recording device context and checks its discs and texts by colour,
 * weight and position. The recorded characters are joined into one string, which is searched for
 * each expected text, and the match is led back to the draw calls that made it. ToPixelX and
 * ToPixelY depend on ClientRect and EnlargedLayout, so the expected pixels are computed in the
 * enlarged layout.
 */
#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

TEST(TitleScreen, DrawsTheFrameOfCirclesAndTheTexts) {
  ResetTextScreen();
  ClientRect = {0, 0, 642, 402};
  RecordingDc dc;
  DrawTitleScreen(dc);
  // The title leaves the enlarged layout on, and the pixel checks below rely on it; bold and the
  // colours are back to plain black on white.
  EXPECT_EQ(EnlargedLayout, 1);
  EXPECT_EQ(BoldText, 0);
  EXPECT_EQ(dc.TextColor(), ColorBlack);
  EXPECT_EQ(dc.BkColor(), ColorWhite);

  // 25 circles at the top and the bottom, 12 on each side.
  const auto discs = dc.Of(DrawCall::Ellipse);
  EXPECT_EQ(discs.size(), 25u + 25u + 24u);
  int minX = 1 << 30, maxX = 0, minY = 1 << 30, maxY = 0;
  for (const auto& d : discs) {
    EXPECT_EQ(d.color, ColorPurple);
    minX = std::min(minX, d.rect.left);
    maxX = std::max(maxX, d.rect.right);
    minY = std::min(minY, d.rect.top);
    maxY = std::max(maxY, d.rect.bottom);
  }
  // The frame spans 56 to 456 across, 25 cells of 16 units, and 48 to 256 down; the discs start
  // one unit inside their cells.
  EXPECT_EQ(minX, ToPixelX(57));
  EXPECT_EQ(maxX, ToPixelX(455) - 1);
  EXPECT_EQ(minY, ToPixelY(49));
  EXPECT_EQ(maxY, ToPixelY(255) - 1);

  struct Expected {
    const char* text;
    Colorref colour;
    int weight;
  };
  const Expected texts[] = {
      {"Ranuvelo", ColorNavy, 0},         {"RANUVELO Ver2.06", ColorTeal, 700},
      {"English Version", ColorBrown, 0}, {"<< Try Now, You Can Do It >>", ColorBrown, 0},
      {CreditLine, ColorTeal, 0},         {"Hit Any Key to Show Menu", ColorTeal, 0},
  };
  const auto calls = dc.Of(DrawCall::Text);
  std::string all;
  for (const auto& c : calls)
    all += ToUtf8(c.ch);
  for (const Expected& e : texts) {
    const size_t at = all.find(e.text);
    ASSERT_NE(at, std::string::npos) << e.text;
    // A byte offset in the joined text serves as an index into the calls, which holds as long as
    // every character up to there is one byte in UTF-8.
    for (size_t i = at; i < at + std::string(e.text).size(); ++i) {
      EXPECT_EQ(calls[i].textColor, e.colour) << e.text;
      EXPECT_EQ(calls[i].font.weight, e.weight) << e.text;
      EXPECT_EQ(calls[i].bkColor, ColorWhite);
    }
  }
  ResetTextScreen();
}

TEST(TitleScreen, EachTextStandsWhereItBelongs) {
  ResetTextScreen();
  ClientRect = {0, 0, 642, 402};
  RecordingDc dc;
  DrawTitleScreen(dc);
  // (y, x) in the enlarged layout of each text's first character.
  // A full-width letter is drawn folded, centred in its wide cell: a little right of it.
  const struct {
    const char* text;
    int y, x;
    bool fullWidth;
  } texts[] = {
      {"Ranuvelo", 88, 120, true},
      {"RANUVELO Ver2.06", 120, 144, true},
      {"English Version", 148, 192, false},
      {"<< Try Now, You Can Do It >>", 182, 128, true},
      {"(C) 2026 The Ranuvelo developers", 216, 128, false},
      {"Hit Any Key to Show Menu", 272, 304, false},
  };
  const auto calls = dc.Of(DrawCall::Text);
  std::string all;
  std::vector<size_t> starts;
  for (const auto& c : calls) {
    // Notes the byte where each call's character begins, so a match can be traced to its call even
    // after characters of several bytes.
    starts.push_back(all.size());
    all += ToUtf8(c.ch);
  }
  EnlargedLayout = 1;
  for (const auto& t : texts) {
    const size_t at = all.find(t.text);
    ASSERT_NE(at, std::string::npos) << t.text;
    const size_t call =
        static_cast<size_t>(std::find(starts.begin(), starts.end(), at) - starts.begin());
    // When no call begins at the match, find returns the end and the index equals calls.size().
    ASSERT_LT(call, calls.size()) << t.text;
    const FontUnitsResult fu = FontUnits(1.0);
    const int inset = t.fullWidth ? static_cast<int>(0.8 * fu.u) : fu.u;
    EXPECT_EQ(calls[call].x1, ToPixelX(t.x) + fu.cw - inset) << t.text;
    EXPECT_EQ(calls[call].y1, ToPixelY(t.y) + fu.ch - fu.u) << t.text;
  }
  // The rows of circles at y 48 and y 240, 25 each; the top one shares its corners with
  // the first and last side circles.
  int top = 0, bottom = 0;
  for (const auto& d : dc.Of(DrawCall::Ellipse)) {
    top += d.rect.top == ToPixelY(48 + 1);
    bottom += d.rect.top == ToPixelY(240 + 1);
  }
  // The side columns begin on the top row and end at y 224, one row above the bottom one, so their
  // two extra discs count only here.
  EXPECT_EQ(top, 25 + 2);
  EXPECT_EQ(bottom, 25);
  // The side circles: one per row from y 48 to 224 at x 56 and x 440.
  int left = 0, right = 0;
  for (const auto& d : dc.Of(DrawCall::Ellipse)) {
    left += d.rect.left == ToPixelX(56) + 1 || d.rect.left == ToPixelX(56);
    right += d.rect.left == ToPixelX(440) + 1 || d.rect.left == ToPixelX(440);
  }
  EXPECT_EQ(left, 12 + 2) << "12 down the side, and the corners of the top and bottom rows";
  EXPECT_EQ(right, 12 + 2);
  ResetTextScreen();
}
