#pragma once

#include "platform/device_context.h"
#include "platform/window_services.h"

// Kana shown, typed as their romaji spellings, against 60 seconds.

void GenerateRomajiRandomText(double bestSpeed);
void GenerateRomajiWordText(double bestSpeed);
// Category 1 the random kana, 2 the words.
void GenerateRomajiText(int category, double bestSpeed);
void PrepareUnit(int unit);
void RomajiDrillKey(WindowServices& view, DeviceContext& dc, int key);
void RomajiTick(DeviceContext& dc);
void DrawRomajiScreen(DeviceContext& dc);
void DrawRomajiBox(DeviceContext& dc);
void DrawKanaCell(DeviceContext& dc, int mistyped);
void DrawKanaText(DeviceContext& dc);
void ShowRomajiSpeeds(DeviceContext& dc);
void ShowRomajiErrorCount(DeviceContext& dc);
