/*
 * Turns the chosen font files into a text and back again. The text is a version line, the
 * environment entries, then a line per face with its file's stamp and path. Reading stamps each
 * named file again and gives the files back only if every stamp and the environment match. Writer
 * and reader share this line layout, so changing it calls for a new version line.
 */
#include "platform/font_cache.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

namespace {

struct Stamp {
  unsigned long long size = 0, mtime = 0, inode = 0;
  bool operator==(const Stamp& o) const {
    return size == o.size && mtime == o.mtime && inode == o.inode;
  }
};

// stat follows links, so the stamp is that of the file a link leads to. On failure out is left as
// it was.
bool StampOf(const std::string& path, Stamp& out) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.size = static_cast<unsigned long long>(st.st_size);
  // Nanoseconds in one number, so two writes within a second can differ: 5 s and 7 ns give
  // 5000000007.
  out.mtime = static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ULL +
              static_cast<unsigned long long>(st.st_mtim.tv_nsec);
  out.inode = static_cast<unsigned long long>(st.st_ino);
  return true;
}

bool OneLine(std::string_view s) {
  return s.find('\n') == std::string_view::npos && s.find('\r') == std::string_view::npos;
}

}  // namespace

// The order of names matters, as the reader compares the lists entry by entry. A variable set to
// nothing gives "HOME=", which differs from one not set.
std::vector<std::string> FontconfigEnvironment() {
  static const char* const names[] = {"FONTCONFIG_FILE",    "FONTCONFIG_PATH",
                                      "FONTCONFIG_SYSROOT", "HOME",
                                      "XDG_CONFIG_HOME",    "XDG_DATA_HOME"};
  std::vector<std::string> env;
  for (const char* name : names) {
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  }
  return env;
}

std::string FontCacheText(const FontFiles& files, const std::vector<std::string>& env) {
  std::string text(FontCacheVersion);
  text += '\n';
  for (const std::string& e : env) {
    if (!OneLine(e)) return "";
    text += "env " + e + "\n";
  }
  const std::pair<const char*, const std::string*> faces[] = {
      {"latin", &files.latin}, {"bold", &files.latinBold}, {"japanese", &files.japanese}};
  for (const auto& [name, path] : faces) {
    // No bold face: the regular one is emboldened.
    if (path->empty() && path == &files.latinBold) continue;
    Stamp s;
    if (path->empty() || !OneLine(*path) || !StampOf(*path, s)) return "";
    // The path goes last because it may hold spaces: the reader takes the rest of the line.
    text += std::string(name) + " " + std::to_string(s.size) + " " + std::to_string(s.mtime) + " " +
            std::to_string(s.inode) + " " + *path + "\n";
  }
  return text;
}

bool FontsFromCache(std::string_view text, const std::vector<std::string>& env, FontFiles& files) {
  std::istringstream in{std::string(text)};
  std::string line;
  if (!std::getline(in, line) || line != FontCacheVersion) return false;
  std::vector<std::string> written;
  FontFiles found;
  bool latin = false, japanese = false;
  while (std::getline(in, line)) {
    if (line.rfind("env ", 0) == 0) {
      written.push_back(line.substr(4));
      continue;
    }
    std::istringstream fields(line);
    std::string name;
    Stamp s;
    // Exactly one space is taken after the inode, so a path that itself starts with a space keeps
    // it.
    if (!(fields >> name >> s.size >> s.mtime >> s.inode) || fields.get() != ' ') return false;
    std::string path;
    std::getline(fields, path);
    Stamp now;
    // Only what the writer writes: a NUL would have the file system look at another path.
    if (path.empty() || path.find('\0') != std::string::npos || !OneLine(path) ||
        !StampOf(path, now) || !(now == s)) {
      return false;
    }
    if (name == "latin" && !latin) {
      found.latin = path;
      latin = true;
    } else if (name == "bold" && found.latinBold.empty()) {
      // No flag is needed for a second bold line: path is not empty here, so latinBold being set
      // tells.
      found.latinBold = path;
    } else if (name == "japanese" && !japanese) {
      found.japanese = path;
      japanese = true;
    } else {
      return false;
    }
  }
  // Bold may be absent, the other two may not.
  if (!latin || !japanese || written != env) return false;
  files = found;
  return true;
}

bool operator==(const FontFiles& a, const FontFiles& b) {
  return a.latin == b.latin && a.latinBold == b.latinBold && a.japanese == b.japanese;
}
