/*
 * Draws the icon from one table of shapes, as pixels or as SVG, and packs pixels into a PNG.
 * RenderIcon samples the table from the top shape down, while IconSvg writes it from the bottom
 * up, so both show the same stacking. EncodePng does not use the table: it turns ARGB pixels into
 * RGBA scanlines, wraps them in a zlib stream and puts that between the header and end chunks.
 */
#include "app/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// In a 64 x 64 square.
constexpr double Units = 64;

struct Shape {
  enum Kind { Disc, Box, Frame } kind;
  // For a box or frame, x and y are the top left corner and w and h the size.
  double x, y, w, h;  // a disc: centre and radius in x, y, w
  double radius;      // corners of a box or frame
  double stroke;      // a frame's line, centred on its edge
  std::uint32_t rgb;
};

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Navy = 0x000080;
constexpr std::uint32_t Purple = 0x802080;
constexpr std::uint32_t Teal = 0x008080;

// Painted in order.
const std::array<Shape, 16> Shapes = [] {
  std::array<Shape, 16> s{};
  s[0] = {Shape::Box, 3, 3, 58, 58, 9, 0, White};
  s[1] = {Shape::Frame, 3, 3, 58, 58, 9, 2.5, Navy};
  // The shapes fill the array exactly, 2 + 8 + 4 + 2 = 16; one more needs a larger array.
  int n = 2;
  // Twelve discs on a ring, as the title screen frames its name.
  for (int i = 0; i < 4; ++i) {
    const double at = 14 + 12 * i;
    s[n++] = {Shape::Disc, at, 14, 4.5, 0, 0, 0, Purple};
    s[n++] = {Shape::Disc, at, 50, 4.5, 0, 0, 0, Purple};
  }
  // The rows above already hold the corners at 14 and 50, so the sides add only 26 and 38.
  for (int i = 1; i < 3; ++i) {
    const double at = 14 + 12 * i;
    s[n++] = {Shape::Disc, 14, at, 4.5, 0, 0, 0, Purple};
    s[n++] = {Shape::Disc, 50, at, 4.5, 0, 0, 0, Purple};
  }
  s[n++] = {Shape::Frame, 23, 23, 18, 18, 3, 2.5, Navy};
  s[n++] = {Shape::Box, 28, 35, 8, 2, 1, 0, Teal};  // the home key's bump
  return s;
}();

// Distance from (px, py) to a rounded box, negative inside.
double BoxDistance(const Shape& s, double px, double py) {
  const double cx = s.x + s.w / 2, cy = s.y + s.h / 2;
  // Measured from an inner box shrunk by the radius, which is taken off again at the end to round
  // the corners. For the 18 x 18 frame at 23, 23 with radius 3, the point (41, 32) gives qx = 9 -
  // 6 = 3 and qy = -6, so the distance is 3 + 0 - 3 = 0: on the edge.
  const double qx = std::abs(px - cx) - (s.w / 2 - s.radius);
  const double qy = std::abs(py - cy) - (s.h / 2 - s.radius);
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  const double outside = std::sqrt(ox * ox + oy * oy);
  return outside + std::min(std::max(qx, qy), 0.0) - s.radius;
}

bool Covers(const Shape& s, double px, double py) {
  switch (s.kind) {
    case Shape::Disc:
      return (px - s.x) * (px - s.x) + (py - s.y) * (py - s.y) <= s.w * s.w;
    case Shape::Box:
      return BoxDistance(s, px, py) <= 0;
    // Half the stroke lies on either side of the edge, as SVG draws it: 1.25 units each way for
    // 2.5.
    case Shape::Frame:
      return std::abs(BoxDistance(s, px, py)) <= s.stroke / 2;
  }
  return false;
}

