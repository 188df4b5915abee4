/*
 * Decides without connecting: a non-empty address is taken as given, otherwise bus under an
 * absolute runtimeDir must be a socket.
 */
#include "app/session_bus.h"

#include <sys/stat.h>

#include <string>

bool SessionBusKnown(const char* address, const char* runtimeDir) {
  if (address && *address) return true;
  if (!runtimeDir || runtimeDir[0] != '/') return false;
  struct stat st {};
  const std::string bus = std::string(runtimeDir) + "/bus";
  return stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
