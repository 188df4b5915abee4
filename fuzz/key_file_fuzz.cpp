// Any bytes as a key statistics file. What the reader takes in must survive the writer:
// written and read again it is the same and reads cleanly, writing is a fixed point, and a
// save with nothing new gives the file's own counts back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "progress/key_file.h"

namespace {

// 36 KB each: not on the stack.
KeyStatisticsStore First, Second, Empty, Merged;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetKeyStatisticsStore(First);
  const KeyTextRead read =
      ReadKeyText(std::string_view(reinterpret_cast<const char*>(data), size), First);
  if (read == KeyTextRead::Newer) return 0;  // left as it is, never read nor written
  const std::string written = FormatKeyText(First);

  ResetKeyStatisticsStore(Second);
  Check(ReadKeyText(written, Second) == KeyTextRead::Read);  // the writer never writes damage
  Check(FormatKeyText(Second) == written);
  if (read == KeyTextRead::Read) Check(written.size() <= size);  // nothing made up

  Merged = MergeKeyStatistics(First, First, First);
  Check(FormatKeyText(Merged) == written);
  ResetKeyStatisticsStore(Empty);
  Merged = MergeKeyStatistics(First, Empty, Empty);
  Check(FormatKeyText(Merged) == written);
  return 0;
}
