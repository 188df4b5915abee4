#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/device_context.h"
#include "platform/raster_dc.h"

// Draws only what changed. The frame is remembered as the drawing operations that made it,
// summed up per tile as a hash of the operations that touch the tile, in order. An event
// that draws a whole new screen (it starts by filling the whole frame) is recorded, not
// drawn; when it ends, only the tiles whose operations differ from the frame's are drawn,
// apart, and only their pixels that differ (on each line, from the first that differs to
// the last) are written to the frame and presented. An event that draws over the frame (a
// drill's key) is drawn at once, and recorded on top.
//
// A collision, a new tile's operations hashing as the frame's did, would leave the old
// pixels of that tile on the screen until it next changed or was exposed. The hash is 64
// bits over every field that decides an operation's pixels, so a new screen of 2,000 tiles
// has a chance of about one in 10^16 of it; the exactness tests compare every pixel with a
// full drawing.

struct DrawOp {
  enum Kind : std::uint8_t { Fill, Ellipse, Line, Text } kind = Fill;
  PixelRect bounds;                    // every pixel it can write
  PixelRect rect;                      // Fill, Ellipse
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line; Text uses x1, y1
  int penWidth = 0;
  Colorref color = 0;  // fill, line, or text colour
  Colorref other = 0;  // the ellipse's pen, or the text's background
  char32_t ch = 0;
  FontSpec font;
  std::uint64_t hash = 0;
};

// The pixels of the rectangles, counted once for each they lie in.
long PixelsIn(const std::vector<PixelRect>& rects);

// What the window's frame holds, kept from one event to the next.
class FrameState {
 public:
  // Wide and low: text changes by rows.
  static constexpr int TileW = 64, TileH = 16;
  // Beyond this many operations drawn over one screen, the next screen is drawn whole.
  static constexpr std::size_t MaxOps = 8192;

  std::size_t TileCount() const { return tiles_.size(); }
  std::size_t OpCount() const { return ops_.size(); }

  // After a resize, a new surface: the next screen is drawn whole.
  void Invalidate() { valid_ = false; }
  bool Valid() const { return valid_; }

 private:
  friend class DiffDc;
  void Resize(int width, int height);

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  bool valid_ = false;
  std::vector<DrawOp> ops_;
  // The operations that meet each row of tiles, in order: rowOps_ from rowStart_[r] to
  // rowStart_[r + 1]. Made before the changed tiles of a new screen are drawn; operations
  // drawn over the screen after are not in them.
  std::vector<std::uint32_t> rowStart_, rowOps_, rowNext_;
  std::vector<std::uint64_t> tiles_, before_;
  std::vector<std::uint32_t> scratch_;
};

class DiffDc final : public DeviceContext {
 public:
  // pitch is in pixels; glyphs may be null when no text is drawn.
  DiffDc(FrameState& state, std::uint32_t* pixels, int width, int height, int pitch,
         GlyphSource* glyphs);

  void FillRect(const PixelRect& r, Colorref color) override;
  void Ellipse(const PixelRect& r, Colorref fill, int penWidth, Colorref pen) override;
  void Line(int x1, int y1, int x2, int y2, int penWidth, Colorref color) override;
  void TextOut(int x, int y, char32_t ch, const FontSpec& font) override;

  // Draws what the event left recorded; gives the rectangles of the frame that changed.
  const std::vector<PixelRect>& Finish();
  // Pixels of the frame changed, and presented, by this event (after Finish).
  long PixelsWritten() const { return written_ + direct_.PixelsWritten(); }
  long PixelsPresented() const;

 private:
  // Records op and, unless the screen is being recorded to be drawn later, draws it.
  void Record(DrawOp op, bool wholeFrame, bool draw = true);
  void Replay(const DrawOp& op, DeviceContext& dc) const;
  // The frame shows this glyph already: the last operation recorded over its box drew
  // the same glyph there, in the same colours.
  bool Shown(const DrawOp& text) const;
  // Sorts the operations by the rows of tiles they meet, so that a tile is drawn from the
  // few of its row instead of from all of them.
  void SortOpsByRow();
  // Draws the changed tile into the frame; gives the box of what the window must be shown.
  PixelRect DrawTile(int column, int row);
  // The changed tiles of a row, each giving its box (empty for none), side by side joined.
  template <typename BoxOf>
  void JoinChangedTiles(int row, std::vector<PixelRect>& rects, BoxOf&& boxOf);
  // The tile's pixels in the frame, clipped.
  PixelRect TileAt(int column, int row) const;
  // The operations of the tile's row that meet it, replayed into the scratch tile.
  void RenderTile(const PixelRect& tile, int row);
  bool TileChanged(size_t at) const { return s_.tiles_[at] != s_.before_[at]; }

  FrameState& s_;
  std::uint32_t* pixels_;
  int width_, height_, pitch_;
  GlyphSource* glyphs_;
  RasterDc direct_;
  bool deferring_ = false;
  bool recording_ = true;
  bool finished_ = false;  // nothing is drawn after Finish
  long written_ = 0;
  std::vector<PixelRect> presented_;
};
