#pragma once

#include <string>
#include <string_view>

#include "progress/key_statistics.h"

// The history and the key statistics as CSV (RFC 4180: a header row, commas, CRLF-free
// lines ending in '\n', fields quoted when they hold a comma, a quote or a line break).

// Every run of a history file's text; lines that do not parse are left out.
std::string HistoryCsv(std::string_view historyText);
// One row a key struck, then one a confusion: record,key,struck,strokes,errors,
// interval_ms_total,intervals,count.
std::string KeysCsv(const KeyStatisticsStore& s);
