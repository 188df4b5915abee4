/*
 * Emulates a text-mode screen on a device context: logical positions are stretched to the client
 * area and strings of Shift_JIS bytes are drawn cell by cell. PutText, PutTextScaled and BlankText
 * all end in TextOutCells, which classifies the whole string, picks fonts from FontUnits and
 * places each character on its own. ClientRect, EnlargedLayout and BoldText are shared state read
 * at every call, so they must be right before drawing starts.
 */
#include "textscreen/text_screen.h"

#include <algorithm>

#include "platform/shift_jis.h"

PixelRect ClientRect;
int EnlargedLayout = 0;
int BoldText = 0;
int UseEnglish = 1;

namespace {

// Bytes from 0xA0 to 0xDF count as single characters; a lead byte makes the byte after it part of
// the same character.
bool IsLeadByte(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
}

}  // namespace

void ResetTextScreen() {
  ClientRect = {};
  EnlargedLayout = 0;
  BoldText = 0;
  UseEnglish = 1;
}

int ToPixelX(int v) {
  // The lower bound keeps the span positive while ClientRect is still empty or the window is tiny.
  const int span = std::max(ClientRect.right - 2, 1);
  // Multiplying before dividing keeps the precision. With a client width of 800, the middle is 320
  // * 798 / 640 + 1 = 400, and 256 in the enlarged layout gives the same pixel.
  return v * span / (EnlargedLayout ? 512 : 640) + 1;
}

int ToPixelY(int v) {
  const int span = std::max(ClientRect.bottom - 2, 1);
  return v * span / (EnlargedLayout ? 320 : 400) + 1;
}

// The glyph unit is the smaller of the two directions, so letters keep their proportions in a
// stretched window. At 642 x 402 in the plain layout and scale 1, u, cw and ch are all 8, giving a
// font 16 high. The scale changes u but not cw and ch.
FontUnitsResult FontUnits(double scale) {
  const int a = EnlargedLayout ? 60 : 80;
  const int b = EnlargedLayout ? 40 : 50;
  const int w = ClientRect.right - 2;
  const int h = ClientRect.bottom - 2;
  const int uw = std::max(static_cast<int>(w * scale / a), 1);
  const int uh = std::max(static_cast<int>(h * scale / b), 1);
  return {std::min(uw, uh), std::max(w / a, 1), std::max(h / b, 1)};
}

// Returns the highest class found, 0 for text without double-byte characters. Classes from 5 up
// (kana and whatever else is not listed) call for the Japanese font, so a single kana decides for
// the whole string.
int ClassifyText(const char* text) {
  int cls = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < 2048 && p[i] != 0; ++i) {
    if (!IsLeadByte(p[i])) continue;
    const unsigned lead = p[i];
    const unsigned trail = p[i + 1];
    int c = 7;
    if (lead == 0x81) {
      c = 2;
    } else if (lead == 0x82 && trail >= 0x4F && trail <= 0x59) {
      c = 3;
    } else if (lead == 0x82 && trail >= 0x60 && trail <= 0x9A) {
      c = 4;
    } else if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) {
      c = 5;
    } else if (lead == 0x83 && trail >= 0x40 && trail <= 0x96) {
      c = 6;
    }
    cls = std::max(cls, c);
    // A lead byte at the very end has no partner; stepping over the terminator would read past the
    // string.
    if (trail == 0) break;
    ++i;
  }
  return cls;
}

char FoldToAscii(unsigned code) {
  switch (code) {
    case 0x8140:
      return ' ';
    case 0x8143:
      return ',';
    case 0x8144:
      return '.';
    case 0x8147:
      return ';';
    case 0x815E:
      return '/';
    case 0x815F:
      return '\\';
    case 0x8181:
      return '=';
    case 0x8183:
      return '<';
    case 0x8184:
      return '>';
    case 0x819C:
      return '*';
    default:
      break;
  }
  const unsigned trail = code & 0xFF;
  // The offsets undo the full-width codes: 0x8260 gives 0x60 - 0x1F = 0x41, 'A'. Codes not covered
  // become a space.
  if (code >= 0x824F && code <= 0x8258) return static_cast<char>(trail - 0x1F);
  if (code >= 0x8260 && code <= 0x8279) return static_cast<char>(trail - 0x1F);
  if (code >= 0x8281 && code <= 0x829A) return static_cast<char>(trail - 0x20);
  return ' ';
}

