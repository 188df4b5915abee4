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
  // The first button pressed and released at pixels: a click whose press and release are
  // on the same entry of the same menu chooses it, as its digit key would. clicks counts a
  // double click's presses: the second press of one that began on another screen is the
  // rest of a click already answered, and chooses nothing.
  void OnPress(int x, int y, int clicks);
  void OnRelease(WindowServices& window, DeviceContext& dc, int x, int y);
  // An arrow key: -1 for left and up, +1 for right and down.
  void OnStep(WindowServices& window, DeviceContext& dc, int step);
  // After an event's frame is presented: saves the records if a run's end changed them.
  void AfterPresent();

 private:
  int pressedKey_ = 0;  // the entry under the press, 0 for none
  int pressedScreen_ = -1;
  const void* pressedMenu_ = nullptr;
  // The screen the last click ended on, before what it chose.
  int clickedScreen_ = -1;
  const void* clickedMenu_ = nullptr;
};
