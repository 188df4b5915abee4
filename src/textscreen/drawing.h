#pragma once

#include "platform/device_context.h"

// A fixed text on the screen; lists end with an entry whose text is null.
struct TextItem {
  int y;
  int x;
  const char* text;
};

void ClearScreen(DeviceContext& dc);
void PutTextList(DeviceContext& dc, const TextItem* list);
void BlankTextList(DeviceContext& dc, const TextItem* list);
void PutCentredList(DeviceContext& dc, const TextItem* list);
void PutCentredText(DeviceContext& dc, int y, const char* text);
void FillBox(DeviceContext& dc, int y1, int x1, int y2, int x2, Colorref color);
void FramedBox(DeviceContext& dc, int y1, int x1, int y2, int x2, Colorref inner, Colorref outer,
               int leftInset, int topInset, int rightInset, int bottomInset);
void KeyGlyph(DeviceContext& dc, int y, int x, unsigned char key, double scale);
// A line under the cells that text would take at (y, x); only its length matters.
void Underline(DeviceContext& dc, int y, int x, const char* text, int drop, Colorref color);
