#pragma once

#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/ranuvelo_view.h"
#include "platform/glyph_cache.h"

// Start-up, the event loop and the exit sequence.
class CRanuveloApp {
 public:
  CRanuveloApp();
  ~CRanuveloApp();
  CRanuveloApp(const CRanuveloApp&) = delete;
  CRanuveloApp& operator=(const CRanuveloApp&) = delete;

  // On failure error says what is missing, in one line.
  bool InitInstance(std::string& error);
  void Run();
  // Settles, logs and saves; shows the write-error dialog while there is a display. The
  // exit status is non-zero when a file could not be written.
  int ExitInstance();

 private:
  bool sdlStarted_ = false;
  bool exited_ = false;
  int exitStatus_ = 0;
  GlyphCache glyphs_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<CRanuveloView> view_;
};
