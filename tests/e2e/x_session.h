#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/temp_dirs.h"

// An Xvfb server of our own, a program started on it, and looking at its window.

class XServer {
 public:
  ~XServer();
  bool Start(int width, int height);
  // A window manager, for what only a window manager does (full screen).
  bool StartWindowManager();
  // For a failure's message: whether the window manager started is still there.
  std::string WindowManagerNote();
  const std::string& Name() const { return name_; }  // ":N"
  Display* Connection() const { return dpy_; }

 private:
  pid_t pid_ = -1;
  pid_t wm_ = -1;
  std::string name_;
  Display* dpy_ = nullptr;
};

class Program {
 public:
  ~Program();
  // Starts argv[0] in dir with the environment changed by env ("NAME=value", or
  // "NAME=" to remove it). Standard error goes to a file read by Stderr().
  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             const std::vector<std::string>& env);
  // Waits for the exit; false on timeout. status is the exit code, or -signal.
  bool WaitExit(int timeoutMs, int& status);
  std::string Stderr() const;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string errFile_;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int Count(int x0, int y0, int x1, int y1, std::uint32_t px) const;
};

// The largest viewable top-level window of the process, or 0.
Window FindWindowOf(Display* dpy, pid_t pid, int timeoutMs);
// A viewable window whose title is name, or 0.
Window FindWindowNamed(Display* dpy, const std::string& name, int timeoutMs);
// Asks the window to close, as a window manager's close button does.
void CloseWindow(Display* dpy, Window w);
bool Grab(Display* dpy, Window w, Image& out);
// Runs xdotool with the arguments on the server.
bool Xdotool(const XServer& x, const std::string& args);
