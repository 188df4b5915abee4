// Any bytes as the fonts cache, with "@a", "@b" and "@c" standing for the stamp and path
// of three real files, so that the fuzzer reaches texts that name files as they are.
// Whatever the reader accepts, written again and read back names the same files, and
// writing is then a fixed point.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "platform/font_cache.h"

namespace {

std::string Folder;
const std::vector<std::string> Env = {"HOME=/home/user"};

std::string Stamped(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) std::abort();
  return std::to_string(st.st_size) + " " +
         std::to_string(static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ULL +
                        static_cast<unsigned long long>(st.st_mtim.tv_nsec)) +
         " " + std::to_string(st.st_ino) + " " + path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/ranuvelo-fuzz-fonts-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  Folder = tmpl;
  for (const char* name : {"a", "b", "c"})
    std::ofstream(Folder + "/" + name) << "a face " << name << "\n";
  std::atexit([] {
    for (const char* name : {"a", "b", "c"})
      unlink((Folder + "/" + name).c_str());
    rmdir(Folder.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] >= 'a' && text[at + 1] <= 'c') {
      const std::string stamp = Stamped(Folder + "/" + text[at + 1]);
      text.replace(at, 2, stamp);
      at += stamp.size() - 1;
    }
  }
  FontFiles files;
  if (!FontsFromCache(text, Env, files)) return 0;
  const std::string written = FontCacheText(files, Env);
  Check(!written.empty());
  FontFiles again;
  Check(FontsFromCache(written, Env, again));
  Check(again == files);
  Check(FontCacheText(again, Env) == written);
  return 0;
}
