/*
 * Turns the argument vector into one CommandLine and supplies the texts for help and version.
 * getopt_long hands over one option at a time; its value is checked and stored at once, and the
 * first mistake returns through Failed, dropping what was gathered before it. Checks that need the
 * whole line, such as two folder options that exclude each other, wait until the loop has ended.
 * The action is chosen last, so the order of the options does not matter to it.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#ifndef RANUVELO_VERSION
// Has to be a quoted string, since VersionText joins it to its neighbours as adjacent literals.
#define RANUVELO_VERSION "0"
#endif

namespace {

// Sharing 'h' lets -h and --help reach the same case. The rest start at 0x100, above the range of
// a char, so they cannot be mistaken for a short option or for getopt's own ':' and '?'.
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
  // "--export=keys" gives "--export"; without '=' the whole word is kept.
  const char* eq = std::strchr(arg, '=');
  return eq ? std::string(arg, eq) : std::string(arg);
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* const* argv) {
  CommandLine c;
  bool help = false, version = false;
  // getopt keeps its place in globals: start afresh, and say nothing of our own errors.
  optind = 0;
  // With opterr at 0 getopt prints nothing, and the messages come from the cases below.
  opterr = 0;
  for (;;) {
    // The index of the word about to be read, noted now because optind has moved on by the time an
    // error is reported. The reset value 0 stands for a start at word 1.
    const int before = optind == 0 ? 1 : optind;
    // '+' stops at the first word that is not an option instead of reordering argv; ':' makes a
    // missing argument come back as ':' rather than '?'.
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
        // An empty dir means "not given" to the rest of the program and to the repeat check below,
        // so "--dir=" has to be refused.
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
        // optopt tells the errors apart. "-x" leaves 'x' there and has a single dash; "--help=1"
        // leaves 'h' but has two dashes, so it falls to the next test; an unknown long option
        // leaves 0.
        if (optopt != 0 && arg[0] == '-' && arg[1] != '-') {
          return Failed(std::string("invalid option -- '").append(1, char(optopt)) + "'");
        }
        if (optopt != 0) return Failed("option '" + Written(arg) + "' doesn't allow an argument");
        return Failed("unrecognized option '" + Written(arg) + "'");
    }
  }
  // Words after "--" end up here too.
  if (optind < argc) return Failed(std::string("unexpected argument '") + argv[optind] + "'");
  if (!c.dir.empty() && c.userData)
    return Failed("options '--dir' and '--user-data' exclude each other");
  // Help wins over version, and version over export; with none of them the action stays Run.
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
