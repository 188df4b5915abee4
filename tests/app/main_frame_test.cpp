#include "app/main_frame.h"

#include <gtest/gtest.h>

TEST(MainFrame, PixelsAreWrittenOnlyIntoA32BitXrgbSurface) {
  const auto make = [](Uint32 format) {
    return SDL_CreateRGBSurfaceWithFormat(0, 8, 8, SDL_BITSPERPIXEL(format), format);
  };
  SDL_Surface* xrgb = make(SDL_PIXELFORMAT_RGB888);
  SDL_Surface* argb = make(SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* rgb565 = make(SDL_PIXELFORMAT_RGB565);
  SDL_Surface* bgr = make(SDL_PIXELFORMAT_BGR888);
  ASSERT_TRUE(xrgb && argb && rgb565 && bgr);
  EXPECT_EQ(DrawTarget(xrgb, nullptr), xrgb);
  EXPECT_EQ(DrawTarget(argb, nullptr), argb);
  EXPECT_EQ(DrawTarget(rgb565, xrgb), xrgb) << "drawn in the shadow, then blitted";
  EXPECT_EQ(DrawTarget(rgb565, nullptr), nullptr) << "16-bit pixels are never written as 32";
  EXPECT_EQ(DrawTarget(bgr, nullptr), nullptr) << "32-bit, but not the order we write";
  EXPECT_EQ(DrawTarget(rgb565, bgr), nullptr);
  EXPECT_EQ(DrawTarget(nullptr, xrgb), nullptr);
  for (SDL_Surface* s : {xrgb, argb, rgb565, bgr})
    SDL_FreeSurface(s);
}
