/*
 * Checks how a menu table turns a key or a click into a target, how the last choice is marked, and
 * what a menu looks like when drawn. Drawing goes to a recording device context, whose calls are
 * then matched by position, font width and colour against values computed with ToPixelX, ToPixelY
 * and FontUnits. Those conversions depend on the globals ClientRect and EnlargedLayout, so a test
 * sets both to suit before it computes an expected pixel. The menu tables are global too and keep
 * their marks, hence the resets around each test.
 */
#include "screens/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/shift_jis.h"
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

  // Folds the 1-based numbers of the marked entries into one decimal number, so a single
  // comparison shows both which entry is marked and that no other is: entries 2 and 4 marked
  // together would give 24, and 0 means no mark. The walk ends at the entry whose label is null.
  static int Marked(const MenuItem* menu) {
    int marked = 0;
    for (int i = 0; menu[i].label; ++i) {
      if (menu[i].selected) marked = marked * 10 + i + 1;
    }
    return marked;
  }
};

}  // namespace

// A digit picks the entry at that position and yields its target; a key that picks nothing yields
// 0, as does a null menu. ESC gives 9001, the target of Return to Menu, in the submenus tried
// here, but 0 in the main menu. WordMenu has eight entries, so '8' is its return entry and '9' is
// already past the end.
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
  SelectMenuItem(MainMenu, '9');  // beyond the last entry
  SelectMenuItem(MainMenu, '0');
  EXPECT_EQ(Marked(MainMenu), 4);

  // Entry 9 is the return entry here: neither it nor ESC takes the mark from entry 3.
  SelectMenuItem(PositionMenu, '3');
  SelectMenuItem(PositionMenu, '9');
  SelectMenuItem(PositionMenu, 27);
  EXPECT_EQ(Marked(PositionMenu), 3);
  EXPECT_EQ(Marked(RandomMenu), 0) << "the same labels, another table";
}

TEST_F(MenusTest, EachMenuHasItsHeader) {
  const struct {
    const TextItem* header;
    const char* text;
  } headers[] = {
      {MainMenuHeader(), "●●●  Ranuvelo  ●●●"},
      {PositionMenuHeader(), "●●●  Position Practice  ●●●"},
      {RandomMenuHeader(), "●●●  Random Practice  ●●●"},
      {WordMenuHeader(), "●●●  English Word Practice  ●●●"},
      {RomajiMenuHeader(), "●●●  Japanese Romaji Practice  ●●●"},
      {KeyStatisticsMenuHeader(), "●●●  Key Statistics  ●●●"},
  };
  // A header is a list of one item closed by a null text. Its text is stored in code page 932
  // while these literals are UTF-8, hence the conversion before comparing.
  for (const auto& h : headers) {
    EXPECT_EQ(h.header[0].y, 1) << h.text;
    EXPECT_EQ(std::string(h.header[0].text), Utf8ToCp932(h.text)) << h.text;
    EXPECT_EQ(h.header[1].text, nullptr) << h.text;
  }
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
  // The header is 24 bytes at 8 units each, 192 units wide, so it starts at 320 - 96 = 224; the
  // margin and the disc's own inset of one pixel make 226.
  EXPECT_EQ(discs[0].rect.left, (320 - 4 * 24) + 1 + 1);  // x + 1 of the first circle cell

  const std::string text = dc.Text();
  EXPECT_NE(text.find("Ranuvelo"), std::string::npos);
  EXPECT_NE(text.find("Press Number key to select Menu"), std::string::npos);

  // Each entry: its label at (y, 160) and its digit four cells to the left, in the
  // enlarged layout; the marked one green and underlined, the others navy.
  ClientRect = {0, 0, 642, 402};
  // DrawMenu left the flag at 0, but the entries were drawn enlarged, so their expected pixels
  // must be computed with it set.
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
      // A label is recognised by its first letter at the label column; the row test above keeps
      // apart entries that start with the same letter, such as Position Practice and Practice
      // Record.
      if (t.x1 == ToPixelX(160) + fu.cw - fu.u && t.ch == static_cast<char32_t>(labels[n][0])) {
        labelSeen = true;
        EXPECT_EQ(t.textColor, want) << labels[n];
        EXPECT_EQ(t.bkColor, ColorWhite);
      }
      // Digits are drawn wide, 1.6 font units against 1 for the label letters, so the width tells
      // them apart. Half of that width, 0.8, is the offset that centres the digit in its cell.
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
  // The discs are drawn as ellipses, so the first character recorded as text is the space after
  // them.
  EXPECT_EQ(texts[0].ch, U' ');
  EXPECT_EQ(texts[0].textColor, ColorPurple);
  int teal = 0;
  for (const auto& t : texts)
    teal += t.textColor == ColorTeal;
  // Each character is one text call, spaces included, and nothing else on this screen is teal, so
  // the count is the hint's length.
  EXPECT_EQ(teal, 31);  // "Press Number key to select Menu"
}

