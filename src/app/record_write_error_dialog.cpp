#include "app/record_write_error_dialog.h"

#include "records/practice_logs.h"
#include "records/record_file.h"
#include "textscreen/text_screen.h"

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

void RecordWriteErrorDialog(SDL_Window* parent, const UnwrittenFiles& files) {
  const std::string caption = RecordWriteErrorCaption();
  const std::string text =
      "Practice Record File\n\n" + UnwrittenFileList(files) + "\n\nCould not be saved";
  const SDL_MessageBoxButtonData ok{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
  const SDL_MessageBoxData box{
      SDL_MESSAGEBOX_ERROR, parent, caption.c_str(), text.c_str(), 1, &ok, nullptr};
  int pressed = 0;
  SDL_ShowMessageBox(&box, &pressed);
}
