#include "platform/frame_diff.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/glyph_cache.h"
#include "platform/speed_work.h"

namespace {

constexpr std::uint64_t TileSeed = 0x6A09E667F3BCC908ull;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t Pack(std::int64_t a, std::int64_t b) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 |
         static_cast<std::uint32_t>(b);
}

std::uint64_t HashOf(const DrawOp& op) {
  std::uint64_t h = Mix(TileSeed, Pack(op.kind, op.penWidth));
  h = Mix(h, Pack(op.rect.left, op.rect.top));
  h = Mix(h, Pack(op.rect.right, op.rect.bottom));
  h = Mix(h, Pack(op.x1, op.y1));
  h = Mix(h, Pack(op.x2, op.y2));
  h = Mix(h, Pack(op.color, op.other));
  h = Mix(h, op.ch);
  if (op.kind == DrawOp::Text) {
    const FontSpec& f = op.font;
    h = Mix(h, Pack(f.height, f.width));
    h = Mix(h, Pack(f.weight, f.charSet));
    h = Mix(h, Pack(f.outPrecision, f.quality));
    h = Mix(h, Pack(f.pitchAndFamily, 0));
    h = Mix(h, std::hash<std::string_view>()(f.faceName));
  }
  return h;
}

PixelRect Clip(const PixelRect& r, int width, int height) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
          std::min(r.bottom, height)};
}

bool Empty(const PixelRect& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

bool Meet(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool SameText(const DrawOp& a, const DrawOp& b) {
  return a.kind == DrawOp::Text && b.kind == DrawOp::Text && a.x1 == b.x1 && a.y1 == b.y1 &&
         a.ch == b.ch && a.color == b.color && a.other == b.other && a.font == b.font;
}

// A fill of the whole frame, as it is recorded whatever rectangle covered the frame.
DrawOp WholeFill(int width, int height, Colorref color) {
  DrawOp op;
  op.kind = DrawOp::Fill;
  op.rect = op.bounds = {0, 0, width, height};
  op.color = color;
  return op;
}

// Where two lines of a tile differ first and last, and in how many pixels. A bit per pixel,
// four pixels at a time where the processor compares them so: one pass, and no branch
// that the pixels decide.
struct LineChange {
  int first = -1, last = -1;
  long count = 0;
};

static_assert(FrameState::TileW <= 64, "a tile's line is one 64-bit mask");

LineChange CompareLine(const std::uint32_t* a, const std::uint32_t* b, int n) {
  std::uint64_t differ = 0;
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= n && Uses(SpeedWork::VectorCompare); x += 4) {
    const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
    differ |= static_cast<std::uint64_t>(
                  ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same))) & 15u)
              << x;
  }
#endif
  for (; x < n; ++x)
    differ |= static_cast<std::uint64_t>(a[x] != b[x]) << x;
  LineChange d;
  if (differ == 0) return d;
  d.first = __builtin_ctzll(differ);
  d.last = 63 - __builtin_clzll(differ);
  // Counted in the register: without the processor's instruction for it (not in the
  // baseline x86-64), the builtin is a call.
  std::uint64_t c = differ - ((differ >> 1) & 0x5555555555555555ull);
  c = (c & 0x3333333333333333ull) + ((c >> 2) & 0x3333333333333333ull);
  c = (c + (c >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  d.count = static_cast<long>((c * 0x0101010101010101ull) >> 56);
  return d;
}

}  // namespace

void FrameState::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  columns_ = (width + TileW - 1) / TileW;
  rows_ = (height + TileH - 1) / TileH;
  valid_ = false;
}

DiffDc::DiffDc(FrameState& state, std::uint32_t* pixels, int width, int height, int pitch,
               GlyphSource* glyphs)
    : s_(state),
      pixels_(pixels),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pitch_(pitch),
      glyphs_(glyphs),
      direct_(pixels, width, height, pitch, glyphs) {
  if (s_.width_ != width_ || s_.height_ != height_) s_.Resize(width_, height_);
  // Until a whole screen is recorded, what is drawn is not known: nothing to record.
  recording_ = s_.valid_;
}

