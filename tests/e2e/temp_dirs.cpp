// Kept apart from the X session: gtest and Xlib's macros do not mix in one file.
#include "e2e/temp_dirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

// The folders the tests made go when the run ends; a failed run keeps them to be looked at.
class TempDirs : public ::testing::Environment {
 public:
  void Add(const std::string& d) {
    std::lock_guard<std::mutex> lock(m_);
    dirs_.push_back(d);
  }
  void TearDown() override {
    std::lock_guard<std::mutex> lock(m_);
    const bool keep = ::testing::UnitTest::GetInstance()->Failed();
    for (const auto& d : dirs_) {
      std::error_code ec;
      if (keep) {
        std::fprintf(stderr, "kept for a look: %s\n", d.c_str());
      } else {
        std::filesystem::remove_all(d, ec);
      }
    }
    dirs_.clear();
  }

 private:
  std::mutex m_;
  std::vector<std::string> dirs_;
};

TempDirs* Dirs() {
  // gtest owns and deletes the environment it is given.
  static TempDirs* const dirs =
      static_cast<TempDirs*>(::testing::AddGlobalTestEnvironment(new TempDirs));
  return dirs;
}
[[maybe_unused]] const bool registered = (Dirs(), true);

}  // namespace

std::string MakeTempDir() {
  char tmpl[] = "/tmp/ranuvelo-e2e-XXXXXX";
  const char* d = mkdtemp(tmpl);
  if (!d) return "";
  Dirs()->Add(d);
  return d;
}
