#include "screens/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/screen_state.h"
#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

namespace {

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenus();
    ResetScreenState();
    ResetTextScreen();
  }
  void TearDown() override { ResetMenus(); }

  static int Marked(const MenuItem* menu) {
    int marked = 0;
    for (int i = 0; menu[i].label; ++i) {
      if (menu[i].selected) marked = marked * 10 + i + 1;
    }
    return marked;
  }
};

}  // namespace

TEST_F(MenusTest, DigitsChooseTheirEntry) {
  const struct {
    MenuItem* menu;
    int key;
    int target;
  } cases[] = {
      {MainMenu, '1', 21},      {MainMenu, '2', 22},       {MainMenu, '3', 23},
      {MainMenu, '4', 29},      {MainMenu, '5', 9999},     {MainMenu, '6', 24},
      {MainMenu, '0', 0},       {MainMenu, 27, 0},         {MainMenu, 'a', 0},
      {MainMenu, ' ', 0},       {MainMenu, 13, 0},         {PositionMenu, '1', 401},
      {PositionMenu, '8', 408}, {PositionMenu, '9', 9001}, {PositionMenu, 27, 9001},
      {RandomMenu, '3', 503},   {RandomMenu, 27, 9001},    {WordMenu, '7', 607},
      {WordMenu, '8', 9001},    {WordMenu, '9', 0},        {WordMenu, 27, 9001},
      {RomajiMenu, '2', 702},   {RomajiMenu, '3', 9001},   {RomajiMenu, '4', 0},
      {nullptr, '1', 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectMenuItem(c.menu, c.key), c.target) << c.key;
  }
}

TEST_F(MenusTest, OnlyTheEntryChosenLastIsMarked) {
  EXPECT_EQ(Marked(MainMenu), 0);
  SelectMenuItem(MainMenu, '2');
  EXPECT_EQ(Marked(MainMenu), 2);
  SelectMenuItem(MainMenu, '4');
  EXPECT_EQ(Marked(MainMenu), 4);
  SelectMenuItem(MainMenu, '5');  // Exit never becomes marked
  SelectMenuItem(MainMenu, '7');  // beyond the last entry
  SelectMenuItem(MainMenu, '0');
  EXPECT_EQ(Marked(MainMenu), 4);

  SelectMenuItem(PositionMenu, '3');
  SelectMenuItem(PositionMenu, '9');
  SelectMenuItem(PositionMenu, 27);
  EXPECT_EQ(Marked(PositionMenu), 3);
  EXPECT_EQ(Marked(RandomMenu), 0) << "the same labels, another table";
}

TEST_F(MenusTest, DrawMenuDrawsHeaderHintAndEntries) {
  ClientRect = {0, 0, 642, 402};
  SelectMenuItem(MainMenu, '2');
  RecordingDc dc;
  DrawMenu(dc, MainMenu, MainMenuHeader());

  EXPECT_EQ(CurrentMenu, MainMenu);
  EXPECT_EQ(EnlargedLayout, 0);
  ASSERT_FALSE(dc.calls.empty());
  EXPECT_EQ(dc.calls[0].kind, DrawCall::Fill) << "a full redraw starts with a clear screen";
  EXPECT_EQ(dc.calls[0].color, 0xFFFFFFu);

  // Header: "●●●  Ranuvelo  ●●●" centred in the 640 layout; six purple discs.
  const auto discs = dc.Of(DrawCall::Ellipse);
  ASSERT_EQ(discs.size(), 6u);
  EXPECT_EQ(discs[0].rect.left, (320 - 4 * 24) + 1 + 1);  // x + 1 of the first circle cell

  const std::string text = dc.Text();
  EXPECT_NE(text.find("Ranuvelo"), std::string::npos);
  EXPECT_NE(text.find("Press Number key to select Menu"), std::string::npos);

  // Each entry: its label at (y, 160) and its digit four cells to the left, in the
  // enlarged layout; the marked one green and underlined, the others navy.
  ClientRect = {0, 0, 642, 402};
  EnlargedLayout = 1;
  const FontUnitsResult fu = FontUnits(1.0);
  const int labelsY[] = {48, 80, 112, 144, 176, 208};
  const char* labels[] = {"Position Practice",
                          "Random Practice",
                          "English Word Practice",
                          "Practice Record",
                          "Exit",
                          "Japanese Romaji Practice"};
  const auto texts = dc.Of(DrawCall::Text);
  for (int n = 0; n < 6; ++n) {
    const int y = ToPixelY(labelsY[n]) + fu.ch - fu.u;
    const Colorref want = n == 1 ? ColorGreen : ColorNavy;
    bool labelSeen = false;
    bool digitSeen = false;
    for (const auto& t : texts) {
      if (t.y1 != y) continue;
      if (t.x1 == ToPixelX(160) + fu.cw - fu.u && t.ch == static_cast<char32_t>(labels[n][0])) {
        labelSeen = true;
        EXPECT_EQ(t.textColor, want) << labels[n];
        EXPECT_EQ(t.bkColor, ColorWhite);
      }
      if (t.ch == static_cast<char32_t>('1' + n) && t.font.width == static_cast<int>(1.6 * fu.u)) {
        digitSeen = true;
        EXPECT_EQ(t.x1, ToPixelX(128) + fu.cw - static_cast<int>(0.8 * fu.u));
        EXPECT_EQ(t.textColor, want);
      }
    }
    EXPECT_TRUE(labelSeen) << labels[n];
    EXPECT_TRUE(digitSeen) << labels[n];
  }
  const auto lines = dc.Of(DrawCall::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, ColorGreen);
  EXPECT_EQ(lines[0].x1, ToPixelX(160));
  EXPECT_EQ(lines[0].x2, ToPixelX(160 + 8 * 15));  // "Random Practice"
  EnlargedLayout = 0;
}

TEST_F(MenusTest, HeaderAndHintColours) {
  ClientRect = {0, 0, 642, 402};
  RecordingDc dc;
  DrawMenu(dc, WordMenu, WordMenuHeader());
  const auto texts = dc.Of(DrawCall::Text);
  // The header comes first, in purple; the hint next, in teal.
  ASSERT_GT(texts.size(), 2u);
  EXPECT_EQ(texts[0].ch, U' ');
  EXPECT_EQ(texts[0].textColor, ColorPurple);
  int teal = 0;
  for (const auto& t : texts)
    teal += t.textColor == ColorTeal;
  EXPECT_EQ(teal, 31);  // "Press Number key to select Menu"
}
