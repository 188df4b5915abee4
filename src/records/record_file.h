#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/record_store.h"

// "ranuvelo.rec": 19 fixed-width lines, read at start-up and saved whenever a run has
// changed something and at exit. A save merges with what the file holds by then, so a
// second copy of the program running in the same folder loses nothing.

inline constexpr const char* RecordFileName = "ranuvelo.rec";
inline constexpr const char* DamagedSuffix = ".damaged";
// A record file is about 1.3 KB; nothing past this is read.
inline constexpr std::size_t RecordFileLimit = 64 * 1024;
// The most the fixed-width fields can carry back: 99999 hours 59 minutes 59 seconds.
inline constexpr int MaxRecordSeconds = 99999 * 3600 + 3599;
inline constexpr double MaxRecordSpeed = 99999.9;

// What start-up found wrong with the record file, if anything: told to the user at once.
struct RecordFileCheck {
  bool ok = true;
  bool damaged = false;  // and kept aside under RecordFileName + DamagedSuffix
  std::string reason;
};
extern RecordFileCheck RecordFileProblem;
// Why the most recent save failed.
extern std::string RecordSaveError;

// Reads the file into PracticeRecords (initial values for whatever is missing or damaged),
// checks that it can be saved, and stamps the start date, time and timestamp.
void LoadRecords();
// Merges PracticeRecords into the file.
bool SaveRecords();
// The same for a store that is PracticeRecords with a run's result already in it.
bool SaveRecordsFrom(const RecordStore& mine);

// The halves without the file, for tests and the fuzzer. The reader gives false when
// anything in the text did not parse (the values it could read are taken all the same).
bool ReadRecordText(std::string_view text, RecordStore& into);
bool ReadRecordText(std::string_view text);  // into PracticeRecords
std::string FormatRecordText(const RecordStore& r, int totalSeconds);
std::string FormatRecordText(std::int64_t now);  // PracticeRecords, open until now
// disk: what the file holds now; saved and synced as in record_store.h; mine: this copy's
// store now, its PastPracticeSeconds the total open time so far.
RecordStore MergeRecords(const RecordStore& disk, const RecordStore& saved, const RecordStore& mine,
                         const RecordStore& synced);
