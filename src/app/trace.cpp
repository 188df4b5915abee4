/*
 * Reads two environment switches once, during static initialization, and prints start-up times
 * measured from then. A switch that is unset, empty or begins with '0' is off, so "01" is off too.
 */
#include "app/trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const auto Started = std::chrono::steady_clock::now();

const bool On = [] {
  const char* t = std::getenv("RANUVELO_TRACE");
  return t != nullptr && *t != '\0' && *t != '0';
}();

// Only the starting value: SetFlashing can change it later.
bool Flash = [] {
  const char* t = std::getenv("RANUVELO_FLASH");
  return t != nullptr && *t != '\0' && *t != '0';
}();

}  // namespace

bool Flashing() {
  return Flash;
}

void SetFlashing(bool on) {
  Flash = on;
}

bool Tracing() {
  return On;
}

void TraceStartup(const char* what) {
  if (!On) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Started).count();
  std::fprintf(stderr, "ranuvelo: trace: start-up %s at %.1f ms\n", what, ms);
}
