/*
 * Runs a throwaway X server, a window manager and the program under test as child processes, then
 * finds, closes and photographs windows through Xlib. XServer::Start has to succeed before
 * StartWindowManager, which uses its connection and display name. A Program is started in a folder
 * of its own, its window is looked up by process id or title, and the Window found goes to Grab or
 * CloseWindow. The waits poll against a steady-clock deadline, and the destructors stop and reap
 * what is still running.
 */
#include "e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// Children of the test go when it goes, even when it dies.
void DieWithParent() {
  // The setting survives exec but is not inherited through fork, so each child calls this itself
  // between the two. The signal comes when the thread that forked ends, not just the whole
  // process.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Clients go before the server: Xlib ends the whole process when it finds its connection broken,
// so the display is closed while the server still answers.
XServer::~XServer() {
  if (wm_ > 0) {
    kill(wm_, SIGTERM);
    waitpid(wm_, nullptr, 0);
  }
  if (dpy_) XCloseDisplay(dpy_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool XServer::Start(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    DieWithParent();
    close(fds[0]);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With -displayfd the server picks a free display number itself and writes it to the pipe once
    // it is ready, so parallel runs do not collide. The write end stays open across exec for this.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    // _exit skips the exit handlers and stdio buffers copied from the test process.
    _exit(127);
  }
  // The parent's copy must be closed, or the read below would block for good when the server dies
  // without writing: end of file comes only once no write end is open.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) return false;
  name_ = ":" + number;
  dpy_ = XOpenDisplay(name_.c_str());
  // A window may go away between a query and the next request; that is no failure here.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  return dpy_ != nullptr;
}

bool XServer::StartWindowManager() {
  wm_ = fork();
  if (wm_ == 0) {
    DieWithParent();
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    setenv("DISPLAY", name_.c_str(), 1);
    execlp("openbox", "openbox", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto end = Clock::now() + std::chrono::seconds(20);
  bool redirected = false;
  while (!redirected && Clock::now() < end) {
    XWindowAttributes a;
    XGetWindowAttributes(dpy_, DefaultRootWindow(dpy_), &a);
    // X lets only one client select SubstructureRedirect on a window, so seeing it on the root
    // means a window manager has taken over.
    redirected = a.all_event_masks & SubstructureRedirectMask;
    if (!redirected) Sleep(20);
  }
  if (!redirected) return false;
  // Openbox takes the redirection long before its event loop runs, and a window asked to be
  // mapped in between is never mapped. Ready once it frames a window of our own, asked again
  // until it does.
  const Window probe = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
  bool framed = false;
  for (int round = 0; !framed && Clock::now() < end; ++round) {
    // Asks again every 10 rounds, about 200 ms apart. The deadline is shared with the wait above,
    // so both together get 20 seconds.
    if (round % 10 == 0) XMapWindow(dpy_, probe);
    XSync(dpy_, False);
    Sleep(20);
    XWindowAttributes a;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(dpy_, probe, &root, &parent, &children, &n) && children) XFree(children);
    // A parent other than the root means the probe has been put in a frame.
    framed = parent != 0 && parent != root && XGetWindowAttributes(dpy_, probe, &a) &&
             a.map_state == IsViewable;
  }
  XDestroyWindow(dpy_, probe);
  XSync(dpy_, False);
  return framed;
}

// Does not block. Once the end is reported wm_ is cleared, so the destructor signals no reaped pid
// and a later call gives "". The status is the raw one: exit code 1 reads as 256.
std::string XServer::WindowManagerNote() {
  if (wm_ <= 0) return "";
  int status = 0;
  if (waitpid(wm_, &status, WNOHANG) == 0) return "; the window manager is running";
  wm_ = -1;
  return "; the window manager has gone (wait status " + std::to_string(status) + ")";
}

Program::~Program() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (!errFile_.empty()) unlink(errFile_.c_str());
}

bool Program::Start(const std::vector<std::string>& argv, const std::string& dir,
                    const std::vector<std::string>& env) {
  errFile_ = dir + "/.stderr";
  pid_ = fork();
  if (pid_ == 0) {
    DieWithParent();
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& e : env) {
      const size_t eq = e.find('=');
      const std::string name = e.substr(0, eq);
      const std::string value = e.substr(eq + 1);
      // "NAME=" removes the variable from the child instead of setting it empty.
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    // Both streams share one open file and so one offset; neither overwrites the other, and
    // Stderr() returns standard output too.
    dup2(err, 1);
    dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // True only says that the fork worked. A folder that cannot be entered shows up later as exit
  // code 126, a failed exec as 127.
  return pid_ > 0;
}

bool Program::WaitExit(int timeoutMs, int& status) {
  // Checked at least once, so that a timeout of 0 asks whether it has ended.
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // Exit code 3 gives 3; death by signal 11 gives -11.
      status = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
      return true;
    }
    if (Clock::now() >= end) return false;
    Sleep(10);
  } while (true);
}

std::string Program::Stderr() const {
  std::ifstream in(errFile_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The right and bottom edges are excluded and the area is clipped to the image: (-5, 0) to (3, 2)
// looks at x 0 to 2 and y 0 to 1, six pixels.
int Image::Count(int x0, int y0, int x1, int y1, std::uint32_t px) const {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
      n += At(x, y) == px;
  }
  return n;
}

namespace {

bool PidOf(Display* dpy, Window w, pid_t& pid) {
  const Atom netWmPid = XInternAtom(dpy, "_NET_WM_PID", True);
  if (netWmPid == None) return false;
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                         &data) != Success ||
      !data) {
    return false;
  }
  // Xlib hands out 32-bit property items as longs, even where a long has 64 bits.
  pid = items ? static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) : 0;
  XFree(data);
  return items > 0;
}

}  // namespace

