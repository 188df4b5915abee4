#include "platform/raster_dc.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "platform/glyph_cache.h"
#include "platform/speed_work.h"

namespace {

// The text colour over the background colour at a coverage of a/255.
std::uint32_t Blend(std::uint32_t bg, std::uint32_t fg, unsigned a) {
  if (a == 0) return bg;
  if (a == 255) return fg;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned b = (bg >> shift) & 0xFF;
    const unsigned f = (fg >> shift) & 0xFF;
    out |= ((b * (255 - a) + f * a + 127) / 255) << shift;
  }
  return out;
}

// The text colour over the background at every coverage, for the last few pairs of
// colours: a glyph's pixels are looked up, not computed.
const std::uint32_t* BlendTable(std::uint32_t fg, std::uint32_t bg) {
  struct Table {
    std::uint32_t fg = 0, bg = 0;
    bool made = false;
    std::uint32_t at[256];
  };
  // The key statistics screen draws in twelve pairs: five colours of text on white, and the
  // caps' labels on the five steps of its scale and on the two faces of unjudged keys.
  static constexpr int Tables = 12;
  static Table tables[Tables];
  static int next = 0;
  for (const Table& t : tables) {
    if (t.made && t.fg == fg && t.bg == bg) return t.at;
  }
  Table& t = tables[next];
  next = (next + 1) % Tables;
  t.fg = fg;
  t.bg = bg;
  t.made = true;
  for (unsigned a = 0; a < 256; ++a)
    t.at[a] = Blend(bg, fg, a);
  return t.at;
}

}  // namespace

RasterDc::RasterDc(std::uint32_t* pixels, int width, int height, int pitch, GlyphSource* glyphs)
    : pixels_(pixels),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pitch_(pitch),
      glyphs_(glyphs) {}

RasterDc::RasterDc(std::uint32_t* pixels, const PixelRect& window, int pitch, GlyphSource* glyphs)
    : pixels_(pixels),
      left_(window.left),
      top_(window.top),
      width_(std::max(window.right, window.left)),
      height_(std::max(window.bottom, window.top)),
      pitch_(pitch),
      glyphs_(glyphs) {}

PixelRect RasterDc::TakeDirty() {
  PixelRect d = dirty_;
  dirty_ = {};
  rectCount_ = 0;
  return d;
}

int RasterDc::TakeDirtyRects(PixelRect out[MaxDirtyRects]) {
  const int n = rectCount_;
  for (int i = 0; i < n; ++i)
    out[i] = rects_[i];
  dirty_ = {};
  rectCount_ = 0;
  return n;
}

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

long Area(const PixelRect& r) {
  return static_cast<long>(r.right - r.left) * (r.bottom - r.top);
}

}  // namespace

void RasterDc::Touch(int left, int top, int right, int bottom) {
  left = std::max(left, left_);
  top = std::max(top, top_);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom) return;
  const PixelRect r{left, top, right, bottom};
  dirty_ = dirty_.left >= dirty_.right ? r : Union(dirty_, r);
  // Joined to a rectangle when that costs little more area than the two apart.
  PixelRect merged = r;
  for (int i = 0; i < rectCount_;) {
    const PixelRect u = Union(rects_[i], merged);
    if (Area(u) <= (Area(rects_[i]) + Area(merged)) * 5 / 4) {
      merged = u;
      rects_[i] = rects_[--rectCount_];
      i = 0;
    } else {
      ++i;
    }
  }
  if (rectCount_ == MaxDirtyRects) {
    merged = Union(merged, rects_[--rectCount_]);
  }
  rects_[rectCount_++] = merged;
}

namespace {

// wmemset stores a 32-bit value many at a time where std::fill is compiled one by one.
void FillPixels(std::uint32_t* at, std::ptrdiff_t count, std::uint32_t pixel) {
  if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
    if (count >= 16 && Uses(SpeedWork::WideFills)) {
      std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(pixel),
                   static_cast<size_t>(count));
      return;
    }
  }
  std::fill_n(at, count, pixel);
}

}  // namespace

void RasterDc::Span(int y, int x0, int x1, std::uint32_t pixel) {
  if (y < top_ || y >= height_) return;
  x0 = std::max(x0, left_);
  x1 = std::min(x1, width_);
  if (x0 >= x1) return;
  CheckWrite(y, x0, x1);
  std::uint32_t* row = Row(y);
  FillPixels(row + (x0 - left_), x1 - x0, pixel);
  written_ += x1 - x0;
}