void DiffDc::Record(DrawOp op, bool wholeFrame, bool draw) {
  assert(!finished_ && "drawn after Finish");
  if (wholeFrame) {
    // A new screen: what was drawn before is covered. With the frame known, the screen is
    // recorded and drawn at the end; without, drawn at once and recorded from here on.
    if (s_.valid_ && !deferring_) {
      s_.before_ = s_.tiles_;
      deferring_ = true;
    }
    s_.ops_.clear();
    s_.tiles_.assign(static_cast<size_t>(s_.columns_) * s_.rows_, TileSeed);
    recording_ = true;
  } else if (recording_ && !deferring_ && s_.ops_.size() >= FrameState::MaxOps) {
    // Drawn over so often that replaying it would cost more than drawing it whole. What is
    // drawn from here on is drawn at once.
    recording_ = false;
    s_.Invalidate();
    s_.ops_.clear();
  }
  op.bounds = Clip(op.bounds, width_, height_);
  if (recording_ && !Empty(op.bounds)) {
    op.hash = HashOf(op);
    const int c0 = op.bounds.left / FrameState::TileW,
              c1 = (op.bounds.right - 1) / FrameState::TileW;
    const int r0 = op.bounds.top / FrameState::TileH,
              r1 = (op.bounds.bottom - 1) / FrameState::TileH;
    assert(c0 >= 0 && r0 >= 0 && c1 < s_.columns_ && r1 < s_.rows_ && "bounds outside the frame");
    for (int r = r0; r <= r1; ++r) {
      std::uint64_t* row = s_.tiles_.data() + static_cast<size_t>(r) * s_.columns_;
      for (int c = c0; c <= c1; ++c)
        row[c] = Mix(row[c], op.hash);
    }
    s_.ops_.push_back(op);
  }
  if (draw && !deferring_) Replay(op, direct_);
}

void DiffDc::Replay(const DrawOp& op, DeviceContext& dc) const {
  switch (op.kind) {
    case DrawOp::Fill:
      dc.FillRect(op.rect, op.color);
      break;
    case DrawOp::Ellipse:
      dc.Ellipse(op.rect, op.color, op.penWidth, op.other);
      break;
    case DrawOp::Line:
      dc.Line(op.x1, op.y1, op.x2, op.y2, op.penWidth, op.color);
      break;
    case DrawOp::Text:
      dc.SetTextColor(op.color);
      dc.SetBkColor(op.other);
      dc.TextOut(op.x1, op.y1, op.ch, op.font);
      break;
  }
}

void DiffDc::FillRect(const PixelRect& r, Colorref color) {
  if (r.left <= 0 && r.top <= 0 && r.right >= width_ && r.bottom >= height_) {
    // The same pixels whatever it covers beyond the frame: one record for all such fills.
    Record(WholeFill(width_, height_, color), true);
    return;
  }
  DrawOp op;
  op.kind = DrawOp::Fill;
  op.rect = op.bounds = r;
  op.color = color;
  Record(op, false);
}

void DiffDc::Ellipse(const PixelRect& r, Colorref fill, int penWidth, Colorref pen) {
  DrawOp op;
  op.kind = DrawOp::Ellipse;
  op.rect = op.bounds = r;
  op.color = fill;
  op.penWidth = penWidth;
  op.other = pen;
  Record(op, false);
}

void DiffDc::Line(int x1, int y1, int x2, int y2, int penWidth, Colorref color) {
  DrawOp op;
  op.kind = DrawOp::Line;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  op.penWidth = penWidth;
  op.color = color;
  op.bounds = LineBounds(x1, y1, x2, y2, penWidth);
  Record(op, false);
}

