// Any bytes as a run history. Every line the reader takes is written back as a line that
// reads as the same run and writes the same again; the days the progress screen sums count every
// run whose date it could place, once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "progress/progress_days.h"
#include "progress/run_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ProgressHistory days;
  days.AddLines(text);
  int placed = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    HistoryRun run;
    if (!ParseHistoryLine(line, run)) continue;
    const std::string written = FormatHistoryLine(run);
    Check(written.back() == '\n');
    HistoryRun again;
    Check(ParseHistoryLine(written, again));
    Check(again.when == run.when && again.drill == run.drill && again.speed == run.speed &&
          again.keys == run.keys && again.errors == run.errors && again.accuracy == run.accuracy &&
          again.seconds == run.seconds);
    Check(FormatHistoryLine(again) == written);
    placed += DayNumber(run.when.substr(0, 10)) != NotADay;
  }
  int counted = 0;
  for (const std::string& drill : days.Drills()) {
    for (const ProgressDay& d : days.Days(drill))
      counted += d.runs;
  }
  Check(counted == placed);
  return 0;
}