namespace {

// Searches below w (window managers put the window in a frame of their own).
void Search(Display* dpy, Window w, pid_t pid, int depth, Window& best, long& bestArea) {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    pid_t p = 0;
    // Skipping the whole subtree loses nothing, as no window below an unmapped one is viewable.
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
    if (PidOf(dpy, children[i], p) && p == pid) {
      const long area = static_cast<long>(a.width) * a.height;
      // The largest window wins, so a 640x480 main window beats a 200x100 popup; on a tie the
      // first one stays.
      if (area > bestArea) {
        best = children[i];
        bestArea = area;
      }
    } else if (depth > 0) {
      Search(dpy, children[i], pid, depth - 1, best, bestArea);
    }
  }
  if (children) XFree(children);
}

}  // namespace

Window FindWindowOf(Display* dpy, pid_t pid, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    Window best = 0;
    long bestArea = 0;
    // Depth 2 reaches three levels: the root's children, their children and one more. A timeout of
    // 0 does not search at all.
    Search(dpy, DefaultRootWindow(dpy), pid, 2, best, bestArea);
    if (best) return best;
    Sleep(10);
  }
  return 0;
}

namespace {

Window SearchName(Display* dpy, Window w, const std::string& name, int depth) {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
    // WM_NAME of any type: SDL's dialogs store it as UTF8_STRING.
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* title = nullptr;
    // The length counts 32-bit units, so up to 1024 bytes are read and a longer title cannot
    // match. Xlib ends the data with a zero byte, which makes the string comparison valid.
    if (XGetWindowProperty(dpy, children[i], XA_WM_NAME, 0, 256, False, AnyPropertyType, &type,
                           &format, &items, &after, &title) == Success &&
        title) {
      if (name == reinterpret_cast<char*>(title)) found = children[i];
      XFree(title);
    }
    if (!found && depth > 0) found = SearchName(dpy, children[i], name, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

Window FindWindowNamed(Display* dpy, const std::string& name, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    if (Window w = SearchName(dpy, DefaultRootWindow(dpy), name, 2)) return w;
    Sleep(10);
  }
  return 0;
}

// Asks the program to close its window, as a title bar button would; it returns without waiting
// for the answer.
void CloseWindow(Display* dpy, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &e);
  // Without the flush the event could sit in Xlib's output buffer while the caller waits for the
  // program to end.
  XFlush(dpy);
}

bool Grab(Display* dpy, Window w, Image& out) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, w, &a)) return false;
  XImage* img = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!img) return false;
  out.width = a.width;
  out.height = a.height;
  out.pixels.resize(static_cast<size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      // Rows are stored one after another: at width 640, x 5 and y 2 land at index 1285. The top
      // byte is cleared, so colours compared with these must have it zero as well.
      out.pixels[static_cast<size_t>(y) * a.width + x] =
          static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF);
    }
  }
  XDestroyImage(img);
  return true;
}

// The arguments pass through the shell, so the caller quotes spaces and special characters. Output
// is dropped; only exit code 0 counts as success.
bool Xdotool(const XServer& x, const std::string& args) {
  const std::string cmd = "DISPLAY=" + x.Name() + " xdotool " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}
