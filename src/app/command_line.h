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
