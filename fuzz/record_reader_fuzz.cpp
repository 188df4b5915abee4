// Any bytes as a record file. Beyond not crashing, what the reader takes in must survive
// the writer: written and read again it is the same store and reads cleanly, and writing
// is then a fixed point. A reader that drops or misplaces a field fails here at once.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "records/record_file.h"
#include "records/record_store.h"
#include "support/record_compare.h"
#include "textscreen/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UseEnglish = size % 2 == 0 ? 1 : 0;
  RecordStore first;
  ResetRecordStore(first);
  ReadRecordText(std::string_view(reinterpret_cast<const char*>(data), size), first);
  const std::string written = FormatRecordText(first, first.PastPracticeSeconds);

  RecordStore second;
  ResetRecordStore(second);
  Check(ReadRecordText(written, second));  // the writer never writes damage
  Check(SameRecords(first, second));
  Check(FormatRecordText(second, second.PastPracticeSeconds) == written);

  // A save with nothing new changes nothing; one with the file as base keeps every value.
  const RecordStore merged = MergeRecords(first, first, first, first);
  Check(SameRecords(merged, first));
  RecordStore empty;
  ResetRecordStore(empty);
  Check(SameRecords(MergeRecords(first, empty, empty, empty), first));
  return 0;
}
