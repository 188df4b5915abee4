#pragma once

#include <SDL.h>

#include <string>

// What the exit shows when a file could not be written.
struct UnwrittenFiles {
  bool recordFile = false;
  bool practiceLog = false;
  bool speedLog = false;
  bool Any() const { return recordFile || practiceLog || speedLog; }
};

// Each unwritten file's name and a space, in the order record file, practice log, speed log.
std::string UnwrittenFileList(const UnwrittenFiles& files);
// UTF-8, by the language setting.
std::string RecordWriteErrorCaption();
// A modal message box over the window; returns when it is closed.
void RecordWriteErrorDialog(SDL_Window* parent, const UnwrittenFiles& files);
