/*
 * Reads the run history from its file and draws one drill's days as a chart with a summary.
 * Opening the screen feeds newly appended lines to Reader, which outlives each visit, then refills
 * Progress, the state that drawing works from. ChooseDrill copies the chosen drill's days from
 * Reader into Progress, so it has to follow any change to the history or the drill list. The key
 * handlers choose a drill and redraw without touching the file.
 */
#include "progress/progress_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/durable_file.h"
#include "platform/shift_jis.h"
#include "progress/run_history.h"
#include "textscreen/drawing.h"
#include "textscreen/text_screen.h"

ProgressShown Progress;

namespace {

// What has been read of the history file, so that opening the screen again reads only
// the runs appended since.
struct HistoryReader {
  ProgressHistory history;
  // Together these tell whether the name still leads to the same file; if not, the consumed offset
  // means nothing.
  unsigned long long device = 0, inode = 0;
  // Bytes already parsed, ending just after a newline, so the next read starts on a whole line.
  std::size_t consumed = 0;
} Reader;

constexpr int AxisTop = 64;
constexpr int AxisBase = 224;
constexpr int AxisLeft = 56;
constexpr int SlotLeft = 60;
constexpr int SlotWidth = 48;

// top is the axis' highest value, never below the speed (nor zero).
int BarTop(double speed, double top) {
  // y grows downwards: a speed of 50 on an axis up to 200 takes 40 of the 160 pixels and gives
  // 184.
  return AxisBase - static_cast<int>(std::lround(speed / top * (AxisBase - AxisTop)));
}

void ChooseDrill(int index) {
  Progress.drill = index;
  Progress.days.clear();
  // With no drills, index 0 is out of range too, and the days simply stay empty.
  if (index >= 0 && index < static_cast<int>(Progress.drills.size())) {
    Progress.days = Reader.history.Days(Progress.drills[static_cast<size_t>(index)]);
  }
}

void DrawChart(DeviceContext& dc, const std::vector<ProgressDay>& days) {
  double highest = 0;
  for (const ProgressDay& d : days)
    highest = std::max(highest, d.best);
  const double step = ProgressAxisStep(highest);
  char text[32];
  SetColors(dc, ColorBlack, ColorWhite);
  PutText(dc, 40, 8, "/min");
  for (int i = 0; i <= 4; ++i) {
    const int y = AxisBase - 40 * i;
    if (i > 0) FillBox(dc, y, AxisLeft, y + 1, 636, ColorGrey);
    std::snprintf(text, sizeof text, "%5.0f", step * i);
    PutText(dc, y - 8, 8, text);
  }
  for (size_t i = 0; i < days.size(); ++i) {
    const ProgressDay& d = days[i];
    // Twelve slots of 48 from 60 end at 636, where the grid lines stop, so a larger
    // ProgressChartDays needs narrower slots.
    const int x = SlotLeft + SlotWidth * static_cast<int>(i);
    FillBox(dc, BarTop(d.best, 4 * step), x + 8, AxisBase, x + 40, ColorTeal);
    // The median is never above the day's best, so an axis that reaches the highest best holds it
    // too. Drawn after the bar to lie over it.
    const int m = BarTop(d.median, 4 * step);
    FillBox(dc, m - 2, x + 4, m + 2, x + 44, ColorMaroon);
    PutText(dc, AxisBase + 4, x + 4, (d.date.substr(5, 2) + "/" + d.date.substr(8, 2)).c_str());
    std::snprintf(text, sizeof text, "%5.1f", d.accuracy);
    PutText(dc, 252, x + 4, text);
    std::snprintf(text, sizeof text, "%5d", d.runs);
    PutText(dc, 268, x + 4, text);
    std::snprintf(text, sizeof text, "%5.1f", d.seconds / 60);
    PutText(dc, 284, x + 4, text);
  }
  FillBox(dc, AxisTop, AxisLeft, AxisBase + 1, AxisLeft + 2, ColorBlack);
  FillBox(dc, AxisBase, AxisLeft, AxisBase + 2, 636, ColorBlack);
  PutText(dc, 252, 8, "Acc%");
  PutText(dc, 268, 8, "Runs");
  PutText(dc, 284, 8, "Min");
  // The legend.
  FillBox(dc, 44, 424, 56, 440, ColorTeal);
  PutText(dc, 40, 444, "best");
  FillBox(dc, 48, 500, 52, 516, ColorMaroon);
  PutText(dc, 40, 520, "median");
}

void DrawSummary(DeviceContext& dc, const std::vector<ProgressDay>& all) {
  const ProgressTrend trend = TrendOf(all);
  SetColors(dc, ColorNavy, ColorWhite);
  PutText(
      dc, 312, 8,
      trend.known ? TrendText(trend).c_str() : "A trend needs runs on two days within 14 days.");
  // Needs at least one day. A drill in the history has one, since Add creates the drill and its
  // first day together.
  const ProgressDay* best = &all.front();
  int runs = 0;
  double seconds = 0;
  for (const ProgressDay& d : all) {
    if (d.best > best->best) best = &d;
    runs += d.runs;
    seconds += d.seconds;
  }
  // Rounded before the split into hours and minutes, so the minutes stay below 60: 4500 s is 75
  // minutes, shown as 1 h 15 min.
  const long minutes = std::lround(seconds / 60);
  char text[128];
  std::snprintf(text, sizeof text, "Best %.1f/min on %s.  %d %s, %ld h %02ld min in all.",
                best->best, best->date.c_str(), runs, runs == 1 ? "run" : "runs", minutes / 60,
                minutes % 60);
  SetColors(dc, ColorBlack, ColorWhite);
  PutText(dc, 328, 8, text);
}

}  // namespace

