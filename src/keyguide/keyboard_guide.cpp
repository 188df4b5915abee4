/*
 * Draws the practice keyboard and hands, and changes single caps or fingertips as keys are asked
 * for and typed. BuildKeyPositions has to run first, since ShowKey and MarkFinger find a key
 * through the table it fills and draw nothing for a key without a place. Places are rows and
 * columns counted from 1, which KeyOrigin turns into logical coordinates and FingerForColumn into
 * a finger.
 */
#include "keyguide/keyboard_guide.h"

#include <algorithm>
#include <cstddef>

#include "content/keyboard.h"
#include "content/practice_content.h"
#include "textscreen/text_screen.h"

// Fingers 1 to 10 sit at indexes 0 to 9, left to right; 5 and 6 are never marked, as no column
// maps to them.
const Finger FingerTable[10] = {
    {344, 86, 26},  {322, 120, 32}, {317, 160, 32}, {322, 200, 32}, {352, 244, 40},
    {352, 316, 40}, {322, 368, 32}, {317, 408, 32}, {322, 448, 32}, {344, 488, 26},
};

const TextItem KeyguideHideHint[] = {{16, 1, "Press Space key to hide Keyguide"}, {0, 0, nullptr}};
const TextItem KeyguideShowHint[] = {{16, 1, "Press Space key to show Keyguide"}, {0, 0, nullptr}};
const TextItem AdviceHideKeyguide[] = {
    {320, 80, "Please press Space key to hide Keyguide and try again"}, {0, 0, nullptr}};
const TextItem AdviceShowKeyguide[] = {
    {320, 80, "Please press Space key to show Keyguide and try again"}, {0, 0, nullptr}};

KeyPos KeyPositionTable[128];

namespace {

Colorref CapColour(int row, int column) {
  return IsHomeKey(row, column) ? ColorMagenta : ColorGrey;
}

}  // namespace

void BuildKeyPositions() {
  for (KeyPos& p : KeyPositionTable)
    p = {};
  // Only letters and digits get a place, so the semicolon and the comma are drawn as caps but
  // ShowKey ignores them. S becomes row 3, column 2.
  auto place = [](int key) {
    for (int row = 1; row <= 4; ++row) {
      const char* keys = KeyboardRows[row - 1];
      for (int i = 0; i < 100 && keys[i] != 0; ++i) {
        if (keys[i] == key) {
          KeyPositionTable[key] = {row, i + 1};
          break;
        }
      }
    }
  };
  for (int key = 'A'; key <= 'Z'; ++key)
    place(key);
  for (int key = '0'; key <= '9'; ++key)
    place(key);
}

KeyPos KeyPosition(int key) {
  if (key >= 'a' && key <= 'z') key -= 32;
  // Tested before the table is read, so a code outside its 128 entries is never used as an index.
  const bool known = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (!known || KeyPositionTable[key].row == 0) return {};
  return KeyPositionTable[key];
}

KeyAnchor KeyOrigin(int row, int column) {
  // S at row 3, column 2 gives y 192 and x 48 + 32 + 32 = 112. The cap's frame starts 4 units left
  // of that x.
  return {64 * row,
          48 * (column - 1) + GuideKeyboard.rowIndents[static_cast<size_t>(row - 1)] + 32};
}

bool IsHomeKey(int row, int column) {
  if (row != GuideKeyboard.homeRow) return false;
  for (int c : GuideKeyboard.homeColumns) {
    if (c == column) return true;
  }
  return false;
}

int FingerForColumn(int column) {
  const std::size_t last = GuideKeyboard.fingers.size();
  // Clamps the column to 1..11 before indexing, so column 0 takes finger 1 and column 13 takes
  // finger 10.
  return GuideKeyboard.fingers[std::min(static_cast<std::size_t>(std::max(column, 1)), last) - 1];
}

void ShowNextKey(DeviceContext& dc, int key) {
  dc.SetTextColor(ColorBlue);
  BoldText = 0;
  KeyGlyph(dc, 33, 273, static_cast<unsigned char>(key), 3.0);
  BoldText = 0;
  dc.SetTextColor(ColorBlack);
}

namespace {

void DrawKeyCap(DeviceContext& dc, int row, int c, unsigned char key, KeyboardStyle style) {
  const KeyAnchor a = KeyOrigin(row, c);
  const Colorref cap = CapColour(row, c);
  dc.SetBkColor(cap);
  if (style == CapsWithLabels || style == CapsWithoutLabels) {
    FramedBox(dc, a.y0, a.x0 - 4, a.y0 + 48, a.x0 + 36, cap, ColorBlack, 1, 1, 1, 1);
  }
  if (style == CapsWithLabels || style == LabelsOnly) {
    SetColors(dc, ColorBlack, cap);
    KeyGlyph(dc, a.y0 + 16, a.x0 + 8, key, 1.8);
  }
  // Covers only the inside of the cap, so the frame around it survives.
  if (style == LabelsBlanked) ClearLabel(dc, a.y0, a.x0, cap);
}

}  // namespace

