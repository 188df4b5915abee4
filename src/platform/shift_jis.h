#pragma once

#include <string>
#include <string_view>

// Code page 932 (Shift-JIS) conversion, both ways.

// The character of a double-byte code, or 0 when the pair encodes none.
char32_t Cp932PairToUnicode(unsigned char lead, unsigned char trail);
// The character of a single byte (ASCII or half-width katakana), or 0 when none.
char32_t Cp932ByteToUnicode(unsigned char byte);
// UTF-8 to code-page bytes; characters that have no code are left out.
std::string Utf8ToCp932(std::string_view utf8);

// A Shift-JIS text written in the source as UTF-8, converted once at first use.
#define CP932(utf8)                                         \
  ([]() -> const char* {                                    \
    static const std::string converted = Utf8ToCp932(utf8); \
    return converted.c_str();                               \
  }())
