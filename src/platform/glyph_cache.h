#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device_context.h"

// The font files that stand in for the faces the drawing code names.
struct FontFiles {
  std::string latin;      // "Lucida Console": DejaVu Sans Mono
  std::string latinBold;  // its bold face
  std::string japanese;   // "MS UI Gothic": IPAGothic, emboldened for bold
};

// Finds the faces through fontconfig. On failure, error names what to install.
bool LocateFonts(FontFiles& files, std::string& error);

// The Debian paths of the faces, for tests that pin their pixels to these files.
FontFiles DebianFontFiles();

// A rendered glyph, placed relative to the top-left corner of its character box.
struct Glyph {
  int advance = 0;  // box width in pixels
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width * rows, 0..255
};

// Where the raster back-end gets the coverage of a character in a font.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual const Glyph& Get(const FontSpec& font, char32_t ch) = 0;
};

// Renders glyphs with FreeType and keeps every glyph it rendered, keyed by face,
// size, weight and character, so a repaint never rasterises the same glyph again.
class GlyphCache final : public GlyphSource {
 public:
  GlyphCache();
  ~GlyphCache() override;
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  bool Open(const FontFiles& files, std::string& error);
  const Glyph& Get(const FontSpec& font, char32_t ch) override;
  // How many glyphs have been rasterised since Open.
  std::uint64_t RasterisedCount() const { return rasterised_; }

  struct Face;

 private:
  std::unique_ptr<Face> faces_[3];
  void* library_ = nullptr;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  struct Recent {
    std::uint64_t key = 0;
    const Glyph* glyph = nullptr;
  };
  static constexpr std::size_t RecentSlots = 512;
  Recent recent_[RecentSlots];
  std::uint64_t rasterised_ = 0;
};