PixelRect LineBounds(int x1, int y1, int x2, int y2, int penWidth) {
  const int before = penWidth <= 1 ? 0 : (penWidth - 1) / 2;
  const int after = penWidth <= 1 ? 0 : penWidth - 1 - before;
  return {std::min(x1, x2) - before, std::min(y1, y2) - before, std::max(x1, x2) + after + 1,
          std::max(y1, y2) + after + 1};
}

PixelRect GlyphBounds(int x, int y, const Glyph& g, const FontSpec& font) {
  PixelRect b{x, y, x + g.advance, y + std::max(font.height, 1)};
  if (g.width > 0 && g.rows > 0) {
    b.left = std::min(b.left, x + g.left);
    b.top = std::min(b.top, y + g.top);
    b.right = std::max(b.right, x + g.left + g.width);
    b.bottom = std::max(b.bottom, y + g.top + g.rows);
  }
  return b;
}

void RasterDc::Allow([[maybe_unused]] const PixelRect& bounds) {
#ifndef NDEBUG
  allowed_ = bounds;
#endif
}

void RasterDc::CheckWrite([[maybe_unused]] int y, [[maybe_unused]] int x0,
                          [[maybe_unused]] int x1) const {
  assert(x0 >= left_ && x1 <= width_ && y >= top_ && y < height_ && "a write outside the window");
  assert((x0 >= x1 || (x0 >= allowed_.left && x1 <= allowed_.right && y >= allowed_.top &&
                       y < allowed_.bottom)) &&
         "a write outside the primitive's bounds");
}

void RasterDc::FillRect(const PixelRect& r, Colorref color) {
  Allow(r);
  Fill(r, color);
}

void RasterDc::Fill(const PixelRect& r, Colorref color) {
  const int left = std::max(r.left, left_);
  const int top = std::max(r.top, top_);
  const int right = std::min(r.right, width_);
  const int bottom = std::min(r.bottom, height_);
  if (left >= right || top >= bottom) return;
  CheckWrite(top, left, right);
  CheckWrite(bottom - 1, left, right);
  const std::uint32_t p = ToPixel(color);
  if (left == left_ && right - left == pitch_) {
    // Whole lines of a buffer without padding (a tile's background): one run.
    FillPixels(Row(top), static_cast<std::ptrdiff_t>(pitch_) * (bottom - top), p);
    written_ += static_cast<long>(right - left) * (bottom - top);
  } else {
    for (int y = top; y < bottom; ++y) {
      Span(y, left, right, p);
    }
  }
  Touch(left, top, right, bottom);
}

void RasterDc::Ellipse(const PixelRect& r, Colorref fill, int penWidth, Colorref pen) {
  Allow(r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  const double cx = (r.left + r.right) / 2.0;
  const double cy = (r.top + r.bottom) / 2.0;
  const double rx = w / 2.0;
  const double ry = h / 2.0;
  const double pw = std::max(penWidth, 0);
  const double irx = rx - pw;
  const double iry = ry - pw;
  const std::uint32_t fillPx = ToPixel(fill);
  const std::uint32_t penPx = ToPixel(pen);
  const int y0 = std::max(r.top, top_);
  const int y1 = std::min(r.bottom, height_);
  // Row by row, the pixels whose centres lie inside the ellipse: the inner ellipse
  // in the brush colour, the ring around it in the pen colour.
  for (int y = y0; y < y1; ++y) {
    const double dy = y + 0.5 - cy;
    const double t = 1.0 - (dy * dy) / (ry * ry);
    if (t < 0) continue;
    const double half = rx * std::sqrt(t);
    const int ox0 = static_cast<int>(std::ceil(cx - half - 0.5));
    const int ox1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    int ix0 = ox1;
    int ix1 = ox1;
    if (irx > 0 && iry > 0) {
      const double it = 1.0 - (dy * dy) / (iry * iry);
      if (it >= 0) {
        const double ihalf = irx * std::sqrt(it);
        ix0 = std::max(ox0, static_cast<int>(std::ceil(cx - ihalf - 0.5)));
        ix1 = std::min(ox1, static_cast<int>(std::floor(cx + ihalf - 0.5)) + 1);
        if (ix0 > ix1) ix0 = ix1 = ox1;
      }
    }
    Span(y, ox0, ix0, penPx);
    Span(y, ix0, ix1, fillPx);
    Span(y, ix1, ox1, penPx);
  }
  Touch(r.left, r.top, r.right, r.bottom);
}

void RasterDc::Line(int x1, int y1, int x2, int y2, int penWidth, Colorref color) {
  const PixelRect bounds = LineBounds(x1, y1, x2, y2, penWidth);
  Allow(bounds);
  const std::uint32_t p = ToPixel(color);
  if (penWidth <= 1) {
    // Cosmetic pen: every point from the start up to, not including, the end.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
      Span(y, x, x + 1, p);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    Touch(bounds.left, bounds.top, bounds.right, bounds.bottom);
    return;
  }
  // Wide pen: a band penWidth pixels across centred on the line, ends included and
  // capped by half the width on either side.
  const int before = (penWidth - 1) / 2;
  const int after = penWidth - 1 - before;
  if (y1 == y2) {
    const int xa = std::min(x1, x2) - before;
    const int xb = std::max(x1, x2) + after + 1;
    Fill({xa, y1 - before, xb, y1 + after + 1}, color);
    return;
  }
  if (x1 == x2) {
    const int ya = std::min(y1, y2) - before;
    const int yb = std::max(y1, y2) + after + 1;
    Fill({x1 - before, ya, x1 + after + 1, yb}, color);
    return;
  }
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; ++i) {
    const int x = x1 + static_cast<int>(std::lround(static_cast<double>(x2 - x1) * i / steps));
    const int y = y1 + static_cast<int>(std::lround(static_cast<double>(y2 - y1) * i / steps));
    Fill({x - before, y - before, x + after + 1, y + after + 1}, color);
  }
}