void DiffDc::TextOut(int x, int y, char32_t ch, const FontSpec& font) {
  if (!glyphs_) return;
  DrawOp op;
  op.kind = DrawOp::Text;
  op.x1 = x;
  op.y1 = y;
  op.ch = ch;
  op.font = font;
  op.color = TextColor();
  op.other = BkColor();
  const Glyph& g = glyphs_->Get(font, ch);
  op.bounds = GlyphBounds(x, y, g, font);
  if (deferring_ || !recording_) {
    Record(op, false);
    return;
  }
  // Drawn at once: with the glyph looked up here. Where the frame shows that same glyph
  // already, it is recorded again but neither drawn nor presented: a glyph's box is
  // written whole, so drawing it again would change no pixel (a line of counts redrawn
  // for the one digit that changed).
  const bool shown = Uses(SpeedWork::ShownGlyphs) && Shown(op);
  Record(op, false, false);
  if (shown) return;
  direct_.SetTextColor(op.color);
  direct_.SetBkColor(op.other);
  direct_.DrawGlyph(x, y, g, font);
}

bool DiffDc::Shown(const DrawOp& text) const {
  // Asked only while drawing at once over the frame recorded, whose first operation fills
  // it. The last operation that met it: one drawn over the screen by the event before is
  // near the end, and one looked for further back is as likely not there.
  const PixelRect b = Clip(text.bounds, width_, height_);
  constexpr std::size_t Look = 256;
  const std::size_t n = s_.ops_.size(), stop = n > Look ? n - Look : 0;
  for (std::size_t i = n; i-- > stop;) {
    const DrawOp& op = s_.ops_[i];
    // The same glyph at the same place has the same box: its bounds need no comparing.
    if (Meet(op.bounds, b)) return SameText(op, text);
  }
  return false;
}

void DiffDc::SortOpsByRow() {
  // The operations kept are clipped to the frame and not empty.
  std::vector<std::uint32_t>& start = s_.rowStart_;
  start.assign(static_cast<size_t>(s_.rows_) + 1, 0);
  for (const DrawOp& op : s_.ops_) {
    const PixelRect& b = op.bounds;
    for (int r = b.top / FrameState::TileH; r <= (b.bottom - 1) / FrameState::TileH; ++r)
      ++start[r + 1];
  }
  for (int r = 0; r < s_.rows_; ++r)
    start[r + 1] += start[r];
  s_.rowOps_.resize(start[s_.rows_]);
  // Filled in order, so that each row keeps the operations' order.
  std::vector<std::uint32_t>& next = s_.rowNext_;
  next.assign(start.begin(), start.end() - 1);
  for (std::uint32_t i = 0; i < s_.ops_.size(); ++i) {
    const PixelRect& b = s_.ops_[i].bounds;
    for (int r = b.top / FrameState::TileH; r <= (b.bottom - 1) / FrameState::TileH; ++r)
      s_.rowOps_[next[r]++] = i;
  }
}

namespace {

// A changed tile's box added to the rectangles of its row: joined with the last one while
// the tiles before it changed up to their right edge.
void JoinInRow(std::vector<PixelRect>& rects, const PixelRect& b, int column, int width,
               bool& joining) {
  if (joining) {
    PixelRect& last = rects.back();
    last = {std::min(last.left, b.left), std::min(last.top, b.top), std::max(last.right, b.right),
            std::max(last.bottom, b.bottom)};
  } else {
    rects.push_back(b);
  }
  joining = b.right == (column + 1) * FrameState::TileW || b.right == width;
}

}  // namespace

PixelRect DiffDc::TileAt(int column, int row) const {
  return Clip({column * FrameState::TileW, row * FrameState::TileH,
               (column + 1) * FrameState::TileW, (row + 1) * FrameState::TileH},
              width_, height_);
}

