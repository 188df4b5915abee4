#include "app/ranuvelo_app.h"

#include <SDL.h>

#include "app/record_write_error_dialog.h"
#include "platform/clock.h"
#include "practice/practice_session.h"
#include "records/practice_logs.h"
#include "records/record_file.h"
#include "records/record_store.h"

#include <cstdlib>
#include <future>

CRanuveloApp::CRanuveloApp() = default;

CRanuveloApp::~CRanuveloApp() {
  view_.reset();
  frame_.reset();
  if (sdlStarted_) SDL_Quit();
}

bool CRanuveloApp::InitInstance(std::string& error) {
  // fontconfig takes as long as connecting to the display: do both at once. The helper
  // only finds the font files; everything else stays on this thread.
  FontFiles fonts;
  std::string fontError;
  std::future<bool> located =
      std::async(std::launch::async, [&] { return LocateFonts(fonts, fontError); });

  // Without this SDL puts the window surface behind an OpenGL texture and uploads all
  // of it on every update.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only a real display will do: without one SDL would fall back to a driver that shows
  // nothing. SDL_VIDEODRIVER in the environment still takes precedence.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11");
  const bool displayOk = SDL_Init(SDL_INIT_VIDEO) == 0;
  sdlStarted_ = displayOk;
  if (!located.get() || !glyphs_.Open(fonts, fontError)) {
    error = fontError;
    return false;
  }
  if (!displayOk) {
    error = std::string("no display: set DISPLAY to a running X server (") + SDL_GetError() + ")";
    return false;
  }

  frame_ = std::make_unique<CMainFrame>();
  if (!frame_->Create("ranuvelo", error)) return false;
  view_ = std::make_unique<CRanuveloView>();
  frame_->SetCaption("RANUVELO");
  return true;
}

void CRanuveloApp::Run() {
  frame_->Run(*view_, glyphs_);
}

int CRanuveloApp::ExitInstance() {
  const std::int64_t now = CalendarSeconds();
  SettleSessionAtExit();
  UnwrittenFiles failed;
  failed.practiceLog = !AppendPracticeLog(PracticeRecords.StartDate, PracticeRecords.StartTime,
                                          static_cast<int>(now - PracticeRecords.StartTimestamp));
  failed.recordFile = !SaveRecords();
  failed.speedLog = !SpeedLogStatus;
  if (failed.Any()) RecordWriteErrorDialog(frame_->Window(), failed);
  return 0;
}
