#pragma once

#include <string>
#include <vector>

#include "platform/device_context.h"

// Keeps every drawing call with the colours in force, so a test can state what is drawn.
struct DrawCall {
  enum Kind { Fill, Ellipse, Line, Text } kind;
  PixelRect rect;      // Fill, Ellipse
  int x1, y1, x2, y2;  // Line; Text uses x1, y1
  int penWidth;
  Colorref color;  // Fill colour, Ellipse fill, Line colour
  Colorref pen;    // Ellipse edge
  Colorref textColor;
  Colorref bkColor;
  char32_t ch;
  FontSpec font;
};

class RecordingDc final : public DeviceContext {
 public:
  void FillRect(const PixelRect& r, Colorref color) override;
  void Ellipse(const PixelRect& r, Colorref fill, int penWidth, Colorref pen) override;
  void Line(int x1, int y1, int x2, int y2, int penWidth, Colorref color) override;
  void TextOut(int x, int y, char32_t ch, const FontSpec& font) override;

  std::vector<DrawCall> calls;

  std::vector<DrawCall> Of(DrawCall::Kind kind) const;
  // The characters of all text calls, in order, as UTF-8.
  std::string Text() const;
};

std::string ToUtf8(char32_t ch);
