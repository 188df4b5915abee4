#include "app/termination.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <signal.h>

#include <dirent.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

std::atomic<int> Received{0};
std::atomic<bool> Written{false};
std::atomic<int> WrittenStatus{0};
std::atomic<bool> DialogUp{false};
pid_t Owner = 0;
int WakeFd = -1;
constexpr int Ending[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

sigset_t EndingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : Ending)
    sigaddset(&set, sig);
  return set;
}

// The message box's own process, a child of ours: closed at once, whatever it does with
// the signals meanwhile.
void CloseDialogs() {
  DIR* proc = opendir("/proc");
  if (!proc) return;
  while (const dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* f = std::fopen(path, "r");
    if (!f) continue;
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // "pid (name) state ppid ...": the name may hold blanks, so read after its last ')'.
    const char* close = got ? std::strrchr(line, ')') : nullptr;
    int parent = 0;
    if (close && std::sscanf(close + 1, " %*c %d", &parent) == 1 && parent == Owner) {
      kill(pid, SIGKILL);
    }
  }
  closedir(proc);
}

// The signals are taken by this thread alone, never by a handler that interrupts the
// program: it notes the signal and wakes the event loop, which runs the exit sequence on
// the main thread. Once everything is written, a further signal simply ends the program.
void WatchSignals(sigset_t set) {
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    if (DialogUp) CloseDialogs();
    if (Written) _exit(WrittenStatus);
    Received = sig;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);  // wakes SDL_WaitEvent; the flag is read even if SDL is not up yet
    if (WakeFd >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = write(WakeFd, &one, sizeof one);
    }
  }
}

::Window Watched = 0;
bool Gone = false;
bool Lost = false;
void (*OnLost)() = nullptr;

int OnXError(Display* /*dpy*/, XErrorEvent* e) {
  // Xlib's own handler ends the program here. An error about our window means it no
  // longer exists; others are not ours to end on.
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == Watched) {
    Gone = true;
  }
  return 0;
}

int OnXIoError(Display* /*dpy*/) {
  // A message box's process inherited this handler; only the program itself saves.
  if (getpid() != Owner) _exit(1);
  Lost = true;
  Gone = true;
  if (OnLost) OnLost();
  return 0;  // not reached: Xlib ends the program when this returns
}

// In a child of ours (SDL's message box runs in one): it ends with the program, and the
// signals that end a program end it, instead of waiting for a watcher it does not have.
void InChild() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != Owner) _exit(1);  // the program ended before the line above
  const sigset_t set = EndingSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

void InstallTerminationHandlers() {
  // Blocked before any other thread starts, so that every thread inherits the block and
  // only the watcher ever sees these signals.
  const sigset_t set = EndingSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  Owner = getpid();
  pthread_atfork(nullptr, nullptr, InChild);
  WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::thread(WatchSignals, set).detach();
}

int TerminationSignal() {
  return Received;
}

int TerminationWakeFd() {
  return WakeFd;
}

void DialogShown(bool shown) {
  DialogUp = shown;
}

void FilesWritten(int status) {
  WrittenStatus = status;
  Written = true;
}

void GuardX11Window(SDL_Window* window, void (*lost)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Watched = info.info.x11.window;
  OnLost = lost;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsWindowDestroyed(const SDL_Event& e) {
  if (e.type != SDL_SYSWMEVENT || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == Watched) Gone = true;
  return Gone;
}

bool X11WindowGone() {
  return Gone;
}

bool X11DisplayLost() {
  return Lost;
}
