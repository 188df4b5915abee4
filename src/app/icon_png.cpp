/*
 * Compresses the pixels in memory with libpng's simplified API, calling it twice: first for the
 * size, then for the bytes.
 */
#include "app/icon_png.h"

#include <png.h>

std::string EncodePng(const std::vector<std::uint32_t>& argb, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB as a little-endian machine stores it
  png_alloc_size_t size = 0;
  // A null buffer stores nothing and only sets size; stride 0 means rows lie packed, width pixels
  // each.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, argb.data(), 0, nullptr)) return "";
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, argb.data(), 0, nullptr)) return "";
  png.resize(size);
  return png;
}
