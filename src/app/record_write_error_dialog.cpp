/*
 * Turns failed saves and start-up file problems into text and shows each in a modal box. Both
 * dialogs go through ShowBox, which wraps the text and blocks until the box is closed. The text
 * builders only put strings together, so they can be called without a window. The one setting read
 * here is UseEnglish, which picks the caption of the exit box.
 */
#include "app/record_write_error_dialog.h"

#include <SDL_syswm.h>

#include "app/dialog_focus.h"
#include "platform/durable_file.h"
#include "progress/key_file.h"
#include "progress/run_history.h"
#include "records/practice_logs.h"
#include "records/record_file.h"
#include "textscreen/text_screen.h"

namespace {

// SDL is handed bare pointers into caption and wrapped, so both strings must live until
// SDL_ShowMessageBox returns.
void ShowBox(SDL_Window* parent, Uint32 kind, const std::string& caption, const std::string& text) {
  const SDL_MessageBoxButtonData ok{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
  const std::string wrapped = WrapForDialog(text);
  const SDL_MessageBoxData box{kind, parent, caption.c_str(), wrapped.c_str(), 1, &ok, nullptr};
  // Stays 0 when there is no parent or the window is not an X11 one.
  unsigned long owner = 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (parent && SDL_GetWindowWMInfo(parent, &info) && info.subsystem == SDL_SYSWM_X11) {
    owner = info.info.x11.window;
  }
  // A named local, so that it lasts until the box has closed; an unnamed temporary would end
  // before the box is shown.
  const DialogWatch watch(caption, owner);
  int pressed = 0;
  SDL_ShowMessageBox(&box, &pressed);
}

// UTF-8 continuation bytes are not the start of a character.
bool Starts(std::string_view s, std::size_t i) {
  // The end of the text counts as a start, so a cut there is allowed. Continuation bytes have 10
  // as their top bits: 0x81 & 0xC0 is 0x80, while a lead byte such as 0xE3 gives 0xC0.
  return i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}

}  // namespace

std::string UnwrittenFileList(const UnwrittenFiles& files) {
  std::string list;
  if (files.recordFile) list += std::string(RecordFileName) + " ";
  if (files.practiceLog) list += std::string(PracticeLogName) + " ";
  if (files.speedLog) list += std::string(SpeedLogName) + " ";
  if (files.keyFile) list += std::string(KeyFileName) + " ";
  if (files.history) list += std::string(HistoryFileName) + " ";
  return list;
}

std::string RecordWriteErrorCaption() {
  return UseEnglish == 1 ? "Practice Record write error" : "成績ファイル書き込みエラー";
}

std::string RecordWriteErrorText(const UnwrittenFiles& files) {
  std::string text =
      "Practice Record File\n\n" + UnwrittenFileList(files) + "\n\nCould not be saved\n";
  const auto add = [&](bool failed, const char* name, const std::string& reason) {
    if (!failed) return;
    text.append("\n").append(FullPath(name)).append(":\n");
    text.append(reason.empty() ? "unknown" : reason);
  };
  add(files.recordFile, RecordFileName, files.recordReason);
  add(files.practiceLog, PracticeLogName, files.practiceLogReason);
  add(files.speedLog, SpeedLogName, files.speedLogReason);
  add(files.keyFile, KeyFileName, files.keyFileReason);
  add(files.history, HistoryFileName, files.historyReason);
  return text;
}

void RecordWriteErrorDialog(SDL_Window* parent, const UnwrittenFiles& files) {
  ShowBox(parent, SDL_MESSAGEBOX_ERROR, RecordWriteErrorCaption(), RecordWriteErrorText(files));
}

std::string RecordFileWarningCaption() {
  return "Practice Record File";
}

// Damaged and Newer notes become paragraphs in the order given; CannotWrite notes are gathered
// into one last paragraph, wherever they stood. Without notes the result is empty, which
// CRanuveloApp::Run takes as nothing to show.
std::string StartUpWarningText(const std::vector<KeptFileNote>& notes) {
  std::string text, unwritable;
  const auto paragraph = [&](const std::string& p) {
    text.append(text.empty() ? "" : "\n\n").append(p);
  };
  for (const KeptFileNote& n : notes) {
    switch (n.kind) {
      case KeptFileNote::Damaged:
        paragraph(n.what + "\n" + n.path + "\ncould not be read in full: " + n.reason +
                  ".\nWhat could be read is loaded, and the next save writes it out whole.");
        break;
      case KeptFileNote::Newer:
        paragraph(n.what + "\n" + n.path + "\n" + n.reason + ".");
        break;
      case KeptFileNote::CannotWrite:
        unwritable.append("\n").append(n.path).append(":\n").append(n.reason).append(".");
        break;
    }
  }
  if (!unwritable.empty()) {
    paragraph("These files cannot be written where they are:" + unwritable +
              "\n\nYou can practise, but what they would keep is lost unless this is put right "
              "before you exit.");
  }
  return text;
}

void RecordFileWarningDialog(SDL_Window* parent, const std::string& text) {
  ShowBox(parent, SDL_MESSAGEBOX_WARNING, RecordFileWarningCaption(), text);
}

// Width counts bytes, and must be at least 1 so that each pass removes something. With width 5,
// "ab/cd ef" can break after the '/' at 3 or at the space at 5; the later wins, giving "ab/cd" and
// "ef".
std::string WrapForDialog(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t at = 0;
  // Using <= lets a final newline be followed by one empty line, so the text's own newlines are
  // all kept.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    while (line.size() > width) {
      // The last space or '/' that leaves the line within the width; else a hard break.
      std::size_t cut = 0;
      for (std::size_t i = 1; i <= width; ++i) {
        if (line[i - 1] == '/' && Starts(line, i)) cut = i;
        if (i < line.size() && line[i] == ' ') cut = i;
      }
      // With three-byte characters and width 64, byte 64 is inside a character, so the cut backs
      // up to 63, after 21 whole ones.
      if (cut == 0) {
        cut = width;
        while (cut > 1 && !Starts(line, cut))
          --cut;
      }
      out.append(line.substr(0, cut)).append("\n");
      line.remove_prefix(cut);
      // The line break stands in for this space; further spaces stay.
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    out.append(line);
    if (end == text.size()) break;
    out.append("\n");
    at = end + 1;
  }
  return out;
}
