// Writes the icons to install: OUT/ranuvelo.svg and OUT/NxN/ranuvelo.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/icon.h"
#include "app/icon_png.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed open or write leaves the stream in error, and flushing first brings out errors still
  // held in its buffer.
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ranuvelo_icons OUT\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  bool ok = Write(out / "ranuvelo.svg", IconSvg());
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    // Write comes before ok in the &&, so after one failure the remaining sizes are still written;
    // size 16 goes to OUT/16x16/ranuvelo.png.
    ok = Write(out / folder / "ranuvelo.png", EncodePng(RenderIcon(size), size, size)) && ok;
  }
  if (!ok) std::fprintf(stderr, "ranuvelo_icons: cannot write to %s\n", argv[1]);
  // 1 means a write failed, apart from the 2 of wrong usage.
  return ok ? 0 : 1;
}
