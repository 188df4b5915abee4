// Every event of every drill leaves the colours black on white, in both wordings, so no
// drawing depends on what was drawn before it.
#include <string>

#include "practice/practice_fixture.h"

namespace {

class ColoursAfterDrawingTest : public PracticeTest {
 protected:
  void ExpectBlackOnWhite(const std::string& what) {
    EXPECT_EQ(dc.TextColor(), ColorBlack) << what;
    EXPECT_EQ(dc.BkColor(), ColorWhite) << what;
  }
  // The key the drill waits for, as the user would type it.
  int Right() const {
    const PracticeSessionState& s = PracticeSession;
    if (ScreenId >= 501 && ScreenId <= 699) return s.practiceText[s.line][s.column];
    return s.expectedKey >= 'A' && s.expectedKey <= 'Z' ? s.expectedKey + 32 : s.expectedKey;
  }
};

TEST_F(ColoursAfterDrawingTest, EveryEventOfEveryDrillEndsInBlackOnWhite) {
  const struct {
    int submenu;
    char digit;
    unsigned timer;
  } drills[] = {{21, '1', 0},
                {22, '1', ClockTimerId},
                {23, '2', ClockTimerId},
                {24, '1', RomajiClockTimerId},
                {24, '2', RomajiClockTimerId}};
  for (int english : {1, 0}) {
    for (const auto& d : drills) {
      UseEnglish = english;
      const std::string at = std::to_string(d.submenu) + d.digit + (english ? " en" : " ja");
      ResetPractice();
      Choose(d.submenu, d.digit);
      ExpectBlackOnWhite(at + ": the drill drawn");
      Key(Right());
      ExpectBlackOnWhite(at + ": a right key");
      Key('#');
      ExpectBlackOnWhite(at + ": a wrong key");
      Key(Right());
      ExpectBlackOnWhite(at + ": the right key after it");
      clock.Advance(1200);
      if (d.timer) {
        Tick(d.timer);
        ExpectBlackOnWhite(at + ": a tick");
      }
      Key(Right());
      ExpectBlackOnWhite(at + ": a key in the second second");
      RepaintScreen(dc);
      ExpectBlackOnWhite(at + ": a repaint");
      Key(27);
      ExpectBlackOnWhite(at + ": ESC");
      RepaintScreen(dc);
      ExpectBlackOnWhite(at + ": the result repainted");
      Key(13);
      ExpectBlackOnWhite(at + ": Enter");
      Key(27);
      Key(27);  // back to the submenu, whose drawing is its own
    }
  }
  UseEnglish = 1;
}

}  // namespace