void ResetProgressScreen() {
  Progress = {};
  Reader = {};
}

void ShowProgressOf(const ProgressHistory& history) {
  Reader.history = history;
  Progress.drills = history.Drills();
  ChooseDrill(0);
}

void OpenProgressScreen() {
  Progress.error.clear();
  KeptFileText t = ReadKeptFile(HistoryFileName, HistoryFileLimit, Reader.consumed);
  if (t.outcome == KeptFileRead::Read && Reader.consumed > 0 &&
      (t.device != Reader.device || t.inode != Reader.inode || t.size < Reader.consumed)) {
    // Another file, or one cut short: read it whole.
    Reader = {};
    t = ReadKeptFile(HistoryFileName, HistoryFileLimit, 0);
  }
  // With the file gone, the runs read from it earlier are dropped too, and the screen says there
  // are none.
  if (t.outcome == KeptFileRead::Missing) Reader = {};
  if (t.outcome == KeptFileRead::Failed) Progress.error = t.reason;
  if (t.outcome == KeptFileRead::Read) {
    Reader.device = t.device;
    Reader.inode = t.inode;
    // Only whole lines: a line being written by another copy is read next time.
    const size_t end = t.text.rfind('\n');
    if (end != std::string::npos) {
      Reader.history.AddLines(std::string_view(t.text).substr(0, end + 1));
      // The text starts at the old offset, so its length adds on: from 100, a last newline at
      // index 39 gives 140. With no newline the offset stays, and the unfinished line is read
      // again.
      Reader.consumed += end + 1;
    }
  }
  Progress.drills = Reader.history.Drills();
  ChooseDrill(0);
}

double ProgressAxisStep(double highest) {
  // The floor of 1 keeps the logarithm away from zero and gives BarTop a top of at least 4 when
  // the speeds are all zero.
  const double wanted = std::max(highest / 4, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (const double m : {1.0, 2.0, 5.0}) {
    // A highest of 430 wants 107.5 a step: 100 falls short, 200 is taken, and the axis reaches
    // 800. A highest of 2400 wants 600, beyond 500, and gets 1000 below.
    if (m * power >= wanted) return m * power;
  }
  return 10 * power;
}

void DrawProgressScreen(DeviceContext& dc) {
  EnlargedLayout = 0;
  ClearScreen(dc);
  SetColors(dc, ColorPurple, ColorWhite);
  PutCentredText(dc, 1, CP932("●●●  Progress  ●●●"));
  // Returning here also protects the code below, which indexes the drill list and needs at least
  // one day.
  if (!Progress.error.empty() || Progress.drills.empty()) {
    SetColors(dc, ColorTeal, ColorWhite);
    if (Progress.error.empty()) {
      PutCentredText(dc, 160, "No runs yet: finish a drill and its days are charted here.");
    } else {
      PutCentredText(dc, 160, ("The history could not be read: " + Progress.error).c_str());
    }
    PutCentredText(dc, 208, "Press ESC key to go back to Menu");
    SetColors(dc, ColorBlack, ColorWhite);
    return;
  }
  const std::vector<ProgressDay>& all = Progress.days;
  // The chart takes the newest days, from index 8 when there are 20; the summary still covers them
  // all.
  const size_t first = all.size() > ProgressChartDays ? all.size() - ProgressChartDays : 0;
  const std::vector<ProgressDay> shown(all.begin() + static_cast<long>(first), all.end());
  char title[160];
  std::snprintf(title, sizeof title, "%s  (%d of %d)",
                Progress.drills[static_cast<size_t>(Progress.drill)].c_str(), Progress.drill + 1,
                static_cast<int>(Progress.drills.size()));
  SetColors(dc, ColorGreen, ColorWhite);
  PutText(dc, 24, 8, title);
  DrawChart(dc, shown);
  DrawSummary(dc, all);
  SetColors(dc, ColorTeal, ColorWhite);
  PutCentredText(dc, 368, "1-9 or arrow keys: another drill   ESC: menu");
  SetColors(dc, ColorBlack, ColorWhite);
}

void ProgressKey(WindowServices& /*view*/, DeviceContext& dc, int key) {
  const int n = key - '1';
  if (key < '1' || key > '9' || n >= static_cast<int>(Progress.drills.size())) return;
  ChooseDrill(n);
  DrawProgressScreen(dc);
}

void ProgressStep(WindowServices& /*view*/, DeviceContext& dc, int step) {
  const int count = static_cast<int>(Progress.drills.size());
  if (count < 2) return;
  // Adding count keeps the remainder from going negative: -1 from drill 0 of 5 gives 4, the last
  // one.
  ChooseDrill((Progress.drill + step + count) % count);
  DrawProgressScreen(dc);
}
