#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/glyph_cache.h"

// fontconfig reads the whole of its configuration before it answers, about as long as the
// rest of the start together. The files it chose are kept in a small file and taken from
// there while each is still the file it was (its size, time and inode) and fontconfig's
// environment is what it was.

// The first line of the file.
inline constexpr std::string_view FontCacheVersion = "ranuvelo-fonts 1";

// "NAME=value" for each variable that changes what fontconfig finds and is set.
std::vector<std::string> FontconfigEnvironment();

// What the file holds for these files found in this environment; "" when they cannot be
// kept (a file that is gone, a name or value with a line break in it).
std::string FontCacheText(const FontFiles& files, const std::vector<std::string>& env);

// The files the text names, if it was written in this environment and every file is still
// the one it was; false (files unchanged) otherwise.
bool FontsFromCache(std::string_view text, const std::vector<std::string>& env, FontFiles& files);

bool operator==(const FontFiles& a, const FontFiles& b);
inline bool operator!=(const FontFiles& a, const FontFiles& b) {
  return !(a == b);
}
