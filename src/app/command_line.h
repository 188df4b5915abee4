#pragma once

#include <string>

// What the program was asked to do by its arguments.
struct CommandLine {
  enum class Action { Run, Help, Version, Export, Error };
  Action action = Action::Run;
  // Where the records are kept: the current folder unless one of these is given.
  std::string dir;
  bool userData = false;
  // For Action::Export: "history" or "keys".
  std::string exportWhat;
  // For Action::Error: one line naming what was wrong.
  std::string error;
};

// GNU style: long options with "--opt value" or "--opt=value", unambiguous prefixes, "--"
// ends the options. The program takes no other argument.
CommandLine ParseCommandLine(int argc, char* const* argv);

std::string UsageText();
std::string VersionText();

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

// Every window's input method reads the locale's compose table, tens of thousands of
// lines for a UTF-8 locale and most of the time to open the display. Given a folder
// in XCOMPOSECACHE, libX11 keeps the parsed table there and maps it from then on. Points
// it at $XDG_CACHE_HOME/ranuvelo/compose (else ~/.cache/ranuvelo/compose), made with mode
// 0700, unless the user has chosen a folder; returns the folder set, or "".
std::string UseComposeCache(const char* xdgCacheHome, const char* home);
// Why the folder is not safe to give the X library ("" when it is): it must be a folder of
// the user's own, mode 0700, holding only regular files.
std::string ComposeCacheProblem(const std::string& folder);

// Whether libdbus would find a session bus: an address in DBUS_SESSION_BUS_ADDRESS, or the
// socket $XDG_RUNTIME_DIR/bus that a systemd session makes.
bool SessionBusKnown(const char* address, const char* runtimeDir);
