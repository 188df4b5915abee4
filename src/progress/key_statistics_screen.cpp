/*
 * Draws the collected key statistics as a coloured keyboard with two short lists, and handles the
 * keys pressed on that screen. Both views take the same path: a key's counts are checked for
 * enough samples, turned into a rate or a mean, and matched to the first step of a five-step table
 * that admits the value. The same check decides which keys may be listed as worst. The chosen view
 * and the pending clear question are kept in two globals, and a key that changes either has the
 * whole screen drawn again from them.
 */
#include "progress/key_statistics_screen.h"

#include <algorithm>
#include <cstdio>

#include "content/practice_content.h"
#include "keyguide/keyboard_guide.h"
#include "platform/shift_jis.h"
#include "progress/key_file.h"
#include "progress/weak_keys.h"
#include "textscreen/drawing.h"
#include "textscreen/text_screen.h"

int KeyStatisticsView = ErrorView;
bool KeyStatisticsClearAsked = false;

namespace {

struct Step {
  double upTo;  // error rate, or mean milliseconds, at most this (exclusive for rates)
  Colorref fill;
  Colorref text;
  const char* label;
};

// Green is good, maroon is bad; the label colour keeps the key readable on each.
constexpr Step ErrorSteps[] = {
    {0.02, ColorGreen, ColorWhite, "<2%"},   {0.05, ColorLightYellow, ColorBlack, "<5%"},
    {0.10, ColorAmber, ColorBlack, "<10%"},  {0.20, ColorRed, ColorWhite, "<20%"},
    {2.00, ColorMaroon, ColorWhite, "20%+"},
};
// The last limit lies far above any real mean, so this step takes whatever the others leave.
constexpr Step SpeedSteps[] = {
    {200, ColorGreen, ColorWhite, "<=200ms"}, {300, ColorLightYellow, ColorBlack, "<=300ms"},
    {500, ColorAmber, ColorBlack, "<=500ms"}, {1000, ColorRed, ColorWhite, "<=1s"},
    {1e18, ColorMaroon, ColorWhite, ">1s"},
};

double ErrorRate(const KeyCounts& k) {
  return k.strokes == 0 ? 0 : static_cast<double>(k.errors) / k.strokes;
}
double MeanMs(const KeyCounts& k) {
  return k.intervals == 0 ? 0 : static_cast<double>(k.intervalMs) / k.intervals;
}
// Each view counts its own samples. A key with 12 strokes of which 5 were timed is coloured in the
// error view and stays grey in the speed view.
bool Judged(const KeyCounts& k, KeyStatisticsViewKind view) {
  return view == ErrorView ? k.strokes >= MinStrokesToJudge : k.intervals >= MinStrokesToJudge;
}

std::string KeyName(int code) {
  return code == ' ' ? std::string("Space") : std::string(1, static_cast<char>(code));
}

// The code is not checked here: it must lie in the printable range, 32 to 126, or the index leaves
// the table.
const KeyCounts& CountsOf(const KeyStatisticsStore& s, int code) {
  return s.keys[code - StatKeyFirst];
}

// The table passed in must have five steps. Their boxes start at x = 8, 88, 168, 248 and 328,
// which leaves the note its place at 408.
void DrawLegend(DeviceContext& dc, const Step* steps) {
  for (int i = 0; i < 5; ++i) {
    const int x = 8 + 80 * i;
    // Framed as the caps are: the light yellow step would not stand out from the white.
    FramedBox(dc, 42, x, 54, x + 16, steps[i].fill, ColorBlack, 1, 1, 1, 1);
    SetColors(dc, ColorBlack, ColorWhite);
    PutText(dc, 40, x + 20, steps[i].label);
  }
  PutText(dc, 40, 408, "plain: too few to judge");
}

// The guide's keyboard, each cap drawn once: framed as the guide frames it, its face in the
// colour of its step, or in its own when it is not judged.
void DrawCaps(DeviceContext& dc, const KeyStatisticsStore& s, KeyStatisticsViewKind view) {
  for (int row = 1; row <= 4; ++row) {
    const char* keys = KeyboardRows[row - 1];
    // A row ends at its terminating zero or after 13 keys, whichever comes first.
    for (int c = 1; c <= 13 && keys[c - 1] != 0; ++c) {
      const auto key = static_cast<unsigned char>(keys[c - 1]);
      const KeyAnchor a = KeyOrigin(row, c);
      const KeyCounts& k = CountsOf(s, key);
      const CapColours judged = view == ErrorView ? ErrorRateColours(k) : SpeedColours(k);
      // Every key too little struck to judge is plain grey, the home keys too: their
      // drills' magenta would read as one more step of the scale.
      const Colorref face = judged.judged ? judged.fill : ColorGrey;
      FramedBox(dc, a.y0, a.x0 - 4, a.y0 + 48, a.x0 + 36, face, ColorBlack, 1, 1, 1, 1);
      SetColors(dc, judged.judged ? judged.text : ColorBlack, face);
      KeyGlyph(dc, a.y0 + 16, a.x0 + 8, key, 1.8);
    }
  }
  // Space is counted like any key: its cap stands at the end of the bottom row.
  const KeyCounts& space = CountsOf(s, ' ');
  const CapColours judged = view == ErrorView ? ErrorRateColours(space) : SpeedColours(space);
  const Colorref face = judged.judged ? judged.fill : ColorGrey;
  const KeyAnchor a = KeyOrigin(4, 10);
  // 88 wide where the other caps are 40, to make room for the word instead of a single glyph.
  FramedBox(dc, a.y0, a.x0 - 4, a.y0 + 48, a.x0 + 84, face, ColorBlack, 1, 1, 1, 1);
  SetColors(dc, judged.judged ? judged.text : ColorBlack, face);
  PutText(dc, a.y0 + 16, a.x0 + 20, "Space");
  // Back to black on white, so that the last cap's colours do not carry over into text drawn
  // later.
  SetColors(dc, ColorBlack, ColorWhite);
}

}  // namespace