void RasterDc::TextOut(int x, int y, char32_t ch, const FontSpec& font) {
  if (!glyphs_) return;
  DrawGlyph(x, y, glyphs_->Get(font, ch), font);
}

void RasterDc::DrawGlyph(int x, int y, const Glyph& g, const FontSpec& font) {
  Allow(GlyphBounds(x, y, g, font));
  const int boxH = std::max(font.height, 1);
  const std::uint32_t bg = ToPixel(BkColor());
  const std::uint32_t fg = ToPixel(TextColor());
  // Each pixel of the box is written once.
  const int bx0 = std::max(x, left_);
  const int bx1 = std::min(x + g.advance, width_);
  const int by0 = std::max(y, top_);
  const int by1 = std::min(y + boxH, height_);
  const int gx0 = x + g.left;
  const int gy0 = y + g.top;
  if (bx0 < bx1 && by0 < by1) {
    // Blended where it is drawn, from a table of the blends.
    const std::uint32_t* blend = Uses(SpeedWork::BlendTable) ? BlendTable(fg, bg) : nullptr;
    const int ix0 = std::clamp(gx0, bx0, bx1);
    const int ix1 = std::clamp(gx0 + g.width, ix0, bx1);
    for (int py = by0; py < by1; ++py) {
      CheckWrite(py, bx0, bx1);
      std::uint32_t* row = Row(py);  // at left_
      const int gr = py - gy0;
      if (gr < 0 || gr >= g.rows || ix0 >= ix1) {
        std::fill(row + (bx0 - left_), row + (bx1 - left_), bg);
        continue;
      }
      std::fill(row + (bx0 - left_), row + (ix0 - left_), bg);
      // Locals and restrict: the frame's stores cannot change the glyph or this object, so
      // the loop reloads nothing.
      const std::uint8_t* __restrict cov =
          g.coverage.data() + static_cast<std::ptrdiff_t>(gr) * g.width + (ix0 - gx0);
      std::uint32_t* __restrict to = row + (ix0 - left_);
      if (blend) {
        for (int i = 0, n = ix1 - ix0; i < n; ++i)
          to[i] = blend[cov[i]];
      } else {
        for (int i = 0, n = ix1 - ix0; i < n; ++i)
          to[i] = Blend(bg, fg, cov[i]);
      }
      std::fill(row + (ix1 - left_), row + (bx1 - left_), bg);
    }
    written_ += static_cast<long>(bx1 - bx0) * (by1 - by0);
  }
  Touch(x, y, x + g.advance, y + boxH);
  // Ink that reaches outside the box is blended over what is already there.
  const bool inside =
      g.left >= 0 && g.top >= 0 && g.left + g.width <= g.advance && g.top + g.rows <= boxH;
  if (inside) return;
  for (int r = 0; r < g.rows; ++r) {
    const int py = gy0 + r;
    if (py < top_ || py >= height_) continue;
    std::uint32_t* row = Row(py);
    const bool rowInBox = py >= y && py < y + boxH;
    for (int c = 0; c < g.width; ++c) {
      const int px = gx0 + c;
      if (px < left_ || px >= width_) continue;
      if (rowInBox && px >= x && px < x + g.advance) continue;
      const unsigned a = g.coverage[static_cast<size_t>(r) * g.width + c];
      if (a == 0) continue;
      CheckWrite(py, px, px + 1);
      row[px - left_] = Blend(row[px - left_], fg, a);
      ++written_;
    }
  }
  Touch(gx0, gy0, gx0 + g.width, gy0 + g.rows);
}
