#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

TEST(TitleScreen, DrawsTheFrameOfCirclesAndTheTexts) {
  ResetTextScreen();
  ClientRect = {0, 0, 642, 402};
  RecordingDc dc;
  DrawTitleScreen(dc);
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
    for (size_t i = at; i < at + std::string(e.text).size(); ++i) {
      EXPECT_EQ(calls[i].textColor, e.colour) << e.text;
      EXPECT_EQ(calls[i].font.weight, e.weight) << e.text;
      EXPECT_EQ(calls[i].bkColor, ColorWhite);
    }
  }
  ResetTextScreen();
}
