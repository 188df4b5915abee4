/*
 * Works out where records and caches belong and makes those folders. RecordFolder and CacheFolder
 * only compute a path from the options and the environment values passed in; EnterRecordFolder and
 * MakeCacheFolder touch the disk, both through MakeFolders.
 */
#include "app/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string RecordFolder(const CommandLine& options, const char* xdgDataHome, const char* home,
                         std::string& error) {
  if (!options.dir.empty()) return options.dir;
  if (!options.userData) return "";
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directories say.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/ranuvelo";
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    // The password database stands in when HOME is unset or empty.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0]) base = pw->pw_dir;
  }
  if (base.empty()) {
    error = "no home folder for the records: set HOME or XDG_DATA_HOME, or give --dir";
    return "";
  }
  return base + "/.local/share/ranuvelo";
}

namespace {

// Each missing part of the path in turn, as mkdir -p does; on failure, the part that
// could not be made.
bool MakeFolders(const std::string& folder, std::string& failed) {
  // The search starts at 1 so that a leading '/' does not yield an empty part. "/a/b" makes "/a",
  // then "/a/b": at the last part find gives npos, and substr then takes the whole path.
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    // EEXIST is the usual case for the upper parts. It is also reported for a plain file of that
    // name, which the chdir in EnterRecordFolder then rejects.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      failed = part;
      return false;
    }
    if (at == std::string::npos) return true;
  }
}

}  // namespace

bool EnterRecordFolder(const std::string& folder, std::string& error) {
  if (folder.empty()) return true;
  if (std::string part; !MakeFolders(folder, part)) {
    error = "cannot make the folder " + part + " for the records: " + std::strerror(errno);
    return false;
  }
  // Changes the working folder of the whole process, so relative paths used later resolve here.
  if (chdir(folder.c_str()) != 0) {
    error = "cannot use the folder " + folder + " for the records: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string CacheFolder(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome && xdgCacheHome[0] == '/') return std::string(xdgCacheHome) + "/ranuvelo";
  // Unlike for the records, a relative HOME is refused and the password database is not asked: a
  // cache can be done without.
  if (home && home[0] == '/') return std::string(home) + "/.cache/ranuvelo";
  return "";
}

bool MakeCacheFolder(const std::string& folder) {
  // Filled in by MakeFolders but not passed on; callers learn just that it failed.
  std::string part;
  return !folder.empty() && MakeFolders(folder, part);
}
