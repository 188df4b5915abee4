#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A compressed PNG file (RGBA, 8 bits a channel) of 0xAARRGGBB pixels; "" on failure. Only
// the icon tool writes them: the program itself needs no PNG library.
std::string EncodePng(const std::vector<std::uint32_t>& argb, int width, int height);
