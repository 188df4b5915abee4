/*
 * Converts 32-bit pixels to an 8-bit RGB PNG one row at a time through libpng, and returns true
 * only when the file was opened and libpng reached the end of the image without an error.
 */
#include "support/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              int pitch) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back to this setjmp with a value other than 0. The body is
  // then skipped, ok is still false, and the clean-up below runs as it does after success.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      // The pitch counts pixels, not bytes, because it is added to a pointer to 32-bit values. It
      // may be larger than the width.
      const std::uint32_t* src = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = 0; x < width; ++x) {
        // The casts keep the low byte of each shift, so 0x00123456 gives 0x12, 0x34, 0x56 and the
        // top byte is dropped.
        row[3 * x] = static_cast<png_byte>(src[x] >> 16);
        row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
        row[3 * x + 2] = static_cast<png_byte>(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return ok;
}
