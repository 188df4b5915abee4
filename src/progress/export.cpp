/*
 * Turns a run history text and the key statistics into CSV strings and writes no file itself. Both
 * exporters start with a header row and append one row per record, passing text through Field so
 * that separators inside it cannot split a column.
 */
#include "progress/export.h"

#include <cstdio>

#include "progress/run_history.h"

namespace {

// A quote inside a quoted field is doubled: a"b becomes "a""b".
std::string Field(std::string_view s) {
  if (s.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(s);
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// The space bar gets a word, since a lone blank is easily missed; the comma and quote keys come
// out quoted.
std::string KeyName(int code) {
  return code == ' ' ? std::string("Space") : Field(std::string(1, static_cast<char>(code)));
}

}  // namespace

std::string HistoryCsv(std::string_view text) {
  std::string out = "when,drill,speed,keys,errors,accuracy,seconds\n";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line break is still read.
    if (end == std::string_view::npos) end = text.size();
    HistoryRun r;
    if (ParseHistoryLine(text.substr(at, end - at), r)) {
      char numbers[96];
      std::snprintf(numbers, sizeof numbers, ",%.1f,%d,%d,%.1f,%.2f\n", r.speed, r.keys, r.errors,
                    r.accuracy, r.seconds);
      out += Field(r.when) + "," + Field(r.drill) + numbers;
    }
    at = end + 1;
  }
  return out;
}

std::string KeysCsv(const KeyStatisticsStore& s) {
  std::string out = "record,key,struck,strokes,errors,interval_ms_total,intervals,count\n";
  char numbers[96];
  for (int i = 0; i < StatKeyCount; ++i) {
    const KeyCounts& k = s.keys[i];
    if (k.strokes == 0) continue;
    // Key and confusion rows share eight columns. Here struck and count stay empty.
    std::snprintf(numbers, sizeof numbers, ",,%u,%u,%llu,%u,\n", static_cast<unsigned>(k.strokes),
                  static_cast<unsigned>(k.errors), static_cast<unsigned long long>(k.intervalMs),
                  static_cast<unsigned>(k.intervals));
    out += "key," + KeyName(i + StatKeyFirst) + numbers;
  }
  for (int e = 0; e < StatKeyCount; ++e) {
    for (int t = 0; t < StatKeyCount; ++t) {
      if (s.confusions[e][t] == 0) continue;
      // Five commas after the struck key leave the four stroke and interval columns empty, so the
      // number lands under count.
      std::snprintf(numbers, sizeof numbers, ",,,,,%u\n",
                    static_cast<unsigned>(s.confusions[e][t]));
      out += "confusion," + KeyName(e + StatKeyFirst) + "," + KeyName(t + StatKeyFirst) + numbers;
    }
  }
  return out;
}
