#pragma once

#include "platform/device_context.h"

// Shown from start-up until the first key.
void DrawTitleScreen(DeviceContext& dc);

// The credit line of the title screen and the about box.
inline constexpr const char* CreditLine = "(C) 2026 The Ranuvelo developers";
