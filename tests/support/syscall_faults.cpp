/*
 * Defines functions with the names of system calls, so that calls from the test binary arrive here
 * before they reach the C library. A test fills the shared tables through the syscalls functions;
 * the wrappers look there, log the call or alter its outcome, and otherwise pass it on to the real
 * function. In read and write the order is fixed: log and failure first, then interruption, then
 * shortening. The tables keep their settings until Clear, so a test that sets something has to
 * clear it before the next one runs.
 */
#include "support/syscall_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

// A rule for one call name, used up as calls arrive: after counts down the calls still let
// through, then times counts down the failures. error is the errno value to report.
struct Fault {
  int error = 0;
  int after = 0;
  int times = 0;  // -1: every call
};

// Held for every access to the tables below. It is not recursive, so a helper that holds it must
// not call another one that locks it.
std::mutex Guard;
bool Logging = false;
std::vector<std::string> Calls;
std::map<std::string, Fault> Faults;
std::map<std::string, int> Shortened;
std::map<std::string, int> Interrupted;
std::map<std::string, bool> Stalled;
std::vector<unsigned char> GivenRandom;
std::map<std::string, std::function<void()>> OpenActions;
std::map<std::string, std::function<void()>> ReadActions;

// RTLD_NEXT finds the definition that comes after this one in the search order. Calling the
// function by its plain name would come back into the wrapper without end. F must be the
// function's exact pointer type, since dlsym returns an untyped address.
template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Finds the file behind a descriptor through its link in /proc, so the descriptor must still be
// open. readlink writes no terminating zero, which is why the length is passed on to the string. A
// failed lookup gives "?".
std::string FdName(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return "?";
  return syscalls::Name(std::string(target, static_cast<size_t>(n)));
}

// Whether this call is to fail, and with what; written down first if a log runs.
int Consider(const std::string& call, const std::string& what, bool logged = true) {
  std::lock_guard<std::mutex> lock(Guard);
  // The line is added before the failure is decided, so a call that is made to fail appears in the
  // log too. With an empty what the line is the bare call name, as for getrandom.
  if (Logging && logged) Calls.push_back(what.empty() ? call : call + " " + what);
  auto it = Faults.find(call);
  if (it == Faults.end() || it->second.times == 0) return 0;
  // With after 2 and times 1 the first two calls pass, the third fails and the fourth passes
  // again, because times is then 0.
  if (it->second.after > 0) {
    --it->second.after;
    return 0;
  }
  // A times of -1 is never counted down, so the failure lasts until the rule is replaced or
  // cleared.
  if (it->second.times > 0) --it->second.times;
  return it->second.error;
}

// Uses up one of the pending interruptions. read and write ask only after Consider has let the
// call through, so a call that fails by Fail does not take one.
bool Interrupt(const std::string& call) {
  std::lock_guard<std::mutex> lock(Guard);
  auto it = Interrupted.find(call);
  if (it == Interrupted.end() || it->second == 0) return false;
  --it->second;
  return true;
}

// Cuts a request down to the set size: 100 bytes with a limit of 10 become 10, while a request for
// 4 stays 4. A limit of zero or less means no limit.
size_t Limit(const std::string& call, size_t n) {
  std::lock_guard<std::mutex> lock(Guard);
  auto it = Shortened.find(call);
  if (it == Shortened.end() || it->second <= 0) return n;
  return std::min(n, static_cast<size_t>(it->second));
}

bool IsStalled(const std::string& call) {
  std::lock_guard<std::mutex> lock(Guard);
  return Stalled.count(call) != 0;
}

// Lets the wrappers skip the name lookup and the tables when nothing is set. Rules that are used
// up stay in their maps, so this can be true until Clear even when no call will be altered any
// more.
bool Active() {
  std::lock_guard<std::mutex> lock(Guard);
  return Logging || !Faults.empty() || !Shortened.empty() || !Interrupted.empty() ||
         !Stalled.empty() || !GivenRandom.empty() || !OpenActions.empty() || !ReadActions.empty();
}

// Takes the action waiting for this name, if any, to be run outside the lock.
std::function<void()> TakeAction(std::map<std::string, std::function<void()>>& actions,
                                 const std::string& name) {
  std::lock_guard<std::mutex> lock(Guard);
  auto it = actions.find(name);
  if (it == actions.end()) return {};
  // The action is moved out before the erase, which destroys the map entry that held it.
  std::function<void()> act = std::move(it->second);
  actions.erase(it);
  return act;
}

}  // namespace

