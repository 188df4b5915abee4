/*
 * Checks the program's icon in its three forms: pixels from RenderIcon, the text of IconSvg and
 * the file from EncodePng. Single pixels are compared at chosen places and sizes, the edges are
 * judged by their alpha, and the PNG is decoded again and compared with the pixels it came from.
 * The coordinates are written out by hand, so a change to the drawing means changing them here as
 * well.
 */
#include "app/icon.h"
#include "app/icon_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Pixels are 0xAARRGGBB, with alpha in the top byte and blue in the lowest, so Navy is 0x000080
// here.
constexpr std::uint32_t Opaque = 0xFF000000;
constexpr std::uint32_t Purple = Opaque | 0x802080;
constexpr std::uint32_t Navy = Opaque | 0x000080;
constexpr std::uint32_t White = Opaque | 0xFFFFFF;

TEST(IconTest, TheDrawingAtItsPlaces) {
  // x and y are pixels at the row's own size and grow with it: the disc at 14,14 of 64 is looked
  // up at 28,28 of 128.
  const struct {
    int size, x, y;
    std::uint32_t argb;
    const char* what;
  } cases[] = {
      {64, 0, 0, 0, "a corner outside the tile"},
      {64, 63, 63, 0, "the other corner"},
      {64, 14, 14, Purple, "the first disc"},
      {64, 50, 50, Purple, "the last disc"},
      {64, 14, 38, Purple, "a disc of the left column"},
      {64, 50, 26, Purple, "a disc of the right column"},
      {64, 20, 14, White, "between two discs"},
      {64, 32, 3, Navy, "the tile's frame"},
      {64, 23, 32, Navy, "the key's frame"},
      {64, 32, 30, White, "inside the key"},
      {64, 32, 35, Opaque | 0x008080, "the home key's bump"},
      {128, 28, 28, Purple, "twice the size"},
      {128, 64, 60, White, "twice the size"},
      {256, 56, 200, Purple, "four times"},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint32_t> px = RenderIcon(c.size);
    ASSERT_EQ(px.size(), static_cast<size_t>(c.size) * c.size);
    // Rows follow each other without padding, so 64,60 at size 128 is element 60 * 128 + 64 =
    // 7744. The size check above keeps the index inside the vector.
    EXPECT_EQ(px[static_cast<size_t>(c.y) * c.size + c.x], c.argb)
        << c.what << " at " << c.size << ": " << c.x << "," << c.y;
  }
}

// At this size shapes must fill whole pixels, so alpha is either 0 or 255, and the places are
// listed separately instead of being scaled down from 64.
TEST(IconTest, SixteenPixelsAreDrawnOnTheirGrid) {
  const std::vector<std::uint32_t> px = RenderIcon(16);
  for (std::uint32_t p : px) {
    const std::uint32_t a = p >> 24;
    EXPECT_TRUE(a == 0 || a == 255) << "no pixel half covered: " << a;
  }
  const struct {
    int x, y;
    std::uint32_t argb;
    const char* what;
  } cases[] = {
      {0, 0, 0, "the rounded corner"},       {8, 0, Navy, "the tile's frame"},
      {0, 8, Navy, "its left side"},         {1, 1, White, "inside the corner"},
      {2, 2, Purple, "the first dot"},       {3, 3, Purple, "the first dot's other pixel"},
      {4, 4, White, "between the dots"},     {7, 2, Purple, "the top middle dot"},
      {13, 13, Purple, "the last dot"},      {5, 5, Navy, "the key's frame"},
      {10, 10, Navy, "its other corner"},    {6, 6, White, "inside the key"},
      {7, 8, Opaque | 0x008080, "the bump"}, {8, 8, Opaque | 0x008080, "all of it"},
      {7, 9, White, "under the bump"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(px[static_cast<size_t>(c.y) * 16 + c.x], c.argb) << c.what;
}

TEST(IconTest, LargerSizesHaveSoftEdges) {
  for (int size : {32, 48}) {
    int soft = 0;
    for (std::uint32_t p : RenderIcon(size)) {
      const std::uint32_t a = p >> 24;
      // Adds 1 for a partly transparent pixel. The count must exceed the side length, so size 32
      // needs at least 33 of them.
      soft += a > 0 && a < 255;
    }
    EXPECT_GT(soft, size) << size;
  }
}

TEST(IconTest, TheSvgHoldsTheSameShapes) {
  const std::string svg = IconSvg();
  int circles = 0;
  // Searching on from at + 1 steps past the match just counted; from at itself the loop would
  // never end.
  for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1))
    ++circles;
  EXPECT_EQ(circles, 12);
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
  // Compared as text, so the order of the attributes and the way numbers are written (4.5, not
  // 4.50) count too.
  EXPECT_NE(svg.find("<circle cx=\"14\" cy=\"14\" r=\"4.5\" fill=\"#802080\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"23\" y=\"23\" width=\"18\" height=\"18\" rx=\"3\" fill=\"none\" "
                     "stroke=\"#000080\" stroke-width=\"2.5\"/>"),
            std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// Decoded by libpng, the file gives back the pixels.
TEST(IconTest, ThePngReadsBackAsThePixels) {
  for (int size : {16, 256}) {
    const std::vector<std::uint32_t> px = RenderIcon(size);
    const std::string file = EncodePng(px, size, size);
    png_image image{};
    // libpng's simplified API refuses an image whose version is not set before the first call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << size;
    EXPECT_EQ(image.width, static_cast<unsigned>(size));
    EXPECT_EQ(image.height, static_cast<unsigned>(size));
    // Set between the two calls: the first fills in the file's own format, and the second converts
    // to the one found here.
    image.format = PNG_FORMAT_BGRA;  // as 32-bit words: 0xAARRGGBB
    std::vector<std::uint32_t> back(px.size());
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(back, px) << size;
    // Compressed: a tenth of the pixels' bytes is far more than the drawing needs (the
    // smallest is mostly the file's own headers).
    if (size > 16) {
      // For 256 the limit is 256 * 256 * 4 / 10 = 26214 bytes.
      EXPECT_LT(file.size(), px.size() * 4 / 10) << size;
    }
  }
}

}  // namespace
