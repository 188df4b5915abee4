#pragma once

// RANUVELO_TRACE=1 in the environment: a line on standard error for each step of the
// start-up and for every event, with its times and pixels. Off, it costs a test of a flag.
bool Tracing();
// "ranuvelo: trace: start-up WHAT at N ms" (since the program started).
void TraceStartup(const char* what);
