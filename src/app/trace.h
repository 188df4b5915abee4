#pragma once

// RANUVELO_TRACE=1 in the environment: a line on standard error for each step of the
// start-up and for every event, with its times and pixels. Off, it costs a test of a flag.
bool Tracing();
// "ranuvelo: trace: start-up WHAT at N ms" (since the program started).
void TraceStartup(const char* what);

// RANUVELO_FLASH=1: each rectangle presented is first shown in magenta for a tenth of a
// second, then restored, to see what each event sends to the window.
bool Flashing();
void SetFlashing(bool on);
inline constexpr unsigned FlashMs = 100;
