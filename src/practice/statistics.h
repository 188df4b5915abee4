#pragma once

#include "platform/clock.h"
#include "platform/device_context.h"

// The arithmetic of a run and the statistics lines of the drill screens.

double ElapsedSeconds(const ClockReading& earlier, const ClockReading& later);
double WholeSeconds(double seconds);
double SpeedPerMinute(int count, double seconds);
double SpeedPerMinuteWhole(int count, int seconds);
int UpperKey(int key);

enum CountLayout { TypingLayout, CornerLayout };

void ShowElapsed(DeviceContext& dc, double seconds);
void ShowCurrentSpeed(DeviceContext& dc, double speed);
void ShowErrorCount(DeviceContext& dc, int count);          // typing layout
void ShowPositionErrorCount(DeviceContext& dc, int count);  // position layout
void ShowPracticeCount(DeviceContext& dc, CountLayout layout);
void ShowTypeCount(DeviceContext& dc);
void ShowTimeTaken(DeviceContext& dc);
