#pragma once

#include <string>

// Every window's input method reads the locale's compose table, tens of thousands of
// lines for a UTF-8 locale and most of the time to open the display. Given a folder
// in XCOMPOSECACHE, libX11 keeps the parsed table there and maps it from then on. Points
// it at $XDG_CACHE_HOME/ranuvelo/compose (else ~/.cache/ranuvelo/compose), made with mode
// 0700, unless the user has chosen a folder; returns the folder set, or "".
std::string UseComposeCache(const char* xdgCacheHome, const char* home);
// Why the folder is not safe to give the X library ("" when it is): it must be a folder of
// the user's own, mode 0700, holding only regular files.
std::string ComposeCacheProblem(const std::string& folder);
