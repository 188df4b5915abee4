#include "app/ranuvelo_app.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/compose_cache.h"
#include "app/folders.h"
#include "app/record_write_error_dialog.h"
#include "app/session_bus.h"
#include "app/termination.h"
#include "app/trace.h"
#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/font_cache.h"
#include "platform/speed_work.h"
#include "practice/practice_session.h"
#include "progress/key_file.h"
#include "progress/progress_screen.h"
#include "progress/run_history.h"
#include "records/practice_logs.h"
#include "records/record_file.h"
#include "records/record_store.h"

namespace {

CRanuveloApp* Running = nullptr;

// Three lines of paths, and the environment fontconfig reads.
constexpr std::size_t FontCacheLimit = 16384;

std::string FolderOfCache(const std::string& file) {
  return file.substr(0, file.rfind('/'));
}

// Called by Xlib when the display has gone: there is no window left to show anything in,
// so the files are written and the program ends here.
void DisplayLost() {
  const int status = Running ? Running->ExitInstance() : 1;
  _exit(status);
}

}  // namespace

CRanuveloApp::CRanuveloApp() = default;

CRanuveloApp::~CRanuveloApp() {
  if (Running == this) Running = nullptr;
  view_.reset();
  frame_.reset();
  if (sdlStarted_) SDL_Quit();
}