void DrawKeyRow(DeviceContext& dc, int row, const char* keys, KeyboardStyle style) {
  dc.SetTextColor(ColorBlack);
  for (int c = 1; c <= 13 && keys[c - 1] != 0; ++c)
    DrawKeyCap(dc, row, c, static_cast<unsigned char>(keys[c - 1]), style);
  SetColors(dc, ColorBlack, ColorWhite);
}

void RedrawCapsUnderNextKey(DeviceContext& dc, KeyboardStyle style) {
  // The glyph's box: two cells of 8 units at scale 3.0 from x 273.
  constexpr int left = 273, right = 273 + 2 * 8 * 3;
  const char* keys = KeyboardRows[0];
  dc.SetTextColor(ColorBlack);
  for (int c = 1; c <= 13 && keys[c - 1] != 0; ++c) {
    const KeyAnchor a = KeyOrigin(1, c);
    // Only caps that overlap the glyph's box from 273 to 321 are redrawn: columns 6 and 7, whose
    // frames span 268 to 308 and 316 to 356. Column 5 ends at 260 and column 8 starts at 364.
    if (a.x0 - 4 < right && a.x0 + 36 > left) {
      DrawKeyCap(dc, 1, c, static_cast<unsigned char>(keys[c - 1]), style);
    }
  }
  SetColors(dc, ColorBlack, ColorWhite);
}

void DrawKeyboard(DeviceContext& dc, KeyboardStyle style) {
  for (int row = 1; row <= 4; ++row)
    DrawKeyRow(dc, row, KeyboardRows[row - 1], style);
}

// Repaints the label area of one cap and leaves its frame alone, so a later call with LookNormal
// undoes a highlight or a wrong mark. A highlight swaps the colours: the letter takes the cap
// colour on black.
void ShowKey(DeviceContext& dc, int key, KeyLook look) {
  if (key == 0) return;
  const KeyPos p = KeyPosition(key);
  if (p.row == 0) return;
  const KeyAnchor a = KeyOrigin(p.row, p.column);
  const Colorref cap = CapColour(p.row, p.column);
  Colorref fill = cap;
  Colorref text = ColorBlack;
  switch (look) {
    case LookHighlighted:
      fill = ColorBlack;
      text = cap;
      break;
    case LookWrong:
      fill = ColorRed;
      break;
    case LookNormal:
    case LookUnlabelled:
      break;
  }
  ClearLabel(dc, a.y0, a.x0, fill);
  dc.SetBkColor(fill);
  dc.SetTextColor(text);
  if (look != LookUnlabelled) {
    KeyGlyph(dc, a.y0 + 16, a.x0 + 8, static_cast<unsigned char>(key), 1.8);
  }
  SetColors(dc, ColorBlack, ColorWhite);
}

void ClearLabel(DeviceContext& dc, int y0, int x0, Colorref colour) {
  FillBox(dc, y0 + 9, x0 + 1, y0 + 39, x0 + 31, colour);
}

void FingerTip(DeviceContext& dc, int y, int x, int width, Colorref colour) {
  FillDisc(dc, y - 3, x + 4, y + 11, x + width - 4, colour, colour);
  FillBox(dc, y + 4, x + 4, y + 24, x + width - 4, colour);
}

void DrawFinger(DeviceContext& dc, int finger, bool on) {
  const Finger& f = FingerTable[finger - 1];
  const Colorref colour = on ? ColorAmber : ColorWhite;
  // The disc rounds the tip and the box starts at its middle, hiding the lower half. Switching a
  // finger off paints the same shapes white.
  FillDisc(dc, f.y - 8, f.x, f.y + 8, f.x + f.width, colour, colour);
  // Down to logical 416, past the bottom of the screen: the finger reaches the window edge.
  FillBox(dc, f.y, f.x, 416, f.x + f.width, colour);
  if (on) FingerTip(dc, f.y, f.x, f.width, ColorLightYellow);
}

void DrawHands(DeviceContext& dc, bool on) {
  for (int finger = 1; finger <= 10; ++finger)
    DrawFinger(dc, finger, on);
}

// Repaints just the tip of the finger that strikes the key: G in column 5 belongs to finger 4.
// Unmarking restores the light yellow that DrawFinger gives a lit finger, so it suits hands drawn
// with on set.
void MarkFinger(DeviceContext& dc, int key, bool unmark) {
  if (key == 0) return;
  const KeyPos p = KeyPosition(key);
  if (p.row == 0) return;
  const Finger& f = FingerTable[FingerForColumn(p.column) - 1];
  FingerTip(dc, f.y, f.x, f.width, unmark ? ColorLightYellow : ColorBlack);
}