void ResetKeyStatisticsScreen() {
  KeyStatisticsView = ErrorView;
  KeyStatisticsClearAsked = false;
}

CapColours ErrorRateColours(const KeyCounts& k) {
  if (!Judged(k, ErrorView)) return {};
  const double rate = ErrorRate(k);
  const Step* s = ErrorSteps;
  // Stops at the fifth step whatever its limit, so the pointer stays inside the table. A rate of
  // exactly 0.05 is not below the second limit and moves on to "<10%".
  while (s != ErrorSteps + 4 && rate >= s->upTo)
    ++s;
  return {true, s->fill, s->text};
}

CapColours SpeedColours(const KeyCounts& k) {
  if (!Judged(k, SpeedView)) return {};
  const double ms = MeanMs(k);
  const Step* s = SpeedSteps;
  // Here a value equal to the limit stays: a mean of 300 ms is still "<=300ms", while 300.5 goes
  // on to "<=500ms".
  while (s != SpeedSteps + 4 && ms > s->upTo)
    ++s;
  return {true, s->fill, s->text};
}

std::vector<int> WorstKeys(const KeyStatisticsStore& s, KeyStatisticsViewKind view, int n) {
  std::vector<int> keys;
  for (int code = StatKeyFirst; code < StatKeyFirst + StatKeyCount; ++code) {
    const KeyCounts& k = CountsOf(s, code);
    // Keys without a miss are left out of the error list, however often they were struck;
    // otherwise it would fill up with faultless keys when few are missed.
    if (!Judged(k, view) || (view == ErrorView && k.errors == 0)) continue;
    keys.push_back(code);
  }
  // Keys were gathered in code order and the sort is stable, so full ties keep that order and the
  // list does not shuffle between redraws.
  std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) {
    const KeyCounts &ka = CountsOf(s, a), &kb = CountsOf(s, b);
    if (view == SpeedView) return MeanMs(ka) > MeanMs(kb);
    // Cross-multiplied, so that equal rates compare equal.
    const std::uint64_t ra = std::uint64_t{ka.errors} * kb.strokes;
    // Widened to 64 bits first, because the product of two 32-bit counts can exceed 32 bits.
    const std::uint64_t rb = std::uint64_t{kb.errors} * ka.strokes;
    // With 3 errors in 30 against 2 in 20 both products are 60: a tie, won by the key with more
    // strokes.
    return ra != rb ? ra > rb : ka.strokes > kb.strokes;
  });
  if (keys.size() > static_cast<size_t>(n)) keys.resize(static_cast<size_t>(n));
  return keys;
}

std::vector<std::string> TopConfusions(const KeyStatisticsStore& s, int n) {
  struct Pair {
    int expected, struck;
    std::uint32_t count;
  };
  std::vector<Pair> pairs;
  for (int e = 0; e < StatKeyCount; ++e) {
    for (int t = 0; t < StatKeyCount; ++t) {
      if (s.confusions[e][t] != 0)
        pairs.push_back({e + StatKeyFirst, t + StatKeyFirst, s.confusions[e][t]});
    }
  }
  // Stable again: pairs with equal counts stay ordered by expected key, then by struck key.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& a, const Pair& b) { return a.count > b.count; });
  std::vector<std::string> out;
  for (const Pair& p : pairs) {
    if (static_cast<int>(out.size()) == n) break;
    out.push_back(KeyName(p.struck) + " struck for " + KeyName(p.expected) + "  " +
                  std::to_string(p.count) + (p.count == 1 ? " time" : " times"));
  }
  return out;
}

