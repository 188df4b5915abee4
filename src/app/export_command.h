#pragma once

#include "app/command_line.h"

// --export: the history or the key statistics of the records folder as CSV on standard
// output. Needs no display and writes no file. The exit status: 0, or 1 when a file could
// not be read or the output not written.
int ExportRecords(const CommandLine& options);
