#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/ranuvelo_app.h"
#include "app/termination.h"

int main() {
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
