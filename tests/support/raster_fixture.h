#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/glyph_cache.h"
#include "platform/raster_dc.h"

// A bitmap with the real raster back-end and the pinned font files.
class Bitmap {
 public:
  Bitmap(int width, int height)
      : width(width), height(height), pixels(static_cast<size_t>(width) * height, 0x123456) {}

  RasterDc Dc(GlyphSource* glyphs = nullptr) {
    return RasterDc(pixels.data(), width, height, width, glyphs);
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

inline GlyphCache& PinnedGlyphs() {
  static GlyphCache* cache = [] {
    auto* c = new GlyphCache;
    std::string error;
    if (!c->Open(DebianFontFiles(), error)) std::abort();
    return c;
  }();
  return *cache;
}

// Pixel values as the raster back-end writes them (0x00RRGGBB).
inline std::uint32_t Px(std::uint32_t colorref) {
  return RasterDc::ToPixel(colorref);
}
