/*
 * Pins, byte for byte, the CSV made from the two kinds of saved progress: the history text gives a
 * row per run, the statistics store its key rows and then its confusion rows.
 */
#include "progress/export.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExportTest, TheHistoryAsCsvByteForByte) {
  // The damaged line is dropped without ending the read, so the run after it must still appear.
  const std::string text =
      "ranuvelo-history 1\n"
      "2026-12-18T23:10:05+01:00\tRandom Practice/Home Row\t123.4\t250\t5\t98.0\t60.00\n"
      "a damaged line\n"
      "2026-12-19T08:00:00+01:00\tOdd, \"quoted\" drill\t0.5\t1\t0\t100.0\t2.25\n"
      "2026-12-20T08:00:00+01:00\tCut\t1.0";  // cut off: not a run
  EXPECT_EQ(HistoryCsv(text),
            "when,drill,speed,keys,errors,accuracy,seconds\n"
            "2026-12-18T23:10:05+01:00,Random Practice/Home Row,123.4,250,5,98.0,60.00\n"
            "2026-12-19T08:00:00+01:00,\"Odd, \"\"quoted\"\" drill\",0.5,1,0,100.0,2.25\n");
  EXPECT_EQ(HistoryCsv(""), "when,drill,speed,keys,errors,accuracy,seconds\n");
  // A history without its version line: the first run is a run too.
  EXPECT_EQ(HistoryCsv("2026-12-18T23:10:05+01:00\tA\t1.0\t1\t0\t100.0\t1.00\n"),
            "when,drill,speed,keys,errors,accuracy,seconds\n"
            "2026-12-18T23:10:05+01:00,A,1.0,1,0,100.0,1.00\n");
}

TEST(ExportTest, TheKeyStatisticsAsCsvByteForByte) {
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  // Filled out of order on purpose of the check: rows must come out by character code, space 32,
  // comma 44, D 68.
  s.keys['D' - StatKeyFirst] = {120, 14, 30000, 100};
  s.keys[' ' - StatKeyFirst] = {40, 1, 6000, 30};
  s.keys[',' - StatKeyFirst] = {3, 0, 0, 0};
  s.confusions['D' - StatKeyFirst]['F' - StatKeyFirst] = 12;
  // The first index is the key expected, the second the one struck. A quote key is written as four
  // quotes, its own doubled inside an enclosing pair.
  s.confusions['"' - StatKeyFirst][',' - StatKeyFirst] = 1;
  s.confusions[' ' - StatKeyFirst]['D' - StatKeyFirst] = 2;
  s.confusions['D' - StatKeyFirst][' ' - StatKeyFirst] = 3;
  // Both record kinds fill eight columns, leaving empty those they don't use.
  EXPECT_EQ(KeysCsv(s),
            "record,key,struck,strokes,errors,interval_ms_total,intervals,count\n"
            "key,Space,,40,1,6000,30,\n"
            "key,\",\",,3,0,0,0,\n"
            "key,D,,120,14,30000,100,\n"
            "confusion,Space,D,,,,,2\n"
            "confusion,\"\"\"\",\",\",,,,,1\n"
            "confusion,D,Space,,,,,3\n"
            "confusion,D,F,,,,,12\n");
}

}  // namespace
