#pragma once

#include <string>

#include "app/command_line.h"

// Where the program keeps its records and its caches.

// The folder of the records for these options ("" for the current folder). The per-user
// folder follows the XDG base directories: $XDG_DATA_HOME/ranuvelo when that is an
// absolute path, else $HOME/.local/share/ranuvelo. Empty with error set when there is
// no home to put it in.
std::string RecordFolder(const CommandLine& options, const char* xdgDataHome, const char* home,
                         std::string& error);

// Makes folder (and any missing parent, each with mode 0700) and works in it from then
// on, so the record file and the logs are kept there. "" stays where the program started.
bool EnterRecordFolder(const std::string& folder, std::string& error);

// The program's folder of caches: $XDG_CACHE_HOME/ranuvelo when that is an absolute path,
// else $HOME/.cache/ranuvelo; "" without a home. Not made here.
std::string CacheFolder(const char* xdgCacheHome, const char* home);
// Makes it, and any missing parent, with mode 0700.
bool MakeCacheFolder(const std::string& folder);
