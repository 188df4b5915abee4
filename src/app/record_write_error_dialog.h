#pragma once

#include <SDL.h>

#include <string>

// What the exit shows when a file could not be written.
struct UnwrittenFiles {
  bool recordFile = false;
  bool practiceLog = false;
  bool speedLog = false;
  // Why each failed, as the system said it.
  std::string recordReason;
  std::string practiceLogReason;
  std::string speedLogReason;
  bool Any() const { return recordFile || practiceLog || speedLog; }
};

// Each unwritten file's name and a space, in the order record file, practice log, speed log.
std::string UnwrittenFileList(const UnwrittenFiles& files);
// UTF-8, by the language setting.
std::string RecordWriteErrorCaption();
// The dialog's texts, then each unwritten file's full path with its reason.
std::string RecordWriteErrorText(const UnwrittenFiles& files);
// A modal message box over the window (or alone, without one); returns when it is closed.
void RecordWriteErrorDialog(SDL_Window* parent, const UnwrittenFiles& files);

// Told at start-up when the record file cannot be saved where it is, or was damaged.
std::string RecordFileWarningCaption();
std::string RecordFileWarningText(const std::string& path, bool damaged, const std::string& reason);
void RecordFileWarningDialog(SDL_Window* parent, const std::string& text);

// The key statistics file is told of in boxes of its own, at start-up and at exit.
std::string KeyFileCaption();
std::string KeyFileWarningText(const std::string& path, bool damaged, bool newer,
                               const std::string& reason);
std::string KeyFileWriteErrorText(const std::string& path, const std::string& reason);
void KeyFileDialog(SDL_Window* parent, bool error, const std::string& text);
