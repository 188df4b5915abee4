/*
 * Checks that a glyph cache finds its font files, draws characters into cells of a fixed size and
 * reuses what it has drawn. The fixture opens one cache on a known set of fonts before each test,
 * and the tests ask it for glyphs by font and character. RasterisedCount shows whether a request
 * was served from the cache or drawn anew.
 */
#include "platform/glyph_cache.h"

#include <gtest/gtest.h>

TEST(GlyphCache, FontconfigFindsTheFaces) {
  FontFiles files;
  std::string error;
  ASSERT_TRUE(LocateFonts(files, error)) << error;
  EXPECT_NE(files.latin.find("DejaVuSansMono"), std::string::npos) << files.latin;
  EXPECT_FALSE(files.japanese.empty());
}

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here makes gtest skip the test body, so no test runs on a cache that failed
    // to open.
    ASSERT_TRUE(cache.Open(DebianFontFiles(), error)) << error;
  }
  static FontSpec Font(std::string_view face, int height, int width, int weight = 0) {
    FontSpec f;
    f.height = height;
    f.width = width;
    f.weight = weight;
    f.faceName = face;
    return f;
  }
  GlyphCache cache;
};

TEST_F(GlyphCacheTest, BoxesHoldTheWidthsOfTheTextScreen) {
  const struct {
    std::string_view face;
    int height, width;
    char32_t ch;
    // One cell for Latin and half-width characters, two for full-width ones: at width 8, あ
    // advances 16, and at width 24, 漢 advances 48.
    int advance;
  } cases[] = {
      {LatinFaceName, 16, 8, U'A', 8},       {LatinFaceName, 106, 53, U'W', 53},
      {LatinFaceName, 16, 12, U'H', 12},     {JapaneseFaceName, 16, 8, U'A', 8},
      {JapaneseFaceName, 16, 8, U'あ', 16},  {JapaneseFaceName, 16, 8, U'ｱ', 8},
      {JapaneseFaceName, 48, 24, U'漢', 48},
  };
  for (const auto& c : cases) {
    const Glyph& g = cache.Get(Font(c.face, c.height, c.width), c.ch);
    EXPECT_EQ(g.advance, c.advance) << c.face << " " << static_cast<unsigned>(c.ch);
    EXPECT_GT(g.width, 0);
    // The ink stays within the cell height, descenders included.
    EXPECT_GE(g.top, 0);
    EXPECT_LE(g.top + g.rows, c.height);
  }
}

TEST_F(GlyphCacheTest, ADescenderReachesBelowTheBaseline) {
  const Glyph& x = cache.Get(Font(LatinFaceName, 32, 16), U'x');
  const Glyph& g = cache.Get(Font(LatinFaceName, 32, 16), U'g');
  // Rows count downwards, so top + rows is the first row below the ink, and a larger value reaches
  // lower.
  EXPECT_GT(g.top + g.rows, x.top + x.rows);
}

TEST_F(GlyphCacheTest, AGlyphIsRasterisedOnce) {
  cache.Get(Font(LatinFaceName, 16, 8), U'A');
  cache.Get(Font(LatinFaceName, 16, 8), U'B');
  EXPECT_EQ(cache.RasterisedCount(), 2u);
  for (int i = 0; i < 10; ++i)
    cache.Get(Font(LatinFaceName, 16, 8), U'A');
  EXPECT_EQ(cache.RasterisedCount(), 2u);
  cache.Get(Font(LatinFaceName, 18, 9), U'A');  // another size is another glyph
  cache.Get(Font(LatinFaceName, 16, 8, 700), U'A');
  EXPECT_EQ(cache.RasterisedCount(), 4u);
}

TEST_F(GlyphCacheTest, BoldInkIsHeavier) {
  auto ink = [](const Glyph& g) {
    long sum = 0;
    for (auto c : g.coverage)
      sum += c;
    return sum;
  };
  for (std::string_view face : {LatinFaceName, JapaneseFaceName}) {
    const long regular = ink(cache.Get(Font(face, 32, 16), U'R'));
    const long bold = ink(cache.Get(Font(face, 32, 16, 700), U'R'));
    // At least about a tenth more ink; multiplying before dividing keeps the integer arithmetic
    // from rounding the margin away.
    EXPECT_GT(bold, regular * 11 / 10) << face;
  }
}

TEST_F(GlyphCacheTest, OpenedAgainItDrawsFromTheNewFilesOnly) {
  const FontSpec font = Font(LatinFaceName, 32, 16);
  // A copy, not a reference, because the cache is reopened before this is compared again.
  const std::vector<std::uint8_t> mono = cache.Get(font, U'a').coverage;
  FontFiles gothic = DebianFontFiles();
  gothic.latin = gothic.latinBold = gothic.japanese;
  GlyphCache fresh;
  std::string error;
  ASSERT_TRUE(fresh.Open(gothic, error)) << error;
  const std::vector<std::uint8_t> expected = fresh.Get(font, U'a').coverage;
  // If both files gave the same bitmap, a stale glyph would pass the comparison below.
  ASSERT_NE(expected, mono);
  ASSERT_TRUE(cache.Open(gothic, error)) << error;
  EXPECT_EQ(cache.RasterisedCount(), 0u);
  EXPECT_EQ(cache.Get(font, U'a').coverage, expected) << "not the glyph kept from before";
  ASSERT_TRUE(cache.Open(DebianFontFiles(), error)) << error;
  EXPECT_EQ(cache.Get(font, U'a').coverage, mono);
}

TEST(GlyphCacheErrors, AMissingFileIsNamed) {
  GlyphCache cache;
  std::string error;
  FontFiles files = DebianFontFiles();
  files.japanese = "/nonexistent/ipag.ttf";
  EXPECT_FALSE(cache.Open(files, error));
  EXPECT_NE(error.find("/nonexistent/ipag.ttf"), std::string::npos) << error;
}
