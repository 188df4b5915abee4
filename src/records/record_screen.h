#pragma once

#include "platform/device_context.h"
#include "records/record_store.h"
#include "textscreen/drawing.h"

// The practice record page: totals, then each category's best, date and time.

extern const TextItem PositionRecordRows[];
extern const TextItem RandomRecordRows[];
extern const TextItem WordRecordRows[];
extern const TextItem RomajiRecordRows[];

void DrawRecordScreen(DeviceContext& dc);
// records: the group's records in table order, or none for a group without speeds and
// dates; seconds: the practice time of each row when records is none.
void DrawRecordRows(DeviceContext& dc, const TextItem* table, const SpeedRecord* records,
                    const int* seconds);