namespace {

// One expected entry: its row in the enlarged layout, its label, and the value SelectMenuItem must
// give for its digit. The digit isn't stored because it follows from the position in the list, '1'
// for the first.
struct Entry {
  int y;
  const char* label;
  int target;
};

// The menus as the tables give them: every label at x 160 and its digit at x 128.
const struct {
  const char* name;
  MenuItem* menu;
  std::vector<Entry> entries;
} WholeMenus[] = {
    {"main",
     MainMenu,
     {{48, "Position Practice", 21},
      {80, "Random Practice", 22},
      {112, "English Word Practice", 23},
      {144, "Practice Record", 29},
      {176, "Exit", 9999},
      {208, "Japanese Romaji Practice", 24},
      {240, "Key Statistics", 25}}},  // beyond the first six
    {"position",
     PositionMenu,
     {{28, "Home Row", 401},
      {56, "Upper Row", 402},
      {84, "Home+Upper Row", 403},
      {112, "Lower Row", 404},
      {140, "Home+Lower Row", 405},
      {168, "Home+Upper+Lower Row", 406},
      {196, "Number Row", 407},
      {224, "All Row", 408},
      {252, "Return to Menu", 9001}}},
    {"random",
     RandomMenu,
     {{28, "Home Row", 501},
      {56, "Upper Row", 502},
      {84, "Home+Upper Row", 503},
      {112, "Lower Row", 504},
      {140, "Home+Lower Row", 505},
      {168, "Home+Upper+Lower Row", 506},
      {196, "Number Row", 507},
      {224, "All Row", 508},
      {252, "Return to Menu", 9001}}},
    {"word",
     WordMenu,
     {{32, "Basic English Word", 601},
      {64, "MSDOS Command", 602},
      {96, "C Language", 603},
      {128, "Pascal", 604},
      {160, "FORTRAN", 605},
      {192, "BASIC", 606},
      {224, "8086 Assembler", 607},
      {256, "Return to Menu", 9001}}},
    {"romaji",
     RomajiMenu,
     {{32, "Japanese Romaji Random", 701},
      {64, "Japanese Romaji Word", 702},
      {96, "Return to Menu", 9001}}},
    {"key statistics",
     KeyStatisticsMenu,
     {{32, "Key Statistics", 30},
      {64, "Weak Keys Practice", 509},
      {96, "Progress", 32},
      {128, "Return to Menu", 9001}}},
};

// The narrow-font characters drawn on the text row whose top is y (enlarged layout), and
// the x of the first of them.
std::string RowText(const RecordingDc& dc, int y, int& firstX) {
  // The conversions read this flag when called, so it is raised just for the row's pixel position.
  // It is then set to 0 rather than to its earlier value, so a caller that needs the enlarged
  // layout must set it again afterwards.
  EnlargedLayout = 1;
  const FontUnitsResult fu = FontUnits(1.0);
  const int baseline = ToPixelY(y) + fu.ch - fu.u;
  EnlargedLayout = 0;
  std::string out;
  firstX = -1;
  for (const DrawCall& t : dc.Of(DrawCall::Text)) {
    if (t.y1 != baseline || t.font.width != fu.u) continue;
    if (firstX < 0) firstX = t.x1;
    out += ToUtf8(t.ch);
  }
  return out;
}

}  // namespace

