// Long streams of key bytes, keys and text as the window delivers them, timer events and
// repaints at changing window sizes, through the screen flow and every drill, starting from
// records that are not empty. After every step the state must still make sense.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/key_input.h"
#include "check.h"
#include "keyguide/keyboard_guide.h"
#include "platform/random.h"
#include "practice/practice_session.h"
#include "practice/program_state.h"
#include "practice/screen_table.h"
#include "progress/key_statistics.h"
#include "progress/key_statistics_screen.h"
#include "progress/progress_screen.h"
#include "records/record_store.h"
#include "screens/key_normalisation.h"
#include "screens/menus.h"
#include "screens/screen_state.h"
#include "support/fake_clock.h"
#include "support/fake_window.h"
#include "support/raster_fixture.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

namespace {

bool ValidScreen(int id) {
  if (id == 0 || id == 1 || (id >= 21 && id <= 24) || id == 29) return true;
  // Beyond those: the key statistics, the weak-keys drill, its screen without statistics
  // and the progress screen.
  if (id == 25 || id == 30 || id == 31 || id == 32 || id == 509) return true;
  return (id >= 401 && id <= 408) || (id >= 501 && id <= 508) || (id >= 601 && id <= 607) ||
         (id >= 701 && id <= 702);
}

void CheckInvariants(const FakeWindow& window) {
  Check(ValidScreen(ScreenId) || (ScreenId == 9999 && !window.quitCodes.empty()));  // Exit
  Check(ScreenMode >= 0 && ScreenMode <= 4);
  int delays = 0;
  for (const auto& [id, period] : window.timers)
    delays += id != ClockTimerId && id != RomajiClockTimerId;
  Check(delays <= 1);  // the keyboard guide waits for one key at a time
  const PracticeSessionState& s = PracticeSession;
  Check(s.typedCount >= 0 && s.errorCount >= 0);
  Check(s.lineCount >= 0 && s.lineCount <= 10);
  Check(s.line >= 0 && s.line <= 10);
  Check(s.column >= 0 && s.column <= 40);
  Check(s.kanaCount >= 0 && s.kanaCount <= 400);
  if (IsDrillScreen(ScreenId) && ScreenId / 100 == 4 && s.keySet) {
    Check(s.keyPos >= 0 && static_cast<size_t>(s.keyPos) < std::strlen(s.keySet));
  }
  const auto nonNegative = [](const int* counts, int n) {
    for (int i = 0; i < n; ++i)
      Check(counts[i] >= 0);
  };
  nonNegative(PracticeCounts.position, 8);
  nonNegative(PracticeCounts.random, 8);
  nonNegative(PracticeCounts.word, 7);
  nonNegative(PracticeCounts.romaji, 2);
  Check(PracticeRecords.PositionPracticeSeconds >= 0);
  for (const SpeedRecord& r : PracticeRecords.RandomRecords)
    Check(r.PracticeSeconds >= 0 && r.BestSpeed >= 0);
}

// Keys that reach the host as key presses rather than text.
const SDL_Keycode HostKeys[] = {
    SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_BACKSPACE,   SDLK_TAB,  SDLK_F11, SDLK_a, SDLK_h,
    SDLK_n,      SDLK_c,      SDLK_z,        SDLK_LEFTBRACKET, SDLK_LEFT, SDLK_DOWN};
const Uint16 HostMods[] = {
    KMOD_NONE, KMOD_LCTRL, KMOD_RCTRL, KMOD_LALT, KMOD_RALT, KMOD_LSHIFT, KMOD_LCTRL | KMOD_LSHIFT};

}  // namespace

// The inputs write their records in a folder of their own, so the corpus and artifact
// paths named relative to where the fuzzer was started are made whole first.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> whole;
  static std::vector<char*> args;
  char* cwd = getcwd(nullptr, 0);
  const std::string here = cwd ? cwd : ".";
  std::free(cwd);
  whole.reserve(static_cast<std::size_t>(*argc));
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    const std::size_t eq = a.find('=');
    const bool pathOption = a.rfind("-artifact_prefix=", 0) == 0 ||
                            a.rfind("-exact_artifact_path=", 0) == 0 || a.rfind("-dict=", 0) == 0;
    if (i > 0 && !a.empty() && a[0] != '-' && a[0] != '/') {
      a = here + "/" + a;
    } else if (pathOption && eq + 1 < a.size() && a[eq + 1] != '/') {
      a = a.substr(0, eq + 1) + here + "/" + a.substr(eq + 1);
    }
    whole.push_back(a);
  }
  for (std::string& a : whole)
    args.push_back(a.data());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InTempDir dir;  // speed-log lines and checkpoints go here
  FakeClock clock;
  FakeWindow window;
  ResetProgramState();
  SeedRandom(1);
  // Records as a practised user has them: the texts grow with the bests.
  for (int i = 0; i < 8; ++i) {
    PracticeRecords.RandomRecords[i].BestSpeed = 40.0 * (i + 1);
    PracticeRecords.WordRecords[i].BestSpeed = 25.0 * (i + 1);
    PracticeRecords.RandomRecords[i].PracticeSeconds = 600 * i;
  }
  PracticeRecords.RomajiRecords[0].BestSpeed = 80.0;
  PracticeRecords.RomajiRecords[1].BestSpeed = 300.0;
  PracticeRecords.StartTimestamp = clock.now.seconds;
  int w = 80, h = 50;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  ClientRect = {0, 0, w, h};
  for (std::size_t i = 0; i < size && window.quitCodes.empty(); ++i) {
    if (data[i] == 0xFF && i + 2 < size) {
      // A resize and repaint: the next two bytes are the new size.
      w = data[i + 1] % 97 + 1;
      h = data[i + 2] % 61 + 1;
      i += 2;
      pixels.assign(static_cast<size_t>(w) * h, 0);
      RasterDc dc(pixels.data(), w, h, w, &PinnedGlyphs());
      ClientRect = {0, 0, w, h};
      RepaintScreen(dc);
      CheckInvariants(window);
      continue;
    }
    RasterDc dc(pixels.data(), w, h, w, &PinnedGlyphs());
    if (data[i] == 0xFE && i + 1 < size) {
      // Time passes by the next byte's tenths of a second; every running timer fires.
      clock.Advance(data[++i] * 100);
      const auto timers = window.timers;
      for (const auto& [id, period] : timers)
        DispatchTimer(window, dc, id);
    } else if (data[i] == 0xFD && i + 1 < size) {
      // A key press as the window gets it, through the host's translation.
      const std::uint8_t b = data[++i];
      const KeyTranslation t = TranslateKeyDown(HostKeys[b % std::size(HostKeys)],
                                                HostMods[(b / 16) % std::size(HostMods)]);
      if (t.action == KeyAction::Char) DispatchKey(window, dc, t.code);
      if (t.action == KeyAction::Repaint) RepaintScreen(dc);
      if (t.action == KeyAction::Step) DispatchStep(window, dc, t.code);
    } else if (data[i] == 0xFC && i + 1 < size) {
      // Text as the window gets it: UTF-8 of any kind, turned into code-page bytes.
      const std::size_t n = std::min<std::size_t>(data[i + 1] % 8, size - i - 2);
      const std::string utf8(reinterpret_cast<const char*>(data + i + 2), n);
      i += 1 + n;
      for (char c : TranslateTextInput(utf8.c_str(), KMOD_NONE))
        DispatchKey(window, dc, static_cast<unsigned char>(c));
    } else {
      DispatchKey(window, dc, data[i]);
    }
    if (CheckpointDue) CheckpointRecords();
    CheckInvariants(window);
  }
  return 0;
}
