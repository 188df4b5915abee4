#include <cstdio>
#include <string>

#include "app/ranuvelo_app.h"

int main() {
  CRanuveloApp app;
  std::string error;
  if (!app.InitInstance(error)) {
    std::fprintf(stderr, "ranuvelo: %s\n", error.c_str());
    return 1;
  }
  app.Run();
  return app.ExitInstance();
}
