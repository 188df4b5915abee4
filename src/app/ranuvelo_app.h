#pragma once

#include <memory>
#include <string>
#include <vector>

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
  // The font files, opened: found through fontconfig, or taken from the cache of what it
  // found.
  bool FindFonts(FontFiles& fonts, std::string& error);
  // Once the first frame is shown: asks fontconfig again when the files came from the
  // cache (showing and keeping what it chooses now), and keeps what it found.
  void SettleFonts();

  bool sdlStarted_ = false;
  std::string fontCache_;  // "" without a cache folder
  std::vector<std::string> fontEnvironment_;
  bool fontsFromCache_ = false;
  FontFiles fonts_;
  // Found at start-up not to take appends; told again at exit if they still do not.
  bool speedLogRefused_ = false;
  bool historyRefused_ = false;
  bool exited_ = false;
  int exitStatus_ = 0;
  GlyphCache glyphs_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<CRanuveloView> view_;
};