bool CRanuveloApp::InitInstance(std::string& error) {
  InstallTerminationHandlers();
  StopHistoryReadingWhen([] { return TerminationSignal() != 0; });
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without this SDL puts the window surface behind an OpenGL texture and uploads all
  // of it on every update.
  if (Uses(SpeedWork::SurfaceWithoutGl)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only a real display will do: without one SDL would fall back to a driver that shows
  // nothing. SDL_VIDEODRIVER in the environment still takes precedence.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11");
  // SDL would choose a DirectColor visual where there is one, for gamma ramps the program
  // never sets; in a TrueColor window the server reads and copies the pixels as they are.
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
  if (Uses(SpeedWork::ComposeCache))
    UseComposeCache(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  // A typing trainer left open must not keep the screen from blanking or locking, and its
  // window is composited like any other (SDL asks the compositor to step aside, for games).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL opens the session bus as it starts. With none to open, libdbus would run
  // dbus-launch, which forks this process and can leave a bus daemon behind it.
  if (!SessionBusKnown(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"))) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
  // The files fontconfig found last time, if they still are what they were; otherwise
  // fontconfig. Neither the fonts nor the records need the display: they are opened and
  // read on a helper while SDL connects to it, which is mostly waiting for the server. The
  // helper starts once the environment is final, since setenv may move what getenv reads.
  const std::string cacheFolder = CacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  if (!cacheFolder.empty() && Uses(SpeedWork::FontCache)) fontCache_ = cacheFolder + "/fonts";
  fontEnvironment_ = FontconfigEnvironment();
  std::string fontError;
  bool fontsFound = false;
  const auto openFontsAndRecords = [&] {
    FontFiles fonts;
    if (!fontCache_.empty()) {
      const KeptFileText kept = ReadKeptFile(fontCache_, FontCacheLimit);
      fontsFromCache_ = kept.outcome == KeptFileRead::Read && !kept.truncated &&
                        FontsFromCache(kept.text, fontEnvironment_, fonts);
    }
    fontsFound = FindFonts(fonts, fontError);
    if (fontsFound) view_ = std::make_unique<CRanuveloView>();
  };
  std::thread early;
  if (Uses(SpeedWork::EarlyThread)) {
    early = std::thread(openFontsAndRecords);
  } else {
    openFontsAndRecords();
  }
  TraceStartup("main");
  const bool displayOk = SDL_Init(SDL_INIT_VIDEO) == 0;
  TraceStartup("display opened");
  sdlStarted_ = displayOk;
  if (early.joinable()) early.join();
  if (!fontsFound) {
    error = fontError;
    return false;
  }
  TraceStartup(fontsFromCache_ ? "fonts opened (kept files), records read"
                               : "fonts opened, records read");
  if (!displayOk) {
    error = std::string("no display: set DISPLAY to a running X server (") + SDL_GetError() + ")";
    return false;
  }

  frame_ = std::make_unique<CMainFrame>();
  if (!frame_->Create("ranuvelo", error)) return false;
  TraceStartup("window made");
  Running = this;
  GuardX11Window(frame_->Window(), DisplayLost);
  frame_->SetCaption("RANUVELO");
  return true;
}

bool CRanuveloApp::FindFonts(FontFiles& fonts, std::string& error) {
  if (!fontsFromCache_ && !LocateFonts(fonts, error)) return false;
  if (glyphs_.Open(fonts, error)) {
    fonts_ = fonts;
    return true;
  }
  if (!fontsFromCache_) return false;
  // A kept file that no longer opens: what fontconfig finds now.
  fontsFromCache_ = false;
  error.clear();
  if (!LocateFonts(fonts, error) || !glyphs_.Open(fonts, error)) return false;
  fonts_ = fonts;
  return true;
}

void CRanuveloApp::SettleFonts() {
  if (fontCache_.empty()) return;
  RemoveStaleTemporaries(fontCache_);  // of saves killed half-way
  std::string reason;
  if (fontsFromCache_) {
    FontFiles now;
    std::string error;
    const bool found = LocateFonts(now, error);
    // What fontconfig held is freed, but amid the heap: its pages go back to the system.
    malloc_trim(0);
    if (!found) {
      // fontconfig finds the faces no more: the next start says what to install.
      std::remove(fontCache_.c_str());
      return;
    }
    if (now != fonts_) {
      if (glyphs_.Open(now, error)) {
        fonts_ = now;
      } else {
        glyphs_.Open(fonts_, error);
      }
      frame_->Redraw();
    }
  }
  const std::string text = FontCacheText(fonts_, fontEnvironment_);
  if (text.empty() || !MakeCacheFolder(FolderOfCache(fontCache_))) return;
  UpdateKeptFile(
      fontCache_, FontCacheLimit,
      [&](const KeptFileText& now, std::string& out) {
        if (now.outcome == KeptFileRead::Read && now.text == text) return false;
        out = text;
        return true;
      },
      reason);
}

void CRanuveloApp::Run() {
  frame_->Run(*view_, glyphs_, [&] {
    SettleFonts();
    // Told before any practice, so that nothing is done in vain: every kept file that
    // cannot be written where it is, in one box.
    const auto ending = [] { return TerminationSignal() != 0 || X11WindowGone(); };
    std::vector<KeptFileNote> notes;
    const auto note = [&](KeptFileNote::Kind kind, const char* what, const char* name,
                          const std::string& reason) {
      notes.push_back({kind, what, FullPath(name), reason});
    };
    if (!RecordFileProblem.ok) {
      note(RecordFileProblem.damaged ? KeptFileNote::Damaged : KeptFileNote::CannotWrite,
           "The practice record file", RecordFileName, RecordFileProblem.reason);
    }
    if (!KeyFileProblem.ok) {
      note(KeyFileProblem.newer     ? KeptFileNote::Newer
           : KeyFileProblem.damaged ? KeptFileNote::Damaged
                                    : KeptFileNote::CannotWrite,
           "The key statistics file", KeyFileName, KeyFileProblem.reason);
    }
    std::string why;
    if (!CanAppendKeptFile(PracticeLogName, why)) {
      note(KeptFileNote::CannotWrite, "The practice log", PracticeLogName, why);
    }
    speedLogRefused_ = !CanAppendKeptFile(SpeedLogName, why);
    if (speedLogRefused_) note(KeptFileNote::CannotWrite, "The speed log", SpeedLogName, why);
    historyRefused_ = !CanAppendKeptFile(HistoryFileName, why);
    if (historyRefused_) note(KeptFileNote::CannotWrite, "The run history", HistoryFileName, why);
    const std::string text = StartUpWarningText(notes);
    if (!text.empty() && !ending()) {
      RecordFileWarningDialog(frame_->Window(), text);
      frame_->DropInputWhileBoxWasUp();
    }
  });
}

int CRanuveloApp::ExitInstance() {
  // Once only, whichever way the program ends; the display may go while the dialog shows.
  if (exited_) return exitStatus_;
  exited_ = true;
  exitStatus_ = 1;
  const std::int64_t now = CalendarSeconds();
  SettleSessionAtExit();
  UnwrittenFiles failed;
  failed.practiceLog = !AppendPracticeLog(PracticeRecords.StartDate, PracticeRecords.StartTime,
                                          static_cast<int>(now - PracticeRecords.StartTimestamp));
  failed.practiceLogReason = PracticeLogError;
  failed.recordFile = !SaveRecords();
  failed.recordReason = RecordSaveError;
  failed.speedLog = !SpeedLogStatus;
  failed.speedLogReason = SpeedLogError;
  failed.keyFile = !SaveKeyStatistics();
  failed.keyFileReason = KeyFileSaveError;
  // After the files that count the run: none may claim a run another lacks.
  failed.history = !FlushRunHistory();
  failed.historyReason = HistoryError;
  // A log refused at start-up with nothing to write since is still not being kept.
  if (!failed.speedLog && speedLogRefused_) {
    failed.speedLog = !CanAppendKeptFile(SpeedLogName, failed.speedLogReason);
  }
  if (!failed.history && historyRefused_) {
    failed.history = !CanAppendKeptFile(HistoryFileName, failed.historyReason);
  }
  exitStatus_ = failed.Any() ? 1 : 0;
  FilesWritten(exitStatus_);
  SDL_Window* const over = frame_ && !X11WindowGone() ? frame_->Window() : nullptr;
  if (failed.Any() && !X11DisplayLost()) RecordWriteErrorDialog(over, failed);
  return exitStatus_;
}
