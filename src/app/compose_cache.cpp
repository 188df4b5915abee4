/*
 * Prepares a folder for libX11's parsed compose tables and names it in XCOMPOSECACHE. The folder
 * is made first, then inspected, and the variable is set last, so libX11 never hears of a folder
 * that failed a check. It has to run before libX11 reads that variable.
 */
#include "app/compose_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/folders.h"

std::string UseComposeCache(const char* xdgCacheHome, const char* home) {
  if (std::getenv("XCOMPOSECACHE")) return "";
  std::string folder = CacheFolder(xdgCacheHome, home);
  if (folder.empty()) return "";
  folder += "/compose";
  // Only a speed-up: without the folder the table is read as before.
  if (!MakeCacheFolder(folder)) return "";
  // Needed even after a successful MakeCacheFolder, which also accepts a folder that was there
  // before.
  if (const std::string why = ComposeCacheProblem(folder); !why.empty()) {
    std::fprintf(stderr, "ranuvelo: not using the compose cache %s: %s\n", folder.c_str(),
                 why.c_str());
    return "";
  }
  setenv("XCOMPOSECACHE", folder.c_str(), 0);
  return folder;
}

std::string ComposeCacheProblem(const std::string& folder) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link to a folder is refused as well.
  if (lstat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != geteuid()) return "it belongs to another user";
  // The mask takes in the setuid, setgid and sticky bits: 02700 is refused like 0755.
  if ((st.st_mode & 07777) != 0700) return "its mode is not 0700";
  // The X library opens what it finds there and would wait for ever on a named pipe.
  DIR* d = opendir(folder.c_str());
  if (!d) return std::strerror(errno);
  std::string problem;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat f {};
    if (lstat((folder + "/" + name).c_str(), &f) != 0 || !S_ISREG(f.st_mode)) {
      problem = name + " in it is not a regular file";
      break;
    }
  }
  closedir(d);
  return problem;
}
