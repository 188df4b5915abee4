// Any bytes as a record file: the reader must neither crash nor read out of bounds, and
// whatever it took in must format again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/record_file.h"
#include "records/record_store.h"
#include "textscreen/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetRecords();
  UseEnglish = size % 2 == 0 ? 1 : 0;
  ReadRecordText(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = FormatRecordText(PracticeRecords.StartTimestamp);
  ReadRecordText(text);
  return 0;
}
