#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/export_command.h"
#include "app/folders.h"
#include "app/ranuvelo_app.h"
#include "app/termination.h"
#include "platform/durable_file.h"
#include "platform/speed_work.h"

int main(int argc, char** argv) {
  // One heap for every thread: an arena of the font or signal thread's own would keep its
  // pages (about 400 KB) for as long as the program runs.
  mallopt(M_ARENA_MAX, 1);
  // Help, version and a wrong option are answered before anything opens or is written.
  const CommandLine options = ParseCommandLine(argc, argv);
  switch (options.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "ranuvelo: %s\nTry 'ranuvelo --help' for more information.\n",
                   options.error.c_str());
      return 2;
    case CommandLine::Action::Export:
      return ExportRecords(options);
    case CommandLine::Action::Run:
      break;
  }
  std::string unknown;
  const char* without = std::getenv("RANUVELO_WITHOUT");
  if (without && !TurnOffSpeedWork(without, unknown)) {
    std::fprintf(stderr, "ranuvelo: RANUVELO_WITHOUT: no speed work is named \"%s\"\n",
                 unknown.c_str());
    return 2;
  }
  std::string folderError;
  const std::string folder =
      RecordFolder(options, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), folderError);
  if (!folderError.empty() || !EnterRecordFolder(folder, folderError)) {
    std::fprintf(stderr, "ranuvelo: %s\n", folderError.c_str());
    return 1;
  }
  RememberKeptFolder();
  int status = 0;
  {
    CRanuveloApp app;
    std::string error;
    if (!app.InitInstance(error)) {
      std::fprintf(stderr, "ranuvelo: %s\n", error.c_str());
      return 1;
    }
    app.Run();
    status = app.ExitInstance();
    // With the window destroyed by another client, SDL's teardown would only raise X errors
    // that Xlib treats as fatal; everything is written, so end here.
    if (X11WindowGone()) {
      std::fflush(nullptr);
      _exit(status);
    }
  }
  return status;
}
