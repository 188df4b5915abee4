// The right keys of a drill, for measuring the program with them: the drill is run here as
// the program runs it with RANUVELO_SEED=SEED in a folder without records, chosen from the
// main menu by two keys, and each round's keys are printed on a line as they are typed
// (lower case); after each round, ESC and Enter start the next run.
//
//   drill_keys SEED SUBMENU-KEY DRILL-KEY ROUNDS KEYS

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/random.h"
#include "practice/position_practice.h"
#include "practice/practice_session.h"
#include "practice/program_state.h"
#include "screens/screen_state.h"
#include "support/fake_window.h"
#include "support/recording_dc.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: drill_keys SEED SUBMENU-KEY DRILL-KEY ROUNDS KEYS\n");
    return 2;
  }
  ResetProgramState();
  SeedRandom(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  FakeWindow window;
  RecordingDc dc;
  const auto key = [&](int k) {
    DispatchKey(window, dc, k);
    dc.calls.clear();
  };
  key('x');
  key(argv[2][0]);
  key(argv[3][0]);
  const int rounds = std::atoi(argv[4]), keys = std::atoi(argv[5]);
  for (int r = 0; r < rounds; ++r) {
    std::string line;
    for (int i = 0; i < keys; ++i) {
      const PracticeSessionState& s = PracticeSession;
      const ScreenRow* row = FindScreen(ScreenId);
      const int k = row && row->key == PositionDrillKey
                        ? s.expectedKey
                        : static_cast<unsigned char>(s.practiceText[s.line][s.column]);
      const char c = static_cast<char>(k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k);
      line += c;
      key(c);
    }
    std::puts(line.c_str());
    key(27);
    key(13);
  }
  return 0;
}
