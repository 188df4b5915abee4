#pragma once

// "ranuvelo.log" (a line per application run) and "ranuvelo.spd" (a line per new best
// speed): appended, never read.

inline constexpr const char* PracticeLogName = "ranuvelo.log";
inline constexpr const char* SpeedLogName = "ranuvelo.spd";

// True while the most recent speed-log append succeeded.
extern bool SpeedLogStatus;

void ResetLogs();
bool AppendPracticeLog(const char* startDate, const char* startTime, int seconds);
bool AppendSpeedLog(const char* label, const char* recordDate, const char* timeText, double speed,
                    int practiceSeconds);
