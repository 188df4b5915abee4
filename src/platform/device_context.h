#pragma once

#include <cstdint>
#include <string_view>

// Colours are 0x00BBGGRR, blue in the high byte, as the drawing code states them.
using Colorref = std::uint32_t;

// Pixel rectangle; right and bottom edges are exclusive.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A font as the text screen describes it. A positive height is the cell height
// (ascent plus descent); width is the average character width.
struct FontSpec {
  int height = 0;
  int width = 0;
  int weight = 0;
  int charSet = 0;
  int outPrecision = 0;
  int quality = 0;
  int pitchAndFamily = 0;
  std::string_view faceName;

  bool operator==(const FontSpec&) const = default;
};

inline constexpr std::string_view LatinFaceName = "Lucida Console";
inline constexpr std::string_view JapaneseFaceName = "MS UI Gothic";

// The drawing surface of one event. Pens, brushes and fonts are plain values passed
// to each call, so nothing selected can leak from one call to the next.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  void SetTextColor(Colorref c) { textColor_ = c; }
  void SetBkColor(Colorref c) { bkColor_ = c; }
  Colorref TextColor() const { return textColor_; }
  Colorref BkColor() const { return bkColor_; }

  virtual void FillRect(const PixelRect& r, Colorref color) = 0;
  // Filled ellipse inscribed in r, edged by a solid pen.
  virtual void Ellipse(const PixelRect& r, Colorref fill, int penWidth, Colorref pen) = 0;
  // Solid pen; a 1-pixel pen leaves out the end point, a wider one has round ends.
  virtual void Line(int x1, int y1, int x2, int y2, int penWidth, Colorref color) = 0;
  // One character, opaque: its box (advance by cell height) in the background colour,
  // the glyph on it in the text colour. (x, y) is the top-left corner of the box.
  virtual void TextOut(int x, int y, char32_t ch, const FontSpec& font) = 0;

 private:
  Colorref textColor_ = 0x000000;
  Colorref bkColor_ = 0xFFFFFF;
};
