#include "app/ranuvelo_app.h"

#include <SDL.h>

#include <cstdlib>

CRanuveloApp::CRanuveloApp() = default;

CRanuveloApp::~CRanuveloApp() {
  view_.reset();
  frame_.reset();
  if (sdlStarted_) SDL_Quit();
}

bool CRanuveloApp::InitInstance(std::string& error) {
  FontFiles fonts;
  if (!LocateFonts(fonts, error) || !glyphs_.Open(fonts, error)) return false;

  // Without this SDL puts the window surface behind an OpenGL texture and uploads all
  // of it on every update.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only a real display will do: without one SDL would fall back to a driver that shows
  // nothing. SDL_VIDEODRIVER in the environment still takes precedence.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: set DISPLAY to a running X server (") + SDL_GetError() + ")";
    return false;
  }
  sdlStarted_ = true;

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
  return 0;
}
