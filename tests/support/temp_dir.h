#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Runs a test in a fresh directory of its own, the way the program runs in its folder.
class InTempDir {
 public:
  InTempDir() {
    char tmpl[] = "/tmp/ranuvelo-test-XXXXXX";
    path = mkdtemp(tmpl);
    char* cwd = getcwd(nullptr, 0);
    previous = cwd;
    std::free(cwd);
    if (chdir(path.c_str()) != 0) std::abort();
  }
  ~InTempDir() {
    if (chdir(previous.c_str()) != 0) std::abort();
    std::system(("rm -rf '" + path + "'").c_str());
  }
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;

  std::string path;
  std::string previous;
};

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary);
  out << content;
}
