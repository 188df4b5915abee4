#include "platform/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

constexpr const char* TempMark = ".tmp-";
constexpr std::size_t TempTail = 6;  // the characters mkstemp fills in
// A save holds the lock for milliseconds; waiting longer means the other copy is stuck.
constexpr auto LockPatience = std::chrono::seconds(3);

std::string SystemError(int error) {
  return std::strerror(error);
}

std::string Describe(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a regular file";
  if (S_ISFIFO(mode)) return "it is a named pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string RememberedFolder;

std::string CurrentFolder() {
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return RememberedFolder.empty() ? "." : RememberedFolder;
  std::string out = cwd;
  std::free(cwd);
  return out;
}

// The reason for a failure to make a file: ENOENT there means the folder itself is gone.
std::string MakeFailure(int error, const std::string& file) {
  if (error == ENOENT) {
    const std::string folder = FolderOf(file);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || st.st_nlink == 0) {
      const std::string full = folder == "." ? CurrentFolder() : FullPath(folder);
      return "its folder " + full + " is gone (it was removed while the program ran)";
    }
  }
  return SystemError(error);
}

bool OthersCanWrite(const struct stat& folder) {
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A link is followed only when this user made it, or the folder's owner did in a folder
// no one else can write to: in a shared folder anyone could plant one that points at
// another of the user's files, and the program would write there in the user's name.
bool TrustedLink(const struct stat& link, const std::string& folder) {
  if (link.st_uid == geteuid()) return true;
  struct stat f {};
  return stat(folder.c_str(), &f) == 0 && link.st_uid == f.st_uid && !OthersCanWrite(f);
}

// What a kept file's name leads to, link by link.
struct Found {
  std::string path;  // the file itself, never a link
  bool exists = false;
  bool viaLink = false;
  struct stat st {};
};

bool Follow(const std::string& name, Found& out, std::string& reason) {
  out = Found{};
  std::string at = name;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        reason = SystemError(errno);
        return false;
      }
      if (hop > 0) {
        reason = "it is a link to a file that does not exist";
        return false;
      }
      out.path = at;
      return true;  // missing
    }
    if (!S_ISLNK(st.st_mode)) {
      out.path = at;
      out.exists = true;
      out.st = st;
      return true;
    }
    if (!TrustedLink(st, FolderOf(at))) {
      reason = "it is a link another user made in a shared folder, and is not followed";
      return false;
    }
    std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(at.c_str(), to.data(), to.size());
    if (n < 0 || static_cast<std::size_t>(n) >= to.size()) {
      reason = n < 0 ? SystemError(errno) : "it is a link that changed while being read";
      return false;
    }
    to.resize(static_cast<std::size_t>(n));
    at = !to.empty() && to.front() == '/' ? to : FolderOf(at) + "/" + to;
    out.viaLink = true;
  }
  reason = SystemError(ELOOP);
  return false;
}

