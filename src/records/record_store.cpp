/*
 * Holds the three record stores shared by the program, the keys that name their entries in the
 * record file, and the conversions for times and dates. ResetRecords gives all three stores the
 * same empty state, so a merge starts with nothing counted as already saved.
 */
#include "records/record_store.h"

#include <cstring>

RecordStore PracticeRecords;
RecordStore SavedRecords;
RecordStore SyncedRecords;

// Entry i names RandomRecords[i], and readers stop at the empty string, so a key's place and the
// closing entry both matter.
const char* const RandomRecordKeys[] = {
    "Home_Row",   "Upper_Row",      "Home+Upper_Row",
    "Lower_Row",  "Home+Lower_Row", "Home+Upper+Lower_Row",
    "Number_Row", "All_Row",        "",
};
const char* const WordRecordKeys[] = {
    "Basic_English", "MSDOS_Command", "C_Language",     "PASCAL",
    "FORTRAN",       "BASIC",         "8086_Assembler", "",
};
const char* const RomajiRecordKeys[] = {"Romaji_Random", "Romaji_Word", ""};

namespace {

void ResetSpeedRecord(SpeedRecord& r) {
  r.BestSpeed = 0.0;
  r.PracticeSeconds = 0;
  // Nine bytes: eight blanks and the terminator.
  std::memcpy(r.Date, "        ", 9);
}

}  // namespace

void ResetRecordStore(RecordStore& store) {
  store.PastPracticeSeconds = 0;
  store.PositionPracticeSeconds = 0;
  for (SpeedRecord& r : store.RandomRecords)
    ResetSpeedRecord(r);
  for (SpeedRecord& r : store.WordRecords)
    ResetSpeedRecord(r);
  for (SpeedRecord& r : store.RomajiRecords)
    ResetSpeedRecord(r);
  std::memset(store.StartDate, 0, sizeof store.StartDate);
  std::memset(store.StartTime, 0, sizeof store.StartTime);
  store.StartTimestamp = 0;
}

void ResetRecords() {
  ResetRecordStore(PracticeRecords);
  ResetRecordStore(SavedRecords);
  ResetRecordStore(SyncedRecords);
}

// 3725 seconds give 1 hour, 2 minutes, 5 seconds; hours are not wrapped at 24.
SplitTime SplitSeconds(int seconds) {
  return {seconds / 3600, (seconds / 60) % 60, seconds % 60};
}

// The inverse of SplitSeconds: 1, 2, 5 give 62 * 60 + 5 = 3725.
int JoinSeconds(int hours, int minutes, int seconds) {
  return (hours * 60 + minutes) * 60 + seconds;
}

// out must not be systemDate itself, because the year overwrites the month before it is read.
void ToRecordDate(const char* systemDate, char out[9]) {
  out[0] = systemDate[6];
  out[1] = systemDate[7];
  out[2] = '/';
  out[3] = systemDate[0];
  out[4] = systemDate[1];
  out[5] = '/';
  out[6] = systemDate[3];
  out[7] = systemDate[4];
  out[8] = 0;
}
