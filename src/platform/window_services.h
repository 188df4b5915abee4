#pragma once

// What the core asks of its window.
class WindowServices {
 public:
  virtual ~WindowServices() = default;
  // Setting an identifier that is already running restarts it with the new period.
  virtual void SetTimer(unsigned id, unsigned periodMs) = 0;
  virtual void KillTimer(unsigned id) = 0;
  // Ends the event loop after the current event; the exit sequence follows.
  virtual void PostQuitMessage(int exitCode) = 0;
};
