#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// What the exit shows when a file could not be written: one box for all of them.
struct UnwrittenFiles {
  bool recordFile = false;
  bool practiceLog = false;
  bool speedLog = false;
  bool keyFile = false;
  bool history = false;
  // Why each failed, as the system said it.
  std::string recordReason;
  std::string practiceLogReason;
  std::string speedLogReason;
  std::string keyFileReason;
  std::string historyReason;
  bool Any() const { return recordFile || practiceLog || speedLog || keyFile || history; }
};

// Each unwritten file's name and a space, in the order record file, practice log, speed
// log, then the key statistics and the run history.
std::string UnwrittenFileList(const UnwrittenFiles& files);
// UTF-8, by the language setting.
std::string RecordWriteErrorCaption();
// The dialog's texts, then each unwritten file's full path with its reason.
std::string RecordWriteErrorText(const UnwrittenFiles& files);
// A modal message box over the window (or alone, without one); returns when it is closed.
void RecordWriteErrorDialog(SDL_Window* parent, const UnwrittenFiles& files);

// Told at start-up, in one box, about every kept file that was damaged, is of a newer
// version, or cannot be written where it is.
struct KeptFileNote {
  enum Kind { CannotWrite, Damaged, Newer };
  Kind kind = CannotWrite;
  std::string what;  // "The practice record file"
  std::string path;
  std::string reason;
};
std::string RecordFileWarningCaption();
std::string StartUpWarningText(const std::vector<KeptFileNote>& notes);
void RecordFileWarningDialog(SDL_Window* parent, const std::string& text);

// Lines broken at spaces or after a '/' so that none is longer than width characters
// (a long path would make the box wider than the screen).
std::string WrapForDialog(const std::string& text, std::size_t width = 64);