// Draws each table once with no marks, then reads every entry back from the recording by its row.
// The choices are made only after the drawing, since choosing can mark an entry and a marked one
// is no longer navy.
TEST_F(MenusTest, EveryMenuHoldsAndDrawsItsEntriesAsTheTablesSay) {
  ClientRect = {0, 0, 642, 402};
  for (const auto& m : WholeMenus) {
    ResetMenus();
    int count = 0;
    while (m.menu[count].label)
      ++count;
    // Must stop on a mismatch: the loop below indexes the table by the expected entries and would
    // run past its null label if the table were shorter.
    ASSERT_EQ(count, static_cast<int>(m.entries.size())) << m.name;
    RecordingDc dc;
    // The main header serves for all the tables, as only the entry rows and the hint row are read
    // back.
    DrawMenu(dc, m.menu, MainMenuHeader());
    EnlargedLayout = 1;
    const FontUnitsResult fu = FontUnits(1.0);
    const int labelX = ToPixelX(160) + fu.cw - fu.u;
    const int digitX = ToPixelX(128) + fu.cw - static_cast<int>(0.8 * fu.u);
    EnlargedLayout = 0;
    for (size_t i = 0; i < m.entries.size(); ++i) {
      const Entry& e = m.entries[i];
      const std::string where = std::string(m.name) + " " + e.label;
      EXPECT_STREQ(m.menu[i].label, e.label) << where;
      int x = 0;
      EXPECT_EQ(RowText(dc, e.y, x), e.label) << where << ": the label on its row, alone";
      EXPECT_EQ(x, labelX) << where;
      EnlargedLayout = 1;
      const int baseline = ToPixelY(e.y) + fu.ch - fu.u;
      EnlargedLayout = 0;
      int digits = 0;
      for (const DrawCall& t : dc.Of(DrawCall::Text)) {
        if (t.y1 != baseline || t.font.width == fu.u) continue;
        ++digits;
        EXPECT_EQ(t.ch, static_cast<char32_t>('1' + i)) << where;  // drawn wide
        EXPECT_EQ(t.x1, digitX) << where;
        EXPECT_EQ(t.textColor, ColorNavy) << where;
      }
      EXPECT_EQ(digits, 1) << where;
      EXPECT_EQ(SelectMenuItem(m.menu, '1' + static_cast<int>(i)), e.target) << where;
    }
    // With nine entries '1' + count is ':', the character after '9', so this also tries a key that
    // is no digit.
    EXPECT_EQ(SelectMenuItem(m.menu, '1' + count), 0) << m.name << ": no entry beyond the last";
    int x = 0;
    EXPECT_EQ(RowText(dc, 288, x), "Press Number key to select Menu") << m.name;
    EnlargedLayout = 1;
    EXPECT_EQ(x, ToPixelX(232) + fu.cw - fu.u) << m.name;
    EnlargedLayout = 0;
  }
  ResetMenus();
}

TEST_F(MenusTest, TheMarkIsALineRightUnderTheLabel) {
  ClientRect = {0, 0, 642, 402};
  SelectMenuItem(WordMenu, '4');  // "Pascal" at y 128
  RecordingDc dc;
  DrawMenu(dc, WordMenu, WordMenuHeader());
  const auto lines = dc.Of(DrawCall::Line);
  ASSERT_EQ(lines.size(), 1u);
  EnlargedLayout = 1;
  // The line's offset is the smaller of a 16-unit cell's height and width in pixels, here 20 both
  // ways. The label's top is at 128 x 1.25 + 1 = 161, so the line lies at 161 + 20 + 1 = 182.
  const int d = std::min(ToPixelY(16) - ToPixelY(0), ToPixelX(16) - ToPixelX(0));
  EXPECT_EQ(lines[0].y1, ToPixelY(128) + d + 1);
  EXPECT_EQ(lines[0].y2, lines[0].y1);
  EXPECT_EQ(lines[0].x1, ToPixelX(160));
  EXPECT_EQ(lines[0].x2, ToPixelX(160 + 8 * 6));
  EXPECT_EQ(lines[0].penWidth, ToPixelY(1) - ToPixelY(0) + 1);
  EnlargedLayout = 0;
}

