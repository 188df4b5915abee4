#pragma once

#include "platform/device_context.h"
#include "platform/window_services.h"

// One key at a time with the keyboard guide, sixty correct keys a run.

// previous < 0: no previous index. Never gives previous again.
int PickKeyPosition(const char* keySet, int previous);
void PositionDrillKey(WindowServices& view, DeviceContext& dc, int key);
void DrawPositionScreen(DeviceContext& dc, const char* titleFormat);
// The same under the family's title.
void DrawPositionDrill(DeviceContext& dc);