// Whether this user may write the file found: through a link only a file of the user's
// own, and in a shared folder with the sticky bit none of another user's (as the kernel's
// protected_regular has it for creation).
bool MayWrite(const Found& f, std::string& reason) {
  if (!f.exists || f.st.st_uid == geteuid()) return true;
  if (f.viaLink) {
    reason = "it is a link to a file of another user";
    return false;
  }
  struct stat folder {};
  if (stat(FolderOf(f.path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
      OthersCanWrite(folder)) {
    reason = "it belongs to another user, in a folder others can write to";
    return false;
  }
  return true;
}

// The file a save replaces: path itself, or the regular file a link at path names. A
// missing file is fine (exists says so); anything that is not a regular file of the
// user's is not.
bool ResolveTarget(const std::string& path, std::string& target, bool& exists,
                   std::string& reason) {
  Found f;
  exists = false;
  target = path;
  if (!Follow(path, f, reason)) return false;
  target = f.path;
  if (!f.exists) {
    target = path;
    return true;
  }
  if (!S_ISREG(f.st.st_mode)) {
    reason = Describe(f.st.st_mode);
    return false;
  }
  if (!MayWrite(f, reason)) return false;
  exists = true;
  return true;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // nothing written and no error: the device will not take it
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Every save in a folder happens under one advisory lock on the folder itself, so two
// copies of the program merge one after the other and no extra file is needed.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;  // the save itself will say why the folder is unusable
    const auto deadline = std::chrono::steady_clock::now() + LockPatience;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: go on without
      if (std::chrono::steady_clock::now() >= deadline) {
        busy_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

// A new file beside target, created exclusively, flushed, renamed over target only when
// complete, the folder flushed after. A failure leaves target as it was and no new file.
bool WriteReplacement(const std::string& target, std::string_view content, std::string& reason) {
  std::string temp = target + TempMark + std::string(TempTail, 'X');
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    reason = MakeFailure(errno, target);
    return false;
  }
  mode_t mode = 0;
  struct stat st {};
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int error = 0;
  if (fchmod(fd, mode) != 0 || !WriteAll(fd, content) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    reason = SystemError(error);
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

bool IsTempTail(std::string_view s) {
  if (s.size() != TempTail) return false;
  for (char c : s) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

std::string RandomTail() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[TempTail] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    const auto t = std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid();
    for (std::size_t i = 0; i < TempTail; ++i)
      bytes[i] = static_cast<unsigned char>(t >> (i * 8));
  }
  std::string out;
  for (unsigned char b : bytes)
    out += alphabet[b % (sizeof alphabet - 1)];
  return out;
}

}  // namespace

KeptFileText ReadKeptFile(const std::string& path, std::size_t limit, std::size_t from) {
  KeptFileText out;
  Found f;
  if (!Follow(path, f, out.reason)) {
    out.outcome = KeptFileRead::Failed;
    return out;
  }
  if (!f.exists) return out;  // Missing
  out.outcome = KeptFileRead::Failed;
  // Checked before opening: opening a device or a pipe can block or have effects of its own.
  if (!S_ISREG(f.st.st_mode)) {
    out.reason = Describe(f.st.st_mode);
    return out;
  }
  const int fd = open(f.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    out.reason = errno == ELOOP ? "it was replaced while being opened" : SystemError(errno);
    return out;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != f.st.st_ino ||
      opened.st_dev != f.st.st_dev) {
    close(fd);
    out.reason = "it was replaced while being opened";
    return out;
  }
  out.device = static_cast<unsigned long long>(opened.st_dev);
  out.inode = static_cast<unsigned long long>(opened.st_ino);
  out.size = static_cast<unsigned long long>(opened.st_size);
  // Sized for what the file holds, not for the limit, and grown if it grows meanwhile.
  const auto size = static_cast<std::size_t>(opened.st_size);
  const std::size_t left = size > from ? size - from : 0;
  out.text.resize(std::min(limit, left) + 1);
  if (from > 0 && lseek(fd, static_cast<off_t>(from), SEEK_SET) < 0) {
    out.reason = SystemError(errno);
    close(fd);
    out.text.clear();
    return out;
  }
  std::size_t got = 0;
  for (;;) {
    if (got == out.text.size()) {
      if (got > limit) break;
      out.text.resize(std::min(limit + 1, 2 * got));
    }
    const ssize_t n = read(fd, out.text.data() + got, out.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.reason = SystemError(errno);
      close(fd);
      out.text.clear();
      return out;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  out.truncated = got > limit;
  out.text.resize(out.truncated ? limit : got);
  out.outcome = KeptFileRead::Read;
  return out;
}

bool UpdateKeptFile(const std::string& path, std::size_t limit,
                    const std::function<bool(const KeptFileText& now, std::string& out)>& merge,
                    std::string& reason) {
  std::string target;
  bool exists = false;
  if (!ResolveTarget(path, target, exists, reason)) return false;
  FolderLock lock(FolderOf(target));
  if (lock.Busy()) {
    reason = "another copy of the program keeps its folder locked";
    return false;
  }
  // Looked at again under the lock: another copy may have saved since.
  if (!ResolveTarget(path, target, exists, reason)) return false;
  const KeptFileText now = exists ? ReadKeptFile(target, limit) : KeptFileText{};
  std::string content;
  if (!merge(now, content)) return true;
  return WriteReplacement(target, content, reason);
}

namespace {

// The file at path opened for appending (made when missing), never through a link that is
// not followed nor one swapped in after the look; f is what was opened.
int OpenForAppend(const std::string& path, Found& f, std::string& reason) {
  constexpr int flags = O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!Follow(path, f, reason)) return -1;
    int fd = -1;
    if (!f.exists) {
      // Exclusive creation never follows a link.
      fd = open(f.path.c_str(), O_RDWR | flags | O_CREAT | O_EXCL, 0666);
      if (fd < 0 && errno == EEXIST) continue;  // made by someone else meanwhile
    } else {
      if (!S_ISREG(f.st.st_mode)) {
        reason = Describe(f.st.st_mode);
        return -1;
      }
      if (!MayWrite(f, reason)) return -1;
      // Read as well, to see how the file ends; a file only writable is appended to as is.
      fd = open(f.path.c_str(), O_RDWR | flags);
      if (fd < 0 && errno == EACCES) fd = open(f.path.c_str(), O_WRONLY | flags);
    }
    if (fd < 0) {
      reason = errno == ELOOP ? "it was replaced while being opened" : MakeFailure(errno, f.path);
      return -1;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0) {
      reason = SystemError(errno);
    } else if (!S_ISREG(opened.st_mode)) {
      reason = Describe(opened.st_mode);
    } else if (f.exists && (opened.st_ino != f.st.st_ino || opened.st_dev != f.st.st_dev)) {
      reason = "it was replaced while being opened";
    } else {
      f.st = opened;
      return fd;
    }
    close(fd);
    return -1;
  }
  reason = "it could not be opened";
  return -1;
}

}  // namespace

bool AppendKeptFile(const std::string& path, std::string_view text, std::string& reason) {
  // Under the folder's lock, so that a line cut short can be taken back without taking
  // another copy's line with it.
  FolderLock lock(FolderOf(path));
  if (lock.Busy()) {
    reason = "another copy of the program keeps its folder locked";
    return false;
  }
  Found f;
  const int fd = OpenForAppend(path, f, reason);
  if (fd < 0) return false;
  const off_t before = f.st.st_size;
  // A last line without its end (a write cut short elsewhere) would take this one in.
  char last = '\n';
  std::string joined;
  if (before > 0 && pread(fd, &last, 1, before - 1) == 1 && last != '\n') {
    joined.reserve(text.size() + 1);
    joined.append("\n").append(text);
    text = joined;
  }
  int error = WriteAll(fd, text) ? 0 : errno;
  // Nothing of a line that could not be written whole stays.
  if (error != 0 && ftruncate(fd, before) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    reason = SystemError(error);
    return false;
  }
  return true;
}

bool CanAppendKeptFile(const std::string& path, std::string& reason) {
  Found f;
  if (!Follow(path, f, reason)) return false;
  if (!f.exists) return CanReplaceKeptFile(path, reason);
  const int fd = OpenForAppend(path, f, reason);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool CanReplaceKeptFile(const std::string& path, std::string& reason) {
  std::string target;
  bool exists = false;
  if (!ResolveTarget(path, target, exists, reason)) return false;
  std::string temp = target + TempMark + std::string(TempTail, 'X');
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    reason = MakeFailure(errno, target);
    return false;
  }
  close(fd);
  unlink(temp.c_str());
  return true;
}

bool KeepKeptFileAside(const std::string& path, const std::string& suffix, std::string_view text,
                       std::string& reason) {
  std::string target;
  bool exists = false;
  if (!ResolveTarget(path, target, exists, reason)) return false;
  const std::string aside = target + suffix;
  if (exists) {
    struct stat file {
    }, kept{};
    // Kept already (a save finding the same damaged file again).
    if (stat(target.c_str(), &file) == 0 && lstat(aside.c_str(), &kept) == 0 &&
        file.st_dev == kept.st_dev && file.st_ino == kept.st_ino) {
      return true;
    }
    // A second name for the file as it is keeps all of it, however large, at no cost;
    // the next save then replaces only the record file's name.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const std::string temp = aside + TempMark + RandomTail();
      if (link(target.c_str(), temp.c_str()) == 0) {
        if (rename(temp.c_str(), aside.c_str()) == 0) {
          // A rename between two names of one file changes nothing and leaves both.
          struct stat left {};
          if (lstat(temp.c_str(), &left) == 0) unlink(temp.c_str());
          SyncFolder(FolderOf(aside));
          return true;
        }
        reason = SystemError(errno);
        unlink(temp.c_str());
        return false;
      }
      if (errno != EEXIST) break;
    }
  }
  return WriteReplacement(aside, text, reason);
}

void RemoveStaleTemporaries(const std::string& path) {
  std::string target, reason;
  bool exists = false;
  if (!ResolveTarget(path, target, exists, reason)) target = path;
  const std::string folder = FolderOf(target);
  const std::string base = BaseName(target);
  // Under the lock no other copy is half-way through a save, so every match is stale.
  FolderLock lock(folder);
  if (lock.Busy()) return;
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.size() <= base.size() || name.substr(0, base.size()) != base) continue;
    std::string_view rest = name.substr(base.size());
    const std::size_t mark = rest.rfind(TempMark);
    if (mark == std::string_view::npos) continue;
    const std::string_view middle = rest.substr(0, mark);
    if (!middle.empty() && middle != ".damaged") continue;
    if (!IsTempTail(rest.substr(mark + std::strlen(TempMark)))) continue;
    const std::string full = folder + "/" + std::string(name);
    struct stat st {};
    if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
      unlink(full.c_str());
    }
  }
  closedir(d);
}

void RememberKeptFolder() {
  RememberedFolder.clear();
  RememberedFolder = CurrentFolder();
}

std::string FullPath(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  const std::string folder = CurrentFolder();
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

std::string KeepDamagedFileAside(const std::string& path, const std::string& suffix,
                                 std::string_view text) {
  std::string why;
  if (KeepKeptFileAside(path, suffix, text, why)) {
    return "it was damaged; a copy of it as it was is kept as " + FullPath(path + suffix);
  }
  return "it was damaged, and no copy of it could be kept: " + why;
}