namespace syscalls {

// Begins with an empty list, so calls from an earlier log do not mix with the new ones.
void StartLog() {
  std::lock_guard<std::mutex> lock(Guard);
  Calls.clear();
  Logging = true;
}

// Returns a copy and leaves the log running.
std::vector<std::string> Log() {
  std::lock_guard<std::mutex> lock(Guard);
  return Calls;
}

// Replaces an earlier rule for the same call, and its counts start afresh.
void Fail(const std::string& call, int error, int after, int times) {
  std::lock_guard<std::mutex> lock(Guard);
  Faults[call] = {error, after, times};
}

void Shorten(const std::string& call, int bytes) {
  std::lock_guard<std::mutex> lock(Guard);
  Shortened[call] = bytes;
}

void Interrupt(const std::string& call, int times) {
  std::lock_guard<std::mutex> lock(Guard);
  Interrupted[call] = times;
}

void Stall(const std::string& call) {
  std::lock_guard<std::mutex> lock(Guard);
  Stalled[call] = true;
}

// An empty list brings back the system's random bytes.
void RandomBytes(const std::vector<unsigned char>& bytes) {
  std::lock_guard<std::mutex> lock(Guard);
  GivenRandom = bytes;
}

void BeforeOpen(const std::string& name, std::function<void()> act) {
  std::lock_guard<std::mutex> lock(Guard);
  OpenActions[name] = std::move(act);
}

void BeforeRead(const std::string& name, std::function<void()> act) {
  std::lock_guard<std::mutex> lock(Guard);
  ReadActions[name] = std::move(act);
}

// Also empties the log and drops actions that have not run, so a test must fetch Log before
// calling this.
void Clear() {
  std::lock_guard<std::mutex> lock(Guard);
  OpenActions.clear();
  ReadActions.clear();
  Stalled.clear();
  GivenRandom.clear();
  Logging = false;
  Calls.clear();
  Faults.clear();
  Shortened.clear();
  Interrupted.clear();
}

// "a/b.txt" gives "b.txt", a path without a slash comes back whole, and one that ends in a slash
// gives an empty name.
std::string Name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace syscalls

// A failure sets errno and returns -1, as the system does. stat, lstat and open only
// fail when told: the log leaves them out.
#define FAIL_AS(call, what, logged)               \
  do {                                            \
    if (Active()) {                               \
      const int e = Consider(call, what, logged); \
      if (e != 0) {                               \
        errno = e;                                \
        return -1;                                \
      }                                           \
    }                                             \
  } while (0)
// The argument what is placed inside the Active test, so FdName does its lookup only when
// something is set.
#define FAIL_IF(call, what) FAIL_AS(call, what, true)
#define FAIL_UNLOGGED_IF(call) FAIL_AS(call, "", false)

extern "C" {

int fsync(int fd) {
  FAIL_IF("fsync", FdName(fd));
  return Real<int (*)(int)>("fsync")(fd);
}

int close(int fd) {
  // The name is taken first because the descriptor's link in /proc is gone once the real close has
  // run.
  const std::string name = Active() ? FdName(fd) : "";
  const int r = Real<int (*)(int)>("close")(fd);
  // The descriptor is gone either way, as with a real failing close.
  FAIL_IF("close", name);
  return r;
}

ssize_t read(int fd, void* buffer, size_t n) {
  if (Active()) {
    const std::string name = FdName(fd);
    // The action runs before the real read, so what it writes to the file can already show in this
    // read. It has left the map by then, and a read of the same file inside the action does not
    // start it again.
    if (auto act = TakeAction(ReadActions, name)) act();
    FAIL_IF("read", name);
    if (Interrupt("read")) {
      errno = EINTR;
      return -1;
    }
    n = Limit("read", n);
  }
  return Real<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, n);
}

ssize_t write(int fd, const void* buffer, size_t n) {
  if (Active()) {
    FAIL_IF("write", FdName(fd));
    if (Interrupt("write")) {
      errno = EINTR;
      return -1;
    }
    // The caller gets the short count back from the real write and has to send the rest itself.
    n = Limit("write", n);
    // Tested last, so a stalled write is still logged and can still be made to fail or be
    // interrupted.
    if (IsStalled("write")) return 0;
  }
  return Real<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, n);
}

int rename(const char* from, const char* to) noexcept {
  FAIL_IF("rename", syscalls::Name(from) + " " + syscalls::Name(to));
  return Real<int (*)(const char*, const char*)>("rename")(from, to);
}

int link(const char* from, const char* to) noexcept {
  FAIL_IF("link", syscalls::Name(from) + " " + syscalls::Name(to));
  return Real<int (*)(const char*, const char*)>("link")(from, to);
}

int unlink(const char* path) noexcept {
  FAIL_IF("unlink", syscalls::Name(path));
  return Real<int (*)(const char*)>("unlink")(path);
}

int fchmod(int fd, mode_t mode) noexcept {
  FAIL_IF("fchmod", FdName(fd));
  return Real<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int flock(int fd, int operation) noexcept {
  FAIL_IF("flock", FdName(fd));
  return Real<int (*)(int, int)>("flock")(fd, operation);
}

int fstat(int fd, struct stat* st) noexcept {
  FAIL_IF("fstat", FdName(fd));
  return Real<int (*)(int, struct stat*)>("fstat")(fd, st);
}

int stat(const char* path, struct stat* st) noexcept {
  FAIL_UNLOGGED_IF("stat");
  return Real<int (*)(const char*, struct stat*)>("stat")(path, st);
}

off_t lseek(int fd, off_t offset, int whence) noexcept {
  FAIL_IF("lseek", FdName(fd));
  return Real<off_t (*)(int, off_t, int)>("lseek")(fd, offset, whence);
}

int lstat(const char* path, struct stat* st) noexcept {
  FAIL_UNLOGGED_IF("lstat");
  return Real<int (*)(const char*, struct stat*)>("lstat")(path, st);
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  // The third argument exists only when the flags ask for a file to be created, and reading it
  // otherwise is undefined. O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is
  // compared; a plain open of a directory must not match.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (Active()) {
    // Runs without the lock, so the action may itself open or rename files through these wrappers.
    if (auto act = TakeAction(OpenActions, syscalls::Name(path))) act();
    FAIL_UNLOGGED_IF("open");
  }
  return Real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

ssize_t getrandom(void* buffer, size_t n, unsigned int flags) {
  FAIL_IF("getrandom", "");
  {
    std::lock_guard<std::mutex> lock(Guard);
    if (!GivenRandom.empty()) {
      auto* out = static_cast<unsigned char*>(buffer);
      // Given bytes repeat when the request is longer: three bytes fill a request for five as 0,
      // 1, 2, 0, 1. Every call starts again from the first byte.
      for (size_t i = 0; i < n; ++i)
        out[i] = GivenRandom[i % GivenRandom.size()];
      return static_cast<ssize_t>(n);
    }
  }
  return Real<ssize_t (*)(void*, size_t, unsigned int)>("getrandom")(buffer, n, flags);
}

}  // extern "C"
