#pragma once

#include <string>

#include "progress/run_history.h"

// A run of the history as the drills write it, its accuracy from its keys.
inline HistoryRun ARun(const char* when, double speed, int keys = 100, int errors = 0,
                       const char* drill = "Random Practice/Home Row", double seconds = 60) {
  HistoryRun r;
  r.when = when;
  r.drill = drill;
  r.speed = speed;
  r.keys = keys;
  r.errors = errors;
  r.accuracy = Accuracy(keys, errors);
  r.seconds = seconds;
  return r;
}
