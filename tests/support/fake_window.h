#pragma once

#include <map>
#include <vector>

#include "platform/window_services.h"

// Records what the core asked of its window.
class FakeWindow final : public WindowServices {
 public:
  void SetTimer(unsigned id, unsigned periodMs) override { timers[id] = periodMs; }
  void KillTimer(unsigned id) override { timers.erase(id); }
  void PostQuitMessage(int exitCode) override { quitCodes.push_back(exitCode); }

  std::map<unsigned, unsigned> timers;  // running timers and their periods
  std::vector<int> quitCodes;
};
