#pragma once

#include <cstdint>
#include <string>

// Writes a 32-bit XRGB bitmap as a PNG, for a person to look at.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              int pitch);
