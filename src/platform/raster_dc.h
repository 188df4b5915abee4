#pragma once

#include <cstdint>

#include "platform/device_context.h"

class GlyphSource;
struct Glyph;

// Every pixel a primitive can write, unclipped. The frame diff keeps these as the bounds
// of what it recorded, and the raster back-end checks its own writes against them in the
// debug builds: if the two ever disagreed, pixels drawn outside would stay stale.
PixelRect LineBounds(int x1, int y1, int x2, int y2, int penWidth);
PixelRect GlyphBounds(int x, int y, const Glyph& g, const FontSpec& font);

// Draws into a 32-bit XRGB pixel buffer that the caller owns (the window's surface,
// or a test's bitmap), and remembers the rectangle it touched.
class RasterDc final : public DeviceContext {
 public:
  // pitch is in pixels. glyphs may be null when no text is drawn.
  RasterDc(std::uint32_t* pixels, int width, int height, int pitch, GlyphSource* glyphs);
  // Draws only inside window, whose top-left pixel is pixels[0]: a part of a larger frame
  // drawn apart, each pixel as drawing the whole frame would make it.
  RasterDc(std::uint32_t* pixels, const PixelRect& window, int pitch, GlyphSource* glyphs);

  void FillRect(const PixelRect& r, Colorref color) override;
  void Ellipse(const PixelRect& r, Colorref fill, int penWidth, Colorref pen) override;
  void Line(int x1, int y1, int x2, int y2, int penWidth, Colorref color) override;
  void TextOut(int x, int y, char32_t ch, const FontSpec& font) override;
  // The same with the glyph already looked up.
  void DrawGlyph(int x, int y, const Glyph& g, const FontSpec& font);

  // The union of everything drawn since construction or the last TakeDirty, clipped.
  PixelRect TakeDirty();
  // The same area as a few rectangles that do not overlap much; at most MaxDirtyRects.
  static constexpr int MaxDirtyRects = 8;
  int TakeDirtyRects(PixelRect out[MaxDirtyRects]);

  // Pixels written since construction (a pixel written twice counts twice).
  long PixelsWritten() const { return written_; }

  static std::uint32_t ToPixel(Colorref c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
  }

 private:
  void Span(int y, int x0, int x1, std::uint32_t pixel);  // [x0, x1), clipped
  void Fill(const PixelRect& r, Colorref color);
  void Touch(int left, int top, int right, int bottom);
  // The bounds of the primitive being drawn, and the check of each write against them and
  // the window (debug builds only).
  void Allow(const PixelRect& bounds);
  void CheckWrite(int y, int x0, int x1) const;

  std::uint32_t* Row(int y) const {
    return pixels_ + static_cast<std::ptrdiff_t>(y - top_) * pitch_;
  }

  std::uint32_t* pixels_;
  // The window drawn into: [left_, width_) x [top_, height_).
  int left_ = 0;
  int top_ = 0;
  int width_;
  int height_;
  int pitch_;
  GlyphSource* glyphs_;
  PixelRect dirty_{};
  PixelRect rects_[MaxDirtyRects];
  int rectCount_ = 0;
  long written_ = 0;
  PixelRect allowed_{};
};
