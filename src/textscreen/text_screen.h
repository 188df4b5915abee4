#pragma once

#include "platform/device_context.h"

// The emulated text-mode screen: logical positions (y, x) on a 640 x 400 screen
// (512 x 320 while EnlargedLayout is 1), stretched to the client area.

extern PixelRect ClientRect;  // taken at every repaint; left and top are 0
extern int EnlargedLayout;
extern int BoldText;
// 1: the English wording of every message that has two; anything else, the Japanese.
extern int UseEnglish;

inline constexpr Colorref ColorBlack = 0x000000;
inline constexpr Colorref ColorWhite = 0xFFFFFF;
inline constexpr Colorref ColorTeal = 0x808000;
inline constexpr Colorref ColorGreen = 0x008000;
inline constexpr Colorref ColorNavy = 0x800000;
inline constexpr Colorref ColorMaroon = 0x000080;
inline constexpr Colorref ColorPurple = 0x802080;
inline constexpr Colorref ColorBrown = 0x002080;
inline constexpr Colorref ColorBlue = 0xFF0000;
inline constexpr Colorref ColorRed = 0x0000FF;
inline constexpr Colorref ColorMagenta = 0xFF00FF;
inline constexpr Colorref ColorGrey = 0x7F7F7F;
inline constexpr Colorref ColorAmber = 0x3FBFFF;
inline constexpr Colorref ColorLightYellow = 0xBFFFFF;

enum TextMode { LatinMode, JapaneseMode };

struct FontUnitsResult {
  int u;   // width of a single-byte glyph, half the font height
  int cw;  // pixel width of one column at scale 1
  int ch;  // pixel height of half a row
};

void ResetTextScreen();

int ToPixelX(int v);
int ToPixelY(int v);
FontUnitsResult FontUnits(double scale);
int ClassifyText(const char* text);
char FoldToAscii(unsigned code);  // code = lead byte * 256 + trail byte
FontSpec MakeFontSpec(int height, int width, TextMode mode);

void SetColors(DeviceContext& dc, Colorref text, Colorref background);
void PutText(DeviceContext& dc, int y, int x, const char* text);
void PutTextScaled(DeviceContext& dc, int y, int x, const char* text, double scale);
void BlankText(DeviceContext& dc, int y, int x, const char* text);
void TextOutCells(DeviceContext& dc, int y, int x, const char* text, double scale, int blank);
void FillDisc(DeviceContext& dc, int y1, int x1, int y2, int x2, Colorref fill, Colorref edge);
void DrawBullet(DeviceContext& dc, int y, int x, Colorref fill, Colorref edge);