std::string Hex(std::uint32_t rgb) {
  // Exactly "#", six digits and the terminator; the mask keeps the number to six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buf;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::uint32_t Crc32(const unsigned char* p, size_t n, std::uint32_t crc = 0) {
  // Inverting on entry and on return lets an earlier result be passed in as crc to continue over
  // more bytes.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Most significant byte first, as PNG wants its numbers and zlib its checksum.
void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so those two are joined first.
  // The type must have four characters.
  const std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

}  // namespace

std::vector<std::uint32_t> RenderIcon(int size) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(size) * size, 0);
  // Each pixel is the average of 4 x 4 samples, so the small sizes stay smooth.
  constexpr int Grid = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < Grid; ++sy) {
        for (int sx = 0; sx < Grid; ++sx) {
          // Samples lie in the middle of their quarter pixels: at size 16, the first is 0.125
          // pixel in, or 0.5 unit.
          const double px = (x + (sx + 0.5) / Grid) * Units / size;
          const double py = (y + (sy + 0.5) / Grid) * Units / size;
          const Shape* top = nullptr;
          for (auto s = Shapes.rbegin(); s != Shapes.rend() && !top; ++s) {
            if (Covers(*s, px, py)) top = &*s;
          }
          if (!top) continue;
          r += (top->rgb >> 16) & 0xFF;
          g += (top->rgb >> 8) & 0xFF;
          b += top->rgb & 0xFF;
          a += 1;
        }
      }
      // Leaves the pixel fully transparent and keeps the averages below from dividing by zero.
      if (a == 0) continue;
      // Colour averaged over the covered samples; coverage becomes alpha.
      const auto channel = [&](double v) { return static_cast<std::uint32_t>(v / a + 0.5); };
      // All 16 samples covered give 255; 8 of them give 127.5, rounded to 128.
      const auto alpha = static_cast<std::uint32_t>(a * 255 / (Grid * Grid) + 0.5);
      pixels[static_cast<size_t>(y) * size + x] =
          alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  return pixels;
}

std::string IconSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
      "viewBox=\"0 0 64 64\">\n";
  for (const Shape& s : Shapes) {
    switch (s.kind) {
      case Shape::Disc:
        svg += "  <circle cx=\"" + Num(s.x) + "\" cy=\"" + Num(s.y) + "\" r=\"" + Num(s.w) +
               "\" fill=\"" + Hex(s.rgb) + "\"/>\n";
        break;
      case Shape::Box:
      case Shape::Frame:
        svg += "  <rect x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" width=\"" + Num(s.w) +
               "\" height=\"" + Num(s.h) + "\" rx=\"" + Num(s.radius) + "\" ";
        svg += s.kind == Shape::Box ? "fill=\"" + Hex(s.rgb) + "\"/>\n"
                                    : "fill=\"none\" stroke=\"" + Hex(s.rgb) +
                                          "\" stroke-width=\"" + Num(s.stroke) + "\"/>\n";
        break;
    }
  }
  svg += "</svg>\n";
  return svg;
}

std::string EncodePng(const std::vector<std::uint32_t>& argb, int width, int height) {
  // Scanlines with no filter, in stored (uncompressed) deflate blocks: no library needed,
  // and the icons are small.
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Every scanline starts with its filter type, 0 for none.
    raw.push_back('\0');
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = argb[static_cast<size_t>(y) * width + x];
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>(p >> 24));
    }
  }
  std::string z = "\x78\x01";
  size_t at = 0;
  do {
    // A stored block's length has 16 bits. A 256 x 256 icon has 256 * 1025 = 262400 bytes, so it
    // takes four full blocks and one of 260.
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? '\1' : '\0');  // the last block says so
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    // The length is followed by its complement, both low byte first; a decoder rejects the block
    // if they disagree.
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32, which ends the zlib stream, is taken over the uncompressed scanlines, not over z.
  std::uint32_t s1 = 1, s2 = 0;
  for (unsigned char c : raw) {
    s1 = (s1 + c) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  Put32(z, s2 << 16 | s1);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  // The explicit length is needed because the bytes include zeros, which would end a plain literal
  // early.
  header +=
      std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}
