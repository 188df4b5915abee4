#pragma once

#include "content/practice_content.h"
#include "platform/device_context.h"
#include "platform/window_services.h"

// Random and word practice: a text of three to ten lines typed against 60 seconds.

// Lines for a best speed: 3 up to 80, one more for each further 40, at most 10.
int LineCountForBest(double bestSpeed);
void GenerateRandomText(const char* keySet, double bestSpeed);
void GenerateWordText(WordList words, double bestSpeed);
void TypingDrillKey(WindowServices& view, DeviceContext& dc, int key);
void DrawTypingScreen(DeviceContext& dc, const char* titleFormat);
// The same under each family's title.
void DrawRandomDrill(DeviceContext& dc);
void DrawWordDrill(DeviceContext& dc);
void DrawPracticeText(DeviceContext& dc);
