#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's icon: a white key-cap tile ringed with the title screen's purple discs,
// a navy key in the middle. One description gives both the SVG and the pixels.

// size x size pixels, 0xAARRGGBB, not premultiplied, rows top to bottom.
std::vector<std::uint32_t> RenderIcon(int size);

std::string IconSvg();
