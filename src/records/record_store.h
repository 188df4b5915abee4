#pragma once

#include <cstdint>

// Best speeds, their dates and practice times, in memory from start-up to exit.

struct SpeedRecord {
  double BestSpeed;     // units per minute; 0.0 while there is no record
  int PracticeSeconds;  // over all runs of the application
  char Date[9];         // YY/MM/DD, or 8 blanks
};

struct RecordStore {
  int PastPracticeSeconds;  // the application's open time in all earlier runs
  int PositionPracticeSeconds;
  SpeedRecord RandomRecords[8];
  SpeedRecord WordRecords[8];  // the first 7 are used
  SpeedRecord RomajiRecords[2];
  char StartDate[9];  // MM/DD/YY
  char StartTime[9];  // HH:MM:SS
  std::int64_t StartTimestamp;
};

extern RecordStore PracticeRecords;

// What this copy last agreed with the record file on, so that a save adds only what was
// done since: SavedRecords is what the file was left holding, SyncedRecords what
// PracticeRecords was then (its PastPracticeSeconds the total open time at that moment).
extern RecordStore SavedRecords;
extern RecordStore SyncedRecords;

// Record keys (in the file) and display labels, in file order, closed by an empty entry.
extern const char* const RandomRecordKeys[];
extern const char* const WordRecordKeys[];
extern const char* const RomajiRecordKeys[];

struct SplitTime {
  int hours;
  int minutes;
  int seconds;
};

// PracticeRecords and the two above back to initial values.
void ResetRecords();
void ResetRecordStore(RecordStore& r);
SplitTime SplitSeconds(int seconds);
int JoinSeconds(int hours, int minutes, int seconds);
// "MM/DD/YY" to "YY/MM/DD"; out holds 9 bytes.
void ToRecordDate(const char* systemDate, char out[9]);
