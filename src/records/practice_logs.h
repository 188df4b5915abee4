#pragma once

#include <string>

// "ranuvelo.log" (a line per application run) and "ranuvelo.spd" (a line per new best
// speed): appended, never read.

inline constexpr const char* PracticeLogName = "ranuvelo.log";
inline constexpr const char* SpeedLogName = "ranuvelo.spd";

// True while the most recent speed-log append succeeded.
extern bool SpeedLogStatus;
// Why the most recent append to each log failed.
extern std::string PracticeLogError;
extern std::string SpeedLogError;

void ResetLogs();
bool AppendPracticeLog(const char* startDate, const char* startTime, int seconds);
bool AppendSpeedLog(const char* label, const char* recordDate, const char* timeText, double speed,
                    int practiceSeconds);
