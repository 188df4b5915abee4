#include "app/command_line.h"

#include <dirent.h>
#include <getopt.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#ifndef RANUVELO_VERSION
#define RANUVELO_VERSION "0"
#endif

namespace {

enum : int { OptHelp = 'h', OptVersion = 0x100, OptDir, OptUserData, OptExport };

const option LongOptions[] = {
    {"help", no_argument, nullptr, OptHelp},
    {"version", no_argument, nullptr, OptVersion},
    {"dir", required_argument, nullptr, OptDir},
    {"user-data", no_argument, nullptr, OptUserData},
    {"export", required_argument, nullptr, OptExport},
    {nullptr, 0, nullptr, 0},
};

CommandLine Failed(std::string why) {
  CommandLine c;
  c.action = CommandLine::Action::Error;
  c.error = std::move(why);
  return c;
}

// The option as the user wrote it, without any "=value".
std::string Written(const char* arg) {
  const char* eq = std::strchr(arg, '=');
  return eq ? std::string(arg, eq) : std::string(arg);
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* const* argv) {
  CommandLine c;
  bool help = false, version = false;
  // getopt keeps its place in globals: start afresh, and say nothing of our own errors.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int before = optind == 0 ? 1 : optind;
    const int o = getopt_long(argc, argv, "+:h", LongOptions, nullptr);
    if (o == -1) break;
    const char* arg = argv[before < argc ? before : argc - 1];
    switch (o) {
      case OptHelp:
        help = true;
        break;
      case OptVersion:
        version = true;
        break;
      case OptDir:
        if (!*optarg) return Failed("option '--dir' needs a folder");
        if (!c.dir.empty()) return Failed("option '--dir' is given more than once");
        c.dir = optarg;
        break;
      case OptUserData:
        c.userData = true;
        break;
      case OptExport:
        if (std::string_view(optarg) != "history" && std::string_view(optarg) != "keys") {
          return Failed(std::string("option '--export' takes history or keys, not '") + optarg +
                        "'");
        }
        if (!c.exportWhat.empty()) return Failed("option '--export' is given more than once");
        c.exportWhat = optarg;
        break;
      case ':':
        return Failed("option '" + Written(arg) + "' requires an argument");
      default:
        if (optopt != 0 && arg[0] == '-' && arg[1] != '-') {
          return Failed(std::string("invalid option -- '").append(1, char(optopt)) + "'");
        }
        if (optopt != 0) return Failed("option '" + Written(arg) + "' doesn't allow an argument");
        return Failed("unrecognized option '" + Written(arg) + "'");
    }
  }
  if (optind < argc) return Failed(std::string("unexpected argument '") + argv[optind] + "'");
  if (!c.dir.empty() && c.userData)
    return Failed("options '--dir' and '--user-data' exclude each other");
  if (help) {
    c.action = CommandLine::Action::Help;
  } else if (version) {
    c.action = CommandLine::Action::Version;
  } else if (!c.exportWhat.empty()) {
    c.action = CommandLine::Action::Export;
  }
  return c;
}

std::string UsageText() {
  return "Usage: ranuvelo [--user-data | --dir=DIR] [--export=history|keys]\n"
         "A touch-typing trainer: numbered menus on an 80 x 25 text screen, drills of\n"
         "single keys on a drawn keyboard, random letters, English words, programming\n"
         "keywords and Japanese kana typed as romaji.\n"
         "\n"
         "  --user-data  keep the records in $XDG_DATA_HOME/ranuvelo\n"
         "               (~/.local/share/ranuvelo when XDG_DATA_HOME is not set)\n"
         "  --dir=DIR    keep the records in DIR\n"
         "  --export=history  write every run of the history as CSV to standard output\n"
         "  --export=keys     write the key statistics as CSV to standard output\n"
         "  -h, --help   show this help and exit\n"
         "  --version    show the version and exit\n"
         "\n"
         "The records are ranuvelo.rec (best speeds, their dates and the practice times),\n"
         "ranuvelo.log (a line per run of the program), ranuvelo.spd (a line per new\n"
         "best), ranuvelo.key (the key statistics) and ranuvelo.hist (a line per finished\n"
         "run). With neither folder option they are kept in the current folder, so that\n"
         "each folder is a history of its own; the menu entry starts the program with\n"
         "--user-data, so that every launch from the menu shares one history.\n"
         "A missing folder is made (mode 0700).\n";
}

std::string VersionText() {
  return "ranuvelo " RANUVELO_VERSION "\n";
}

std::string RecordFolder(const CommandLine& options, const char* xdgDataHome, const char* home,
                         std::string& error) {
  if (!options.dir.empty()) return options.dir;
  if (!options.userData) return "";
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directories say.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/ranuvelo";
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0]) base = pw->pw_dir;
  }
  if (base.empty()) {
    error = "no home folder for the records: set HOME or XDG_DATA_HOME, or give --dir";
    return "";
  }
  return base + "/.local/share/ranuvelo";
}

namespace {

// Each missing part of the path in turn, as mkdir -p does; on failure, the part that
// could not be made.
bool MakeFolders(const std::string& folder, std::string& failed) {
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      failed = part;
      return false;
    }
    if (at == std::string::npos) return true;
  }
}

}  // namespace

bool EnterRecordFolder(const std::string& folder, std::string& error) {
  if (folder.empty()) return true;
  if (std::string part; !MakeFolders(folder, part)) {
    error = "cannot make the folder " + part + " for the records: " + std::strerror(errno);
    return false;
  }
  if (chdir(folder.c_str()) != 0) {
    error = "cannot use the folder " + folder + " for the records: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string CacheFolder(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome && xdgCacheHome[0] == '/') return std::string(xdgCacheHome) + "/ranuvelo";
  if (home && home[0] == '/') return std::string(home) + "/.cache/ranuvelo";
  return "";
}

bool MakeCacheFolder(const std::string& folder) {
  std::string part;
  return !folder.empty() && MakeFolders(folder, part);
}

std::string UseComposeCache(const char* xdgCacheHome, const char* home) {
  if (std::getenv("XCOMPOSECACHE")) return "";
  std::string folder = CacheFolder(xdgCacheHome, home);
  if (folder.empty()) return "";
  folder += "/compose";
  // Only a speed-up: without the folder the table is read as before.
  if (std::string part; !MakeFolders(folder, part)) return "";
  if (const std::string why = ComposeCacheProblem(folder); !why.empty()) {
    std::fprintf(stderr, "ranuvelo: not using the compose cache %s: %s\n", folder.c_str(),
                 why.c_str());
    return "";
  }
  setenv("XCOMPOSECACHE", folder.c_str(), 0);
  return folder;
}

std::string ComposeCacheProblem(const std::string& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != geteuid()) return "it belongs to another user";
  if ((st.st_mode & 07777) != 0700) return "its mode is not 0700";
  // The X library opens what it finds there and would wait for ever on a named pipe.
  DIR* d = opendir(folder.c_str());
  if (!d) return std::strerror(errno);
  std::string problem;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat f {};
    if (lstat((folder + "/" + name).c_str(), &f) != 0 || !S_ISREG(f.st_mode)) {
      problem = name + " in it is not a regular file";
      break;
    }
  }
  closedir(d);
  return problem;
}

bool SessionBusKnown(const char* address, const char* runtimeDir) {
  if (address && *address) return true;
  if (!runtimeDir || runtimeDir[0] != '/') return false;
  struct stat st {};
  const std::string bus = std::string(runtimeDir) + "/bus";
  return stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
