#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "ranuvelo.rec": 19 fixed-width lines, read once at start-up and rewritten whole at exit.

inline constexpr const char* RecordFileName = "ranuvelo.rec";

// Reads the file into PracticeRecords (initial values for whatever is missing or damaged),
// stamps the start date, time and timestamp, builds the key positions and seeds the
// generator.
void LoadRecords();
// Writes a new file beside the old one and puts it in place only when it is complete.
bool SaveRecords();

// The two halves without the file, for tests and the fuzzer.
void ReadRecordText(std::string_view text);
std::string FormatRecordText(std::int64_t now);
