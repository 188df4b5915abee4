#pragma once

#include "platform/device_context.h"
#include "platform/window_services.h"

// The single view: every key, timer tick and paint of the window comes through here.
class CRanuveloView {
 public:
  CRanuveloView();

  void OnDraw(DeviceContext& dc, int width, int height);
  // repeated: the keyboard's own repeat of a key held down.
  void OnChar(WindowServices& window, DeviceContext& dc, int code, bool repeated = false);
  void OnTimer(WindowServices& window, DeviceContext& dc, unsigned id);
  // A click of the first button at the pixel: on a menu entry, as its digit key.
  void OnClick(WindowServices& window, DeviceContext& dc, int x, int y);
  // An arrow key: -1 for left and up, +1 for right and down.
  void OnStep(WindowServices& window, DeviceContext& dc, int step);
  // After an event's frame is presented: saves the records if a run's end changed them.
  void AfterPresent();
};