TEST_F(MenusTest, TheHeaderStandsInTheNormalLayoutWhateverCameBefore) {
  ClientRect = {0, 0, 642, 402};
  RecordingDc dc;
  EnlargedLayout = 1;  // left so by an enlarged screen
  DrawMenu(dc, RomajiMenu, RomajiMenuHeader());
  EXPECT_EQ(EnlargedLayout, 0);
  const auto texts = dc.Of(DrawCall::Text);
  ASSERT_FALSE(texts.empty());
  const FontUnitsResult fu = FontUnits(1.0);
  // "●●●  Japanese Romaji Practice  ●●●" is 40 bytes: it starts at x 320 - 4 x 40.
  EXPECT_EQ(texts[0].textColor, ColorPurple);
  EXPECT_EQ(texts[0].y1, ToPixelY(1) + fu.ch - fu.u);
  const auto discs = dc.Of(DrawCall::Ellipse);
  ASSERT_FALSE(discs.empty());
  EXPECT_EQ(discs[0].rect.left, ToPixelX(320 - 4 * 40) + 1);
}

TEST_F(MenusTest, AClickOnAnEntryGivesItsDigitAndElsewhereNothing) {
  // A hit area runs from the digit's left edge at x 128 to the end of the label and is 16 units
  // high, with its right and bottom edges outside. For Random Practice at y 80 that is 128 x 1.25
  // + 1 = 161 up to but not including 280 x 1.25 + 1 = 351 across, and 101 up to 121 down. The gap
  // between digit and label belongs to the area.
  const struct {
    int width, height;
    const MenuItem* menu;
    int px, py;
    int key;
  } cases[] = {
      // 642 x 402: a unit of the 512 x 320 layout is 1.25 pixels, after a 1-pixel margin.
      {642, 402, MainMenu, 161, 61, '1'},   // the first entry, its first pixel
      {642, 402, MainMenu, 370, 80, '1'},   // and the last of "Position Practice"
      {642, 402, MainMenu, 161, 101, '2'},  // the digit's first pixel
      {642, 402, MainMenu, 350, 120, '2'},  // the label's last pixel
      {642, 402, MainMenu, 250, 110, '2'},
      {642, 402, MainMenu, 351, 110, 0},  // just past "Random Practice"
      {642, 402, MainMenu, 160, 110, 0},  // just left of the digit
      {642, 402, MainMenu, 200, 100, 0},  // between two entries
      {642, 402, MainMenu, 200, 121, 0},
      {642, 402, MainMenu, 230, 230, '5'},  // "Exit"
      {642, 402, MainMenu, 300, 230, 0},    // past "Exit", where longer labels reach
      {642, 402, MainMenu, 320, 10, 0},     // the header
      {642, 402, MainMenu, 400, 371, 0},    // the hint
      {642, 402, MainMenu, 180, 271, '6'},
      {642, 402, RomajiMenu, 200, 41, '1'},
      {642, 402, RomajiMenu, 200, 121, '3'},
      {642, 402, RomajiMenu, 200, 141, 0},  // below the last entry
      // 1282 x 802: 2.5 pixels a unit.
      {1282, 802, PositionMenu, 321, 631, '9'},
      {1282, 802, PositionMenu, 680, 670, '9'},
      {1282, 802, PositionMenu, 681, 650, 0},
      {1282, 802, PositionMenu, 500, 671, 0},
      {1282, 802, nullptr, 500, 650, 0},
  };
  for (const auto& c : cases) {
    ClientRect = {0, 0, c.width, c.height};
    EnlargedLayout = 0;
    EXPECT_EQ(MenuKeyAtPixel(c.menu, c.px, c.py), c.key) << c.width << ": " << c.px << "," << c.py;
    EXPECT_EQ(EnlargedLayout, 0) << "the layout is left as it was";
  }
}
