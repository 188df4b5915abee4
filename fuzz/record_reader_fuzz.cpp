// Any bytes as a record file. Beyond not crashing, what the reader takes in must survive
// the writer: written and read again it is the same store and reads cleanly, and writing
// is then a fixed point. A reader that drops or misplaces a field fails here at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "records/record_file.h"
#include "records/record_store.h"
#include "textscreen/text_screen.h"

namespace {

bool Same(const SpeedRecord& a, const SpeedRecord& b) {
  return a.BestSpeed == b.BestSpeed && a.PracticeSeconds == b.PracticeSeconds &&
         std::memcmp(a.Date, b.Date, sizeof a.Date) == 0;
}

bool Same(const RecordStore& a, const RecordStore& b) {
  bool ok = a.PastPracticeSeconds == b.PastPracticeSeconds &&
            a.PositionPracticeSeconds == b.PositionPracticeSeconds;
  for (int i = 0; i < 8; ++i)
    ok = ok && Same(a.RandomRecords[i], b.RandomRecords[i]) &&
         Same(a.WordRecords[i], b.WordRecords[i]);
  for (int i = 0; i < 2; ++i)
    ok = ok && Same(a.RomajiRecords[i], b.RomajiRecords[i]);
  return ok;
}

// Says which invariant broke before the fuzzer keeps the input.
#define Check(condition)                                                              \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "invariant broken: %s (line %d)\n", #condition, __LINE__); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (false)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UseEnglish = size % 2 == 0 ? 1 : 0;
  RecordStore first;
  ResetRecordStore(first);
  ReadRecordText(std::string_view(reinterpret_cast<const char*>(data), size), first);
  const std::string written = FormatRecordText(first, first.PastPracticeSeconds);

  RecordStore second;
  ResetRecordStore(second);
  Check(ReadRecordText(written, second));  // the writer never writes damage
  Check(Same(first, second));
  Check(FormatRecordText(second, second.PastPracticeSeconds) == written);

  // A save with nothing new changes nothing; one with the file as base keeps every value.
  const RecordStore merged = MergeRecords(first, first, first, first);
  Check(Same(merged, first));
  RecordStore empty;
  ResetRecordStore(empty);
  Check(Same(MergeRecords(first, empty, empty, empty), first));
  return 0;
}
