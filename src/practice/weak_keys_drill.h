#pragma once

#include "platform/device_context.h"
#include "platform/window_services.h"

struct MenuItem;

// A random drill of letters weighted by the key statistics; without any, a screen that
// says so and offers the All Row drill instead.

void ResetWeakKeysDrill();
void StartWeakKeysDrill(WindowServices& view, DeviceContext& dc, const MenuItem* from, int id);
// The pool weighed again, after the runs since.
void RefreshWeakKeyPool();
bool IsWeakKeysDrill();

void DrawNoWeakKeysScreen(DeviceContext& dc);
// Enter starts the All Row drill, which leads back to where it was offered.
void NoWeakKeysKey(WindowServices& view, DeviceContext& dc, int key);
