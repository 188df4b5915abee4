/*
 * Decides whether two record stores are equal by comparing the two practice totals first and then
 * the speed records slot by slot, so the same records in another order count as different.
 */
#pragma once

#include <cstring>

#include "records/record_store.h"

// Whether two stores hold the same values in every field the record file keeps.
inline bool SameRecords(const RecordStore& a, const RecordStore& b) {
  // Date is compared as raw bytes over its full size, so bytes left behind the end of a shorter
  // text count as well.
  const auto same = [](const SpeedRecord& x, const SpeedRecord& y) {
    return x.BestSpeed == y.BestSpeed && x.PracticeSeconds == y.PracticeSeconds &&
           std::memcmp(x.Date, y.Date, sizeof x.Date) == 0;
  };
  bool ok = a.PastPracticeSeconds == b.PastPracticeSeconds &&
            a.PositionPracticeSeconds == b.PositionPracticeSeconds;
  // Once ok is false the && skips the remaining comparisons, so a later slot cannot turn the
  // result back to true.
  for (int i = 0; i < 8; ++i)
    ok = ok && same(a.RandomRecords[i], b.RandomRecords[i]) &&
         same(a.WordRecords[i], b.WordRecords[i]);
  for (int i = 0; i < 2; ++i)
    ok = ok && same(a.RomajiRecords[i], b.RomajiRecords[i]);
  return ok;
}