void DrawKeyStatisticsScreen(DeviceContext& dc) {
  const KeyStatisticsStore& s = KeyStatistics;
  const auto view = static_cast<KeyStatisticsViewKind>(KeyStatisticsView);
  EnlargedLayout = 0;
  ClearScreen(dc);
  SetColors(dc, ColorPurple, ColorWhite);
  PutCentredText(dc, 1, CP932("●●●  Key Statistics  ●●●"));
  SetColors(dc, ColorGreen, ColorWhite);
  PutText(dc, 24, 8, view == ErrorView ? "Error rate by key" : "Speed by key");
  SetColors(dc, ColorTeal, ColorWhite);
  PutText(dc, 24, 320,
          view == ErrorView ? "Space: speed view  C: clear  ESC: menu"
                            : "Space: error view  C: clear  ESC: menu");
  DrawLegend(dc, view == ErrorView ? ErrorSteps : SpeedSteps);
  DrawCaps(dc, s, view);

  // Legend and grey caps are already drawn by now, so an empty store still shows the keyboard,
  // with a hint in place of the lists.
  if (!HasKeyStatistics(s)) {
    SetColors(dc, ColorTeal, ColorWhite);
    PutCentredText(dc, 328, "No key statistics yet: practise a drill and come back.");
    SetColors(dc, ColorBlack, ColorWhite);
    return;
  }
  SetColors(dc, ColorNavy, ColorWhite);
  PutText(dc, 312, 8, view == ErrorView ? "Most missed keys" : "Slowest keys");
  PutText(dc, 312, 328, "Most frequent confusions");
  SetColors(dc, ColorBlack, ColorWhite);
  const std::vector<int> worst = WorstKeys(s, view, 4);
  // Possible even with statistics present: no key may have enough samples yet, or, in the error
  // view, none of those that do was ever missed.
  if (worst.empty()) PutText(dc, 328, 8, "none yet");
  for (size_t i = 0; i < worst.size(); ++i) {
    const KeyCounts& k = CountsOf(s, worst[i]);
    char line[64];
    if (view == ErrorView) {
      // The name column is five wide to fit "Space", the longest name KeyName returns.
      std::snprintf(line, sizeof line, "%-5s %5.1f%%  %u strokes", KeyName(worst[i]).c_str(),
                    100.0 * ErrorRate(k), static_cast<unsigned>(k.strokes));
    } else {
      const double ms = MeanMs(k);
      // Strikes can share one millisecond, so the mean may be 0 and must not be divided by.
      // Otherwise 250 ms gives 60000 / 250 = 240 per minute.
      std::snprintf(line, sizeof line, "%-5s %4.0f ms  %3.0f/min", KeyName(worst[i]).c_str(), ms,
                    ms > 0 ? 60000.0 / ms : 0.0);
    }
    PutText(dc, 328 + 16 * static_cast<int>(i), 8, line);
  }
  const std::vector<std::string> confusions = TopConfusions(s, 4);
  if (confusions.empty()) PutText(dc, 328, 328, "none");
  for (size_t i = 0; i < confusions.size(); ++i)
    PutText(dc, 328 + 16 * static_cast<int>(i), 328, confusions[i].c_str());
  if (KeyStatisticsClearAsked) {
    SetColors(dc, ColorRed, ColorWhite);
    PutCentredText(dc, 384, "Clear all key statistics?  Y: clear  any other key: keep");
    SetColors(dc, ColorBlack, ColorWhite);
  }
}

void OpenKeyStatisticsScreen() {
  // The view stays as it was last chosen; only ResetKeyStatisticsScreen returns it to the error
  // rates.
  KeyStatisticsClearAsked = false;
}

void KeyStatisticsKey(WindowServices& /*view*/, DeviceContext& dc, int key) {
  if (KeyStatisticsClearAsked) {
    // Lowered before the key is looked at, so any key ends the question. That key is used up as
    // the answer: Space here keeps the statistics and does not switch the view.
    KeyStatisticsClearAsked = false;
    if (key == 'Y' || key == 'y') ClearKeyStatistics();
    DrawKeyStatisticsScreen(dc);
    return;
  }
  if (key == ' ') {
    KeyStatisticsView = KeyStatisticsView == ErrorView ? SpeedView : ErrorView;
  } else if ((key == 'C' || key == 'c') && HasKeyStatistics(KeyStatistics)) {
    KeyStatisticsClearAsked = true;
  } else {
    // Nothing changed, so nothing is redrawn. C ends up here too when there is nothing to clear.
    return;
  }
  DrawKeyStatisticsScreen(dc);
}
