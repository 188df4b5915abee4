/*
 * Builds the texts for files that could not be read or saved, and shows them in a modal SDL
 * message box. The text functions only return strings, so the caller composes the message first
 * and passes it to a dialog function; RecordWriteErrorDialog alone composes its own from the
 * UnwrittenFiles flags and reasons. Every dialog ends in ShowBox, which blocks until the box is
 * closed.
 */
#include "app/record_write_error_dialog.h"

#include <SDL_syswm.h>

#include "app/dialog_focus.h"
#include "platform/durable_file.h"
#include "records/practice_logs.h"
#include "records/record_file.h"
#include "textscreen/text_screen.h"

namespace {

void ShowBox(SDL_Window* parent, Uint32 kind, const std::string& caption, const std::string& text) {
  // The single button answers both Return and Escape, so either key closes the box.
  const SDL_MessageBoxButtonData ok{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
  const SDL_MessageBoxData box{kind, parent, caption.c_str(), text.c_str(), 1, &ok, nullptr};
  // Stays 0 when there is no parent, as after the window is lost, or when the window is not an X11
  // one.
  unsigned long owner = 0;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo checks the version in the struct and fails if it is not filled in first.
  SDL_VERSION(&info.version);
  if (parent && SDL_GetWindowWMInfo(parent, &info) && info.subsystem == SDL_SYSWM_X11) {
    owner = info.info.x11.window;
  }
  // Must be constructed before the box opens and stay in scope until it closes, since
  // SDL_ShowMessageBox returns only then.
  const DialogWatch watch(caption, owner);
  int pressed = 0;
  SDL_ShowMessageBox(&box, &pressed);
}

}  // namespace

// Each name is followed by a space, the last one too: with recordFile and speedLog set the result
// is two names and two spaces. With no flag set it is empty.
std::string UnwrittenFileList(const UnwrittenFiles& files) {
  std::string list;
  if (files.recordFile) list += std::string(RecordFileName) + " ";
  if (files.practiceLog) list += std::string(PracticeLogName) + " ";
  if (files.speedLog) list += std::string(SpeedLogName) + " ";
  return list;
}

std::string RecordWriteErrorCaption() {
  return UseEnglish == 1 ? "Practice Record write error" : "成績ファイル書き込みエラー";
}

std::string RecordWriteErrorText(const UnwrittenFiles& files) {
  std::string text =
      "Practice Record File\n\n" + UnwrittenFileList(files) + "\n\nCould not be saved\n";
  // Adds one paragraph per failed file, full path then reason, in the same order as the list above
  // it. A file that was written adds nothing, even if its reason holds text.
  const auto add = [&](bool failed, const char* name, const std::string& reason) {
    if (!failed) return;
    text.append("\n").append(FullPath(name)).append(":\n");
    text.append(reason.empty() ? "unknown" : reason);
  };
  add(files.recordFile, RecordFileName, files.recordReason);
  add(files.practiceLog, PracticeLogName, files.practiceLogReason);
  add(files.speedLog, SpeedLogName, files.speedLogReason);
  return text;
}

void RecordWriteErrorDialog(SDL_Window* parent, const UnwrittenFiles& files) {
  ShowBox(parent, SDL_MESSAGEBOX_ERROR, RecordWriteErrorCaption(), RecordWriteErrorText(files));
}

std::string RecordFileWarningCaption() {
  return "Practice Record File";
}

std::string RecordFileWarningText(const std::string& path, bool damaged,
                                  const std::string& reason) {
  // When damaged is set, reason tells why reading failed; otherwise it tells why saving would
  // fail.
  if (damaged) {
    return "The practice record file\n" + path + "\ncould not be read in full: " + reason +
           ".\n\nWhat could be read is loaded, and the next save writes it out whole.";
  }
  return "The practice record file\n" + path + "\ncannot be saved: " + reason +
         ".\n\nYou can practise, but your records will not be kept unless this is put right "
         "before you exit.";
}

void RecordFileWarningDialog(SDL_Window* parent, const std::string& text) {
  ShowBox(parent, SDL_MESSAGEBOX_WARNING, RecordFileWarningCaption(), text);
}

std::string KeyFileCaption() {
  return "Key Statistics File";
}

std::string KeyFileWarningText(const std::string& path, bool damaged, bool newer,
                               const std::string& reason) {
  const std::string head = "The key statistics file\n" + path + "\n";
  // Tested before damaged, so a file flagged as both gets only the reason, without the promise
  // that the next save writes it out whole.
  if (newer) return head + reason + ".";
  if (damaged) {
    return head + "could not be read in full: " + reason +
           ".\n\nWhat could be read is loaded, and the next save writes it out whole.";
  }
  return head + "cannot be saved: " + reason +
         ".\n\nYou can practise, but the key statistics will not be kept unless this is put "
         "right before you exit.";
}

std::string KeyFileWriteErrorText(const std::string& path, const std::string& reason) {
  return "The key statistics file\n" + path + "\ncould not be saved:\n" +
         (reason.empty() ? "unknown" : reason);
}

void KeyFileDialog(SDL_Window* parent, bool error, const std::string& text) {
  ShowBox(parent, error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, KeyFileCaption(), text);
}
