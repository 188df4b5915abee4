#pragma once

#include "platform/device_context.h"
#include "platform/window_services.h"

// Shown from start-up until the first key.
void DrawTitleScreen(DeviceContext& dc);
// Any key leads to the main menu.
void TitleScreenKey(WindowServices& view, DeviceContext& dc, int key);

// The credit line of the title screen and the about box.
inline constexpr const char* CreditLine = "(C) 2026 The Ranuvelo developers";
