#pragma once

#include "platform/device_context.h"
#include "textscreen/drawing.h"

// The drawn keyboard of position practice: four rows of caps, two hands, the large
// next key. It keeps no drawing state; the practice session says what is lit.

enum KeyboardStyle {
  CapsWithLabels = 0,
  CapsWithoutLabels = 1,
  LabelsOnly = 2,     // labels onto the caps already drawn
  LabelsBlanked = 3,  // label areas painted over in the cap colour
};

enum KeyLook {
  LookHighlighted = 0,
  LookNormal = 1,
  LookUnlabelled = 2,
  LookWrong = 3,
};

struct KeyPos {
  int row = 0;  // 1..4; 0 for a key that is not on the picture
  int column = 0;
};

struct KeyAnchor {
  int y0;
  int x0;
};

struct Finger {
  int y;  // tip
  int x;  // left edge
  int width;
};

extern const Finger FingerTable[10];
// Row and column of each capital letter and digit; row 0 for every other code.
extern KeyPos KeyPositionTable[128];

extern const TextItem KeyguideHideHint[];  // "Press Space key to hide Keyguide"
extern const TextItem KeyguideShowHint[];
extern const TextItem AdviceHideKeyguide[];
extern const TextItem AdviceShowKeyguide[];

void BuildKeyPositions();
KeyPos KeyPosition(int key);
KeyAnchor KeyOrigin(int row, int column);
bool IsHomeKey(int row, int column);
int FingerForColumn(int column);

void ShowNextKey(DeviceContext& dc, int key);
void DrawKeyRow(DeviceContext& dc, int row, const char* keys, KeyboardStyle style);
void DrawKeyboard(DeviceContext& dc, KeyboardStyle style);
// The large next key stands above the keyboard and its box reaches into the top row's
// caps; a full drawing puts the caps over it. Drawn alone, it is followed by this.
void RedrawCapsUnderNextKey(DeviceContext& dc, KeyboardStyle style);
void ShowKey(DeviceContext& dc, int key, KeyLook look);
void ClearLabel(DeviceContext& dc, int y0, int x0, Colorref colour);
void FingerTip(DeviceContext& dc, int y, int x, int width, Colorref colour);
void DrawFinger(DeviceContext& dc, int finger, bool on);
void DrawHands(DeviceContext& dc, bool on);
void MarkFinger(DeviceContext& dc, int key, bool unmark);