FontSpec MakeFontSpec(int height, int width, TextMode mode) {
  FontSpec f;
  f.height = height;
  f.width = width;
  f.weight = BoldText == 1 ? 700 : 0;
  f.charSet = mode == LatinMode ? 0 : 1;
  f.outPrecision = 2;
  f.quality = 2;
  f.pitchAndFamily = 1;
  f.faceName = mode == LatinMode ? LatinFaceName : JapaneseFaceName;
  return f;
}

void SetColors(DeviceContext& dc, Colorref text, Colorref background) {
  dc.SetTextColor(text);
  dc.SetBkColor(background);
}

void PutText(DeviceContext& dc, int y, int x, const char* text) {
  TextOutCells(dc, y, x, text, 1.0, 0);
}

void PutTextScaled(DeviceContext& dc, int y, int x, const char* text, double scale) {
  TextOutCells(dc, y, x, text, scale, 0);
}

void BlankText(DeviceContext& dc, int y, int x, const char* text) {
  TextOutCells(dc, y, x, text, 1.0, 1);
}

void TextOutCells(DeviceContext& dc, int y, int x, const char* text, double scale, int blank) {
  // Judged on the original text even when blanking, so the cells are laid out in the same mode and
  // font size as when the text was drawn.
  const TextMode mode = ClassifyText(text) >= 5 ? JapaneseMode : LatinMode;
  const FontUnitsResult fu = FontUnits(scale);
  const int u = fu.u;
  const FontSpec mainFont = MakeFontSpec(2 * u, u, mode);
  const FontSpec wideFont = MakeFontSpec(2 * u, static_cast<int>(1.6 * u), LatinMode);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  int i = 0;
  while (i < 255 && p[i] != 0) {
    const int start = i;
    unsigned code = p[i];
    bool wide = false;
    if (IsLeadByte(p[i])) {
      if (p[i + 1] == 0) break;
      code = blank ? 0x8140 : (p[i] << 8 | p[i + 1]);
      wide = true;
      i += 2;
    } else {
      ++i;
    }
    // The place comes from the byte index, not from the widths of earlier glyphs, so columns line
    // up in any font. At scale 2 the byte at index 2 stands 32 units right of x.
    const int px = ToPixelX(static_cast<int>(start * 8 * scale + x));
    const int py = ToPixelY(y);
    if (mode == JapaneseMode) {
      const char32_t ch = wide ? Cp932PairToUnicode(static_cast<unsigned char>(code >> 8),
                                                    static_cast<unsigned char>(code & 0xFF))
                               : Cp932ByteToUnicode(static_cast<unsigned char>(code));
      // Subtracting u keeps the glyph's vertical middle at py + ch whatever the scale, so enlarged
      // text grows up and down alike.
      if (ch != 0) dc.TextOut(px + fu.cw - u, py + fu.ch - u, ch, mainFont);
    } else if (!wide) {
      const char32_t ch = Cp932ByteToUnicode(static_cast<unsigned char>(code));
      if (ch != 0) dc.TextOut(px + fu.cw - u, py + fu.ch - u, ch, mainFont);
    } else if (code == 0x819C) {
      // Drawn as a disc, always purple whatever the text colour. In Japanese mode the same
      // character comes from the font.
      DrawBullet(dc, y, x + 8 * start, ColorPurple, ColorPurple);
    } else {
      const char32_t ch = static_cast<unsigned char>(FoldToAscii(code));
      // The font is 1.6 u wide, so going back 0.8 u centres the letter on its two columns: for u =
      // 8, width 12 and offset 6.
      dc.TextOut(px + fu.cw - static_cast<int>(0.8 * u), py + fu.ch - u, ch, wideFont);
    }
  }
}

void FillDisc(DeviceContext& dc, int y1, int x1, int y2, int x2, Colorref fill, Colorref edge) {
  dc.Ellipse({ToPixelX(x1), ToPixelY(y1), ToPixelX(x2) - 1, ToPixelY(y2) - 1}, fill, 1, edge);
}

void DrawBullet(DeviceContext& dc, int y, int x, Colorref fill, Colorref edge) {
  // Leaves one unit free on each side of the 16 x 16 cell, so bullets in a row do not touch.
  FillDisc(dc, y + 1, x + 1, y + 15, x + 15, fill, edge);
}
