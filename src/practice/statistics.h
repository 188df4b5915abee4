#pragma once

#include <cstdio>

#include "platform/clock.h"
#include "platform/device_context.h"
#include "textscreen/text_screen.h"

// The arithmetic of a run and the statistics lines of the drill screens.

double ElapsedSeconds(const ClockReading& earlier, const ClockReading& later);
double WholeSeconds(double seconds);
double SpeedPerMinute(int count, double seconds);
double SpeedPerMinuteWhole(int count, int seconds);
int UpperKey(int key);

enum CountLayout { TypingLayout, CornerLayout };

// One line of figures: formatted, drawn in the colour on white, then black on white again.
template <typename... Args>
void DrawStatisticsLine(DeviceContext& dc, int y, int x, Colorref colour, const char* format,
                        Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  SetColors(dc, colour, ColorWhite);
  PutText(dc, y, x, text);
  SetColors(dc, ColorBlack, ColorWhite);
}

void ShowElapsed(DeviceContext& dc, double seconds);
void ShowCurrentSpeed(DeviceContext& dc, double speed);
void ShowErrorCount(DeviceContext& dc, int count);          // typing layout
void ShowPositionErrorCount(DeviceContext& dc, int count);  // position layout
void ShowPracticeCount(DeviceContext& dc, CountLayout layout);
void ShowTypeCount(DeviceContext& dc);
void ShowTimeTaken(DeviceContext& dc);
