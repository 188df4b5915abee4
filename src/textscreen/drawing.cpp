/*
 * Drawing helpers on top of the text screen: lists of texts, boxes, key legends and underlines.
 * Callers give logical positions, y before x, which become pixels through ToPixelX and ToPixelY at
 * the moment of the call. The results therefore depend on ClientRect and EnlargedLayout as they
 * stand then, and callers must set the layout first.
 */
#include "textscreen/drawing.h"

#include <algorithm>
#include <cstring>

#include "textscreen/text_screen.h"

namespace {

// The right and bottom edges are one less than where a neighbour starting at x2 or y2 would begin.
// With a client area 642 wide, x 100 to 200 gives 101 to 200, and the next box starts at 201.
PixelRect ToPixelRect(int y1, int x1, int y2, int x2) {
  return {ToPixelX(x1), ToPixelY(y1), ToPixelX(x2) - 1, ToPixelY(y2) - 1};
}

}  // namespace

void ClearScreen(DeviceContext& dc) {
  dc.FillRect(ClientRect, ColorWhite);
}

void PutTextList(DeviceContext& dc, const TextItem* list) {
  for (; list->text != nullptr; ++list)
    PutText(dc, list->y, list->x, list->text);
}

void BlankTextList(DeviceContext& dc, const TextItem* list) {
  for (; list->text != nullptr; ++list)
    BlankText(dc, list->y, list->x, list->text);
}

void PutCentredList(DeviceContext& dc, const TextItem* list) {
  for (; list->text != nullptr; ++list)
    PutCentredText(dc, list->y, list->text);
}

void PutCentredText(DeviceContext& dc, int y, const char* text) {
  // Centres in 640 units, so EnlargedLayout must be 0. Half of 8 units a byte is 4: a header of 24
  // bytes starts at 320 - 96 = 224. A double-byte character counts as two bytes and fills two
  // columns, so strlen fits both kinds.
  PutText(dc, y, 320 - 4 * static_cast<int>(std::strlen(text)), text);
}

void FillBox(DeviceContext& dc, int y1, int x1, int y2, int x2, Colorref color) {
  dc.FillRect(ToPixelRect(y1, x1, y2, x2), color);
}

void FramedBox(DeviceContext& dc, int y1, int x1, int y2, int x2, Colorref inner, Colorref outer,
               int leftInset, int topInset, int rightInset, int bottomInset) {
  const PixelRect r = ToPixelRect(y1, x1, y2, x2);
  // The insets are pixels, not logical units, and do not shrink with the window.
  const PixelRect in{r.left + leftInset, r.top + topInset, r.right - rightInset,
                     r.bottom - bottomInset};
  // Fails for a negative inset or when a small box lets the insets meet: 10 pixels wide with 6 on
  // both sides puts left at 6 and right at 4. The strips below would then be wrong, so the two
  // fills are simply laid over each other.
  const bool nested = in.left >= r.left && in.top >= r.top && in.right <= r.right &&
                      in.bottom <= r.bottom && in.left < in.right && in.top < in.bottom;
  if (!nested) {
    dc.FillRect(r, outer);
    dc.FillRect(in, inner);
    return;
  }
  // The same pixels as the outer fill under the inner one, each written once.
  dc.FillRect({r.left, r.top, r.right, in.top}, outer);
  dc.FillRect({r.left, in.bottom, r.right, r.bottom}, outer);
  dc.FillRect({r.left, in.top, in.left, in.bottom}, outer);
  dc.FillRect({in.right, in.top, r.right, in.bottom}, outer);
  dc.FillRect(in, inner);
}

// Turns the key into its full-width Shift_JIS character, the reverse of what FoldToAscii does for
// letters and digits: 'A' 0x41 + 0x1F gives 0x8260, 'a' 0x61 + 0x20 gives 0x8281. A key with no
// case here stays a blank cell.
void KeyGlyph(DeviceContext& dc, int y, int x, unsigned char key, double scale) {
  char legend[3] = {'\x81', '\x40', 0};  // the ideographic space: a blank cell
  if (key >= 'A' && key <= 'Z') {
    legend[0] = '\x82';
    legend[1] = static_cast<char>(key + 0x1F);
  } else if (key >= 'a' && key <= 'z') {
    legend[0] = '\x82';
    legend[1] = static_cast<char>(key + 0x20);
  } else if (key >= '0' && key <= '9') {
    legend[0] = '\x82';
    legend[1] = static_cast<char>(key + 0x1F);
  } else {
    switch (key) {
      case ',':
        legend[1] = '\x43';
        break;
      case '.':
        legend[1] = '\x44';
        break;
      case ';':
        legend[1] = '\x47';
        break;
      case ':':
        legend[1] = '\x46';
        break;
      case '\'':
        legend[1] = '\x66';
        break;
      case '\r':
        // Two single-byte letters take the same two columns as one full-width character.
        legend[0] = 'C';
        legend[1] = 'R';
        break;
      default:
        break;
    }
  }
  PutTextScaled(dc, y, x, legend, scale);
}

void Underline(DeviceContext& dc, int y, int x, const char* text, int drop, Colorref color) {
  y = std::max(y, 1);
  x = std::max(x, 1);
  const int h = ToPixelY(16) - ToPixelY(0);
  const int w = ToPixelX(16) - ToPixelX(0);
  // The glyph size follows the tighter direction, so the line keeps to the smaller measure and
  // stays near the text in a stretched window. At 642 x 402 in the plain layout, y 100 gives 101 +
  // 16 + 1 = 118 plus drop, which is in pixels.
  const int d = std::min(h, w);
  const int penWidth = ToPixelY(1) - ToPixelY(0) + 1;
  const int lineY = drop + ToPixelY(y) + d + 1;
  const int xFrom = ToPixelX(x);
  const int xTo = ToPixelX(x + 8 * static_cast<int>(std::strlen(text)));
  dc.Line(xFrom, lineY, xTo, lineY, penWidth, color);
}
