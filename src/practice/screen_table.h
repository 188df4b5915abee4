#pragma once

#include <vector>

#include "screens/screen_state.h"

// Every screen the program shows, one row each; screens/screen_state.h says what a row
// holds. The ids other modules go to by name:
inline constexpr int RecordScreen = 29;
inline constexpr int KeyStatisticsScreen = 30;
inline constexpr int NoWeakKeysScreen = 31;
inline constexpr int ProgressScreen = 32;
inline constexpr int AllRowRandomDrill = 508;
inline constexpr int WeakKeysDrill = 509;

const std::vector<ScreenRow>& ProgramScreens();
void InstallProgramScreens();
