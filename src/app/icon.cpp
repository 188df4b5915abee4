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

// At 16 pixels the ring of twelve discs and the thin frames would blur into each other:
// the same picture drawn on the pixel grid, in 16 units, with eight dots.
const std::array<Shape, 12> SmallShapes = [] {
  std::array<Shape, 12> s{};
  s[0] = {Shape::Box, 0, 0, 16, 16, 2, 0, White};
  s[1] = {Shape::Frame, 0.5, 0.5, 15, 15, 1.5, 1, Navy};
  int n = 2;
  for (const auto& [x, y] :
       {std::pair{2, 2}, {7, 2}, {12, 2}, {2, 7}, {12, 7}, {2, 12}, {7, 12}, {12, 12}}) {
    s[n++] = {Shape::Box, double(x), double(y), 2, 2, 0, 0, Purple};
  }
  s[n++] = {Shape::Frame, 5.5, 5.5, 5, 5, 0, 1, Navy};
  s[n++] = {Shape::Box, 7, 8, 2, 1, 0, 0, Teal};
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

}  // namespace

std::vector<std::uint32_t> RenderIcon(int size) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(size) * size, 0);
  const bool small = size <= 16;
  const Shape* const first = small ? SmallShapes.data() : Shapes.data();
  const Shape* const last = first + (small ? SmallShapes.size() : Shapes.size());
  const double units = small ? 16 : Units;
  // Each pixel is the average of 4 x 4 samples, so the larger sizes stay smooth; the small
  // one is drawn on its pixels, crisp.
  const int Grid = small ? 1 : 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < Grid; ++sy) {
        for (int sx = 0; sx < Grid; ++sx) {
          const double px = (x + (sx + 0.5) / Grid) * units / size;
          const double py = (y + (sy + 0.5) / Grid) * units / size;
          const Shape* top = nullptr;
          for (const Shape* s = last; s != first && !top;) {
            --s;
            if (Covers(*s, px, py)) top = s;
          }
          if (!top) continue;
          r += (top->rgb >> 16) & 0xFF;
          g += (top->rgb >> 8) & 0xFF;
          b += top->rgb & 0xFF;
          a += 1;
        }
      }
      if (a == 0) continue;
      // Colour averaged over the covered samples; coverage becomes alpha.
      const auto channel = [&](double v) { return static_cast<std::uint32_t>(v / a + 0.5); };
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