void DiffDc::RenderTile(const PixelRect& tile, int row) {
  const std::vector<DrawOp>& ops = s_.ops_;
  const std::vector<std::uint32_t>& start = s_.rowStart_;
  const std::vector<std::uint32_t>& rowOps = s_.rowOps_;
  s_.scratch_.resize(static_cast<size_t>(FrameState::TileW) * FrameState::TileH);
  // The operations start with the fill of the whole frame: nothing of the old tile shows.
  RasterDc dc(s_.scratch_.data(), tile, tile.right - tile.left, glyphs_);
  if (!Uses(SpeedWork::TilesByRow)) {
    for (const DrawOp& op : ops) {
      if (Meet(op.bounds, tile)) Replay(op, dc);
    }
    return;
  }
  for (std::uint32_t i = start[row]; i < start[row + 1]; ++i) {
    const DrawOp& op = ops[rowOps[i]];
    if (Meet(op.bounds, tile)) Replay(op, dc);
  }
}

template <typename BoxOf>
void DiffDc::JoinChangedTiles(int row, std::vector<PixelRect>& rects, BoxOf&& boxOf) {
  const size_t at = static_cast<size_t>(row) * s_.columns_;
  bool joining = false;
  for (int c = 0; c < s_.columns_; ++c) {
    const PixelRect box = TileChanged(at + c) ? boxOf(c) : PixelRect{};
    if (Empty(box)) {
      joining = false;
      continue;
    }
    JoinInRow(rects, box, c, width_, joining);
  }
}

PixelRect DiffDc::DrawTile(int column, int row) {
  const PixelRect tile = TileAt(column, row);
  const int w = tile.right - tile.left;
  // The frame's tile is compared below: its lines are asked for now, to arrive while the
  // tile is drawn.
  for (int y = tile.top; y < tile.bottom && Uses(SpeedWork::Prefetch); ++y) {
    const char* line = reinterpret_cast<const char*>(
        pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + tile.left);
    for (int b = 0; b < w * 4; b += 64)
      __builtin_prefetch(line + b);
  }
  RenderTile(tile, row);
  const std::uint32_t* scratch = s_.scratch_.data();
  PixelRect box{tile.right, tile.bottom, tile.left, tile.top};
  for (int y = tile.top; y < tile.bottom; ++y) {
    std::uint32_t* to = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + tile.left;
    const std::uint32_t* from = scratch + static_cast<std::ptrdiff_t>(y - tile.top) * w;
    const std::uint32_t* was = to;
    if (std::memcmp(was, from, sizeof *to * static_cast<size_t>(w)) == 0) continue;
    // From the first pixel that differs to the last, the line is copied whole: those between
    // that are the same keep their value. A branch per pixel would be mispredicted all along
    // a text's edges.
    const LineChange d = CompareLine(was, from, w);
    std::memcpy(to + d.first, from + d.first,
                sizeof *to * static_cast<size_t>(d.last - d.first + 1));
    written_ += d.count;
    box = {std::min(box.left, tile.left + d.first), std::min(box.top, y),
           std::max(box.right, tile.left + d.last + 1), std::max(box.bottom, y + 1)};
  }
  return box;
}

const std::vector<PixelRect>& DiffDc::Finish() {
  assert(!finished_ && "finished twice");
  finished_ = true;
  presented_.clear();
  if (deferring_) {
    if (Uses(SpeedWork::TilesByRow)) SortOpsByRow();
    // Tile by tile along each row of tiles; changed tiles side by side present as one.
    for (int r = 0; r < s_.rows_; ++r)
      JoinChangedTiles(r, presented_, [&](int c) { return DrawTile(c, r); });
  }
  deferring_ = false;
  PixelRect rects[RasterDc::MaxDirtyRects];
  const int n = direct_.TakeDirtyRects(rects);
  presented_.insert(presented_.end(), rects, rects + n);
  if (recording_) s_.valid_ = true;
  for ([[maybe_unused]] const PixelRect& r : presented_) {
    assert(r.left >= 0 && r.top >= 0 && r.right <= width_ && r.bottom <= height_ &&
           r.left < r.right && r.top < r.bottom && "a presented rectangle outside the frame");
  }
  return presented_;
}

long PixelsIn(const std::vector<PixelRect>& rects) {
  long n = 0;
  for (const PixelRect& r : rects)
    n += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  return n;
}

long DiffDc::PixelsPresented() const {
  return PixelsIn(presented_);
}
